// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which language tarvolin-cli speaks: the first of LC_ALL, LC_MESSAGES and LANG that is set wins,
// and Russian is "ru" with or without a territory, a code set or a modifier.
#include "cli/language.h"

#include <gtest/gtest.h>

#include "cli/options.h"

namespace tarvolin::cli {
namespace {

TEST(Language, TheFirstVariableSetWins) {
  constexpr Language kEn = Language::kEnglish, kRu = Language::kRussian;
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language language;
  } cases[] = {
      {nullptr, nullptr, nullptr, kEn},
      {nullptr, nullptr, "ru_RU.UTF-8", kRu},
      {nullptr, "ru_UA.UTF-8", "en_US.UTF-8", kRu},
      {"ru_RU.KOI8-R", "en_US.UTF-8", "en_US.UTF-8", kRu},
      {"C", nullptr, "ru_RU.UTF-8", kEn},
      {nullptr, "POSIX", "ru_RU.UTF-8", kEn},
      {"en_GB.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", kEn},
      // An empty variable counts as not set.
      {"", "", "ru_RU.UTF-8", kRu},
      {"", "C.UTF-8", "ru_RU.UTF-8", kEn},
      {"", "", "", kEn},
      {"ru", nullptr, nullptr, kRu},
      {"ru.UTF-8", nullptr, nullptr, kRu},
      {"ru@latin", nullptr, nullptr, kRu},
      {"run_XX", nullptr, nullptr, kEn},
      {"rus", nullptr, nullptr, kEn},
      {"RU_RU", nullptr, nullptr, kEn},
      {"uk_UA.UTF-8", nullptr, nullptr, kEn},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageOf(c.lcAll, c.lcMessages, c.lang), c.language)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST(Language, FillPutsTheValuesInTheirPlaces) {
  EXPECT_EQ(Fill("%1 takes no %2", {"scan", "--yes"}), "scan takes no --yes");
  EXPECT_EQ(Fill("%2 после %1", {"a", "b"}), "b после a");
  EXPECT_EQ(Fill("100% of %1, %3", {"x"}), "100% of x, %3");
  EXPECT_EQ(Fill("%", {"x"}), "%");
}

// The usage and the refusals of the command line in either language; the options themselves
// and the commands stay as they are.
TEST(Language, TheCommandLineSpeaksTheRunsLanguage) {
  SetLanguage(Language::kRussian);
  const std::string usage = Usage();
  const auto ambiguous = ParseArguments({"--t"});
  const auto refused = ParseArguments({"scan", "a.htm", "--keep-case"});
  const auto missing = ParseArguments({"copy", "a.htm"});
  const auto depth = ParseArguments({"check", "site", "--depth=x"});
  SetLanguage(Language::kEnglish);
  EXPECT_EQ(usage.rfind("Использование:\n  tarvolin-cli scan СТРАНИЦА...", 0), 0u) << usage;
  EXPECT_NE(usage.find("\n  -h, --help      вывести эту справку и выйти\n"), std::string::npos);
  EXPECT_EQ(ambiguous.error, "неоднозначный параметр --t (--text, --trash)");
  EXPECT_EQ(refused.error, "scan не принимает --keep-case");
  EXPECT_EQ(missing.error, "copy принимает СТРАНИЦУ... и ПАПКУ (или --from ФАЙЛ и ПАПКУ)");
  EXPECT_EQ(depth.error, "--depth принимает число уровней, 0 или больше");
  EXPECT_NE(usage.find("\n  tarvolin-cli check ПАПКА|СТРАНИЦА... [--depth N]"), std::string::npos);
  EXPECT_NE(usage.find("\ncheck     разбирает, как scan,"), std::string::npos);
  EXPECT_NE(usage.find("\n          Несколько страниц (или --from ФАЙЛ"), std::string::npos);
  EXPECT_EQ(std::string(Usage()).rfind("Usage:\n  tarvolin-cli scan PAGE...", 0), 0u);
  EXPECT_NE(std::string(Usage()).find("\n  --orphans       check lists the files"),
            std::string::npos);
  EXPECT_EQ(ParseArguments({"scan", "a.htm", "--keep-case"}).error, "scan takes no --keep-case");
}

}  // namespace
}  // namespace tarvolin::cli
