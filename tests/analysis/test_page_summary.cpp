// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/page_summary.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "tests/analysis/page_test.h"

namespace tarvolin {
namespace {

using testing::PageTest;

TEST(PageSummary, SizesInUnits) {
  const struct {
    std::uint64_t bytes;
    std::string text;
  } cases[] = {
      {0, "0 байт"_w},
      {999, "999 байт"_w},
      {1000, "1,0 КБ"_w},
      {1549, "1,5 КБ"_w},
      {1550, "1,6 КБ"_w},
      {999949, "999,9 КБ"_w},
      {999950, "1,0 МБ"_w},
      {1000000, "1,0 МБ"_w},
      {489000000, "489,0 МБ"_w},
      {3000000000, "3,0 ГБ"_w},
      {12345678901234, "12345,7 ГБ"_w},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SizeInUnits(c.bytes), c.text) << c.bytes;
  }
}

// The sizes are read back from the info list as the loader writes it; a missing file counts as
// missing and adds nothing, a handled entry counts as marked.
TEST_F(PageTest, SummaryOfALoadedPage) {
  fs.AddFile("C:\\Site\\a.gif", std::string(1500, 'a'));
  fs.AddFile("C:\\Site\\b.jpg", std::string(2500000, 'b'));
  SetExtensions({"gif", "jpg"});
  ASSERT_TRUE(Load("<img src=\"a.gif\"><img src=\"gone.gif\">\r\n<img src=\"b.jpg\">\r\n"));
  state.fileList[0].insert(0, "*");
  const PageSummary summary = SummarizePage(state);
  EXPECT_EQ(summary.files, 3u);
  EXPECT_EQ(summary.missing, 1u);
  EXPECT_EQ(summary.marked, 1u);
  EXPECT_EQ(summary.bytes, 2501500u);
  EXPECT_EQ(PageSummaryText(summary), "Файлов: 3 · нет на диске: 1 · 2,5 МБ · отмечено «*»: 1"_w);
}

// A file that exists but cannot be read has no size: it adds nothing, whether the facts of the
// load tell it or its info entry does.
TEST_F(PageTest, SummaryOfAFileWithoutSize) {
  fs.AddFile("C:\\Site\\a.gif", std::string(1500, 'a'));
  fs.AddFile("C:\\Site\\locked.gif", "GIF89");
  fs.unreadable.insert("C:\\Site\\locked.gif");
  SetExtensions({"gif"});
  ASSERT_TRUE(Load("<img src=\"a.gif\"><img src=\"locked.gif\">\r\n"));
  ASSERT_EQ(state.fileInfo[1], "-0.001   -> [0]");
  EXPECT_EQ(SummarizePage(state).bytes, 1500u);
  state.fileFacts.clear();  // as the lists restored from their files have them
  EXPECT_EQ(SummarizePage(state).bytes, 1500u);
  EXPECT_EQ(SummarizePage(state).missing, 0u);
}

TEST(PageSummary, DamagedEntriesAndNoPage) {
  WindowState state;
  EXPECT_EQ(PageSummaryText(SummarizePage(state)), "");
  state.pagePath = "C:\\Site\\empty.htm";
  EXPECT_EQ(PageSummaryText(SummarizePage(state)),
            "Файлов: 0 · нет на диске: 0 · 0 байт · отмечено «*»: 0"_w);
  // Lists restored from edited state files: what does not read as a size counts nothing.
  state.fileList = {"a", "b", "c", "d", "e"};
  state.fileInfo = {"12.", "x.500   -> [1]", "", "7.25   -> [2]", "2.000   -> [3]"};
  const PageSummary summary = SummarizePage(state);
  EXPECT_EQ(summary.bytes, 2000u);
  EXPECT_EQ(summary.missing, 0u);
}

}  // namespace
}  // namespace tarvolin
