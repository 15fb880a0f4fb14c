// The progress line of tarvolin-cli, with a clock the test moves.
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarvolin::cli {
namespace {

using namespace std::chrono_literals;

TEST(ProgressLine, AtMostTenUpdatesASecondAndAlwaysTheEnd) {
  std::ostringstream out;
  std::chrono::steady_clock::time_point now{};
  ProgressLine line(out, true, "moving", [&] { return now; });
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
  EXPECT_EQ(out.str(),
            "\rmoving: 0 of 3 files, 0.0 of 2.5 MB\x1b[K"
            "\rmoving: 2 of 3 files, 2.0 of 2.5 MB\x1b[K"
            "\rmoving: 3 of 3 files, 2.5 of 2.5 MB\x1b[K\n");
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
