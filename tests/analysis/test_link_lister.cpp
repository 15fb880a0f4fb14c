// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/link_lister.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace tarvolin {
namespace {

// Checks what ExtractHref adds to a WindowState for one line and how the entries are written. Each
// table case starts with a fresh state and compares the return value, the links and the narrower
// pageLinks. The second test makes two calls on one state, so entries have to gather in call
// order.
TEST(ExtractHref, ListsTheFirstQuotedValueAfterHref) {
  struct Case {
    std::string line;  // as the loader passes it: spaces cut, upper case
    int lineNo;
    std::string link;  // empty: nothing is listed
    bool pageLink;
  };
  // The double-quoted value need not belong to the word: with HREF=X.HTM TITLE="NEXT" the first
  // quoted value that follows is NEXT. Single quotes do not count, and a value without its closing
  // quote runs to the end of the line.
  const Case cases[] = {
      {"<A HREF=\"INDEX.HTML\">HOME</A>", 3, "INDEX.HTML", true},
      {"<A HREF = \"  PIC.GIF  \">", 0, "PIC.GIF", false},
      {"<A HREF=X.HTM TITLE=\"NEXT\">", 5, "NEXT", false},
      {"<A HREF=\"\">", 1, "", false},
      {"<A HREF=\"   \">", 1, "", false},
      {"<A HREF=X.HTM>", 1, "", false},
      {"<A HREF=\"A.HTM\">A</A> <A HREF=\"B.HTM\">B</A>", 2, "A.HTM", true},
      {"<A HREF='X.HTM'>", 4, "", false},
      {"<A HREF='X.HTM'><IMG SRC=\"A.GIF\">", 7, "A.GIF", false},
      {"SEE XHREFY\"LINK\" HERE", 8, "LINK", false},
      {"<A HREF=\"HTTP://EXAMPLE.COM/DOC/PAGE.HTM\">", 9, "HTTP://EXAMPLE.COM/DOC/PAGE.HTM", true},
      {"<A HREF=\"MAILTO:A@B.C\">", 10, "MAILTO:A@B.C", false},
      {"<A HREF=\"#TOP\">", 11, "#TOP", false},
      {"<A HREF=\"OPEN.HTML", 12, "OPEN.HTML", true},
      {"<A HREF", 13, "", false},
      {"NO LINK HERE", 14, "", false},
      {"<A HREF=\"PICS/A.HTM\">", 120, "PICS/A.HTM", true},
  };
  for (const auto& c : cases) {
    WindowState state;
    const bool added = ExtractHref(state, "HREF", c.line, c.lineNo);
    if (c.link.empty()) {
      EXPECT_FALSE(added) << c.line;
      EXPECT_TRUE(state.links.Empty()) << c.line;
      EXPECT_TRUE(state.pageLinks.Empty()) << c.line;
      continue;
    }
    const std::string entry = c.link + " -> строка="_w + std::to_string(c.lineNo);
    EXPECT_TRUE(added) << c.line;
    EXPECT_EQ(state.links.Lines(), std::vector<std::string>{entry}) << c.line;
    EXPECT_EQ(state.pageLinks.Lines(),
              c.pageLink ? std::vector<std::string>{entry} : std::vector<std::string>{})
        << c.line;
  }
}

TEST(ExtractHref, EntriesEndAsWholeLines) {
  WindowState state;
  ExtractHref(state, "HREF", "<A HREF=\"A.HTM\">", 0);
  ExtractHref(state, "HREF", "<A HREF=\"B.GIF\">", 1);
  // The last entry ends in a line break too; B.GIF is missing from pageLinks below because it is
  // no page.
  EXPECT_EQ(state.links.Text(), "A.HTM -> строка=0\r\nB.GIF -> строка=1\r\n"_w);
  EXPECT_EQ(state.pageLinks.Text(), "A.HTM -> строка=0\r\n"_w);
}

}  // namespace
}  // namespace tarvolin
