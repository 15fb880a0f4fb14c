// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "tests/fakes/scripted_desktop.h"

namespace tarvolin::testing {
namespace {

using ::testing::ElementsAre;

// Checks that a failed start of a file leads to a beep and then an error text with the file and
// the system's code, by comparing the ordered log of a scripted desktop that stands in for both
// interfaces.
TEST(ReportFailedStart, BeepsThenNamesTheFileAndTheSystemsCode) {
  ScriptedDesktop desktop;
  ReportFailedStart(desktop, desktop, "x.xyz", 2);
  EXPECT_THAT(desktop.log,
              ElementsAre("beep 16", "error " + "ОШИБКА ЗАПУСКА : START x.xyz  (КодОшибки=2)"_w));
}

TEST(OpenFile, AFailedStartIsReportedAndAnsweredFalse) {
  ScriptedDesktop desktop;
  // Taken one per start, in order: 33 counts as started, 2 as a failure.
  desktop.startCodes = {33, 2};
  EXPECT_TRUE(desktop.OpenFile("\\home\\a b; rm -rf x.gif"));
  EXPECT_FALSE(desktop.OpenFile("\\y\\x.xyz"));
  // The start lines hold the paths unchanged, spaces and semicolon included, while the error text
  // holds the ShownPath form.
  EXPECT_THAT(desktop.log,
              ElementsAre("start \\home\\a b; rm -rf x.gif", "start \\y\\x.xyz", "beep 16",
                          "error " + "ОШИБКА ЗАПУСКА : START "_w + ShownPath("\\y\\x.xyz") +
                              "  (КодОшибки=2)"_w));
}

}  // namespace
}  // namespace tarvolin::testing
