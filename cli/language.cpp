// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/language.h"

#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace tarvolin::cli {
namespace {

// Picks the run's language from the locale variables and fills in message patterns. LanguageOf
// lets the first non-empty value decide alone, and SetLanguage stores the choice here.
// CurrentLanguage, and Tr through it, read it at each call, so a text fetched before SetLanguage
// is English.
Language language = Language::kEnglish;

}  // namespace

Language LanguageOf(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value == nullptr || *value == '\0') {
      continue;
    }
    const std::string_view name(value);
    const bool russian = name.substr(0, 2) == "ru" &&
                         (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
    return russian ? Language::kRussian : Language::kEnglish;
  }
  return Language::kEnglish;
}

Language LanguageOfEnvironment() {
  return LanguageOf(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

void SetLanguage(Language chosen) {
  language = chosen;
}

Language CurrentLanguage() {
  return language;
}

std::string Fill(const char* pattern, const std::vector<std::string>& values) {
  std::string filled;
  for (const char* at = pattern; *at != '\0'; ++at) {
    // A number beyond the values stays as text: with one value "a", "%1 %2" gives "a %2". One
    // digit counts, so "%10" is value 1 followed by "0".
    const std::size_t index = at[0] == '%' && at[1] >= '1' && at[1] <= '9'
                                  ? static_cast<std::size_t>(at[1] - '1')
                                  : values.size();
    if (index < values.size()) {
      filled += values[index];
      ++at;
    } else {
      filled += *at;
    }
  }
  return filled;
}

}  // namespace tarvolin::cli
