// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The progress line of tarvolin-cli, with a clock the test moves.
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/language.h"

namespace tarvolin::cli {
namespace {

using namespace std::chrono_literals;

TEST(ProgressLine, AtMostTenUpdatesASecondAndAlwaysTheEnd) {
  std::ostringstream out;
  std::chrono::steady_clock::time_point now{};
  ProgressLine line(out, true, "moving", ProgressLine::Style::kInPlace, [&] { return now; });
  const ProgressCallback callback = line.Callback();
  ActionProgress progress{0, 3, 0, 2'500'000, "\\site\\a.gif"};
  EXPECT_TRUE(callback(progress));  // the first is shown at once
  now += 60ms;
  progress.filesDone = 1;
  progress.bytesDone = 1'000'000;
  EXPECT_TRUE(callback(progress));  // too soon
  now += 50ms;
  progress.filesDone = 2;
  progress.bytesDone = 2'000'000;
  EXPECT_TRUE(callback(progress));
  now += 1ms;
  progress.filesDone = 3;
  progress.bytesDone = 2'500'000;
  progress.current.clear();
  EXPECT_TRUE(callback(progress));  // the end, however soon
  line.Finish();
  line.Finish();
  // 2 MB in 110 ms: 18.2 MB/s, and the 0.5 MB left take 28 ms, shown as a whole second; the end
  // tells the speed of the whole work and no time left.
  EXPECT_EQ(out.str(),
            "\rmoving: 0 of 3 files, 0.0 of 2.5 MB\x1b[K"
            "\rmoving: 2 of 3 files, 2.0 of 2.5 MB, 18.2 MB/s, 0:01 left\x1b[K"
            "\rmoving: 3 of 3 files, 2.5 of 2.5 MB, 22.5 MB/s\x1b[K\n");
}

// The language of the run for as long as the object lives.
class InLanguage {
 public:
  explicit InLanguage(Language language) { SetLanguage(language); }
  ~InLanguage() { SetLanguage(Language::kEnglish); }
  InLanguage(const InLanguage&) = delete;
  InLanguage& operator=(const InLanguage&) = delete;
};

// Where TERM is dumb, each showing is a line of its own, at most one a second, and nothing goes
// back to a line's start; here in Russian.
TEST(ProgressLine, PlainLinesOnADumbTerminalInRussian) {
  const InLanguage russian(Language::kRussian);
  std::ostringstream out;
  std::chrono::steady_clock::time_point now{};
  ProgressLine line(out, true, "удаление", ProgressLine::Style::kPlainLines, [&] { return now; });
  line.Show({0, 2, 0, 100'000'000, "\\site\\a.gif"});
  now += 500ms;
  line.Show({1, 2, 1'000'000, 100'000'000, "\\site\\b.gif"});  // too soon
  now += 1500ms;
  line.Show({1, 2, 2'000'000, 100'000'000, "\\site\\b.gif"});
  now += 100ms;
  line.Show({2, 2, 100'000'000, 100'000'000, ""});
  line.Finish();
  EXPECT_EQ(out.str(),
            "удаление: файлы 0 из 2, 0.0 из 100.0 МБ\n"
            "удаление: файлы 1 из 2, 2.0 из 100.0 МБ, 1.0 МБ/с, осталось 1:38\n"
            "удаление: файлы 2 из 2, 100.0 из 100.0 МБ, 47.6 МБ/с\n");
  EXPECT_EQ(out.str().find('\r'), std::string::npos);
}

TEST(ProgressLine, TheTimeLeftInHoursMinutesAndSeconds) {
  const auto text = [](std::uint64_t left) {
    return ProgressLine::Text("copying", {1, 2, 1'000'000, 1'000'000 + left, "x"}, 1s);
  };
  EXPECT_EQ(text(3'723'000'000), "copying: 1 of 2 files, 1.0 of 3724.0 MB, 1.0 MB/s, 1:02:03 left");
  EXPECT_EQ(text(59'500'000), "copying: 1 of 2 files, 1.0 of 60.5 MB, 1.0 MB/s, 1:00 left");
  EXPECT_EQ(text(0), "copying: 1 of 2 files, 1.0 of 1.0 MB, 1.0 MB/s");
  // Nothing done yet, or no time gone: no speed to tell.
  EXPECT_EQ(ProgressLine::Text("copying", {0, 2, 0, 5'000'000, "x"}, 1s),
            "copying: 0 of 2 files, 0.0 of 5.0 MB");
  EXPECT_EQ(ProgressLine::Text("copying", {1, 2, 5'000'000, 5'000'000, ""}, 0s),
            "copying: 1 of 2 files, 5.0 of 5.0 MB");
}

TEST(ProgressLine, OnlyADumbTerminalGetsPlainLines) {
  EXPECT_EQ(ProgressLine::StyleFor("dumb"), ProgressLine::Style::kPlainLines);
  for (const char* term : {"xterm-256color", "linux", "", "dumb2"}) {
    EXPECT_EQ(ProgressLine::StyleFor(term), ProgressLine::Style::kInPlace) << term;
  }
  EXPECT_EQ(ProgressLine::StyleFor(nullptr), ProgressLine::Style::kInPlace);
}

TEST(ProgressLine, OffShowsNothing) {
  std::ostringstream out;
  ProgressLine line(out, false, "copying");
  EXPECT_TRUE(line.Callback()({1, 2, 3, 4, "x"}));
  line.Finish();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace tarvolin::cli
