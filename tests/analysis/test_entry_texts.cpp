// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/entry_texts.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "tests/analysis/page_test.h"

namespace tarvolin {
namespace {

using testing::PageTest;

TEST(EntryTexts, TheMark) {
  const struct {
    std::string entry;
    bool marked;
    std::string unmarked;
  } cases[] = {
      {"*C:\\Site\\a.gif", true, "C:\\Site\\a.gif"},
      {"**C:\\Site\\a.gif", true, "*C:\\Site\\a.gif"},  // marked twice, unmarked once
      {"C:\\Site\\a*.gif", false, "C:\\Site\\a*.gif"},
      {" *C:\\Site\\a.gif", false, " *C:\\Site\\a.gif"},
      {"*", true, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsMarked(c.entry), c.marked) << c.entry;
    EXPECT_EQ(Unmarked(c.entry), c.unmarked) << c.entry;
    std::string marked = c.entry;
    Mark(marked);
    EXPECT_EQ(marked, "*" + c.entry);
    EXPECT_EQ(Unmarked(marked), c.entry);
  }
}

// What InfoText writes, with a sheet's suffix or without, reads back as the facts it was written
// from.
TEST(EntryTexts, InfoTextsReadBack) {
  const struct {
    bool exists;
    std::int64_t bytes;
    int line;
    std::string suffix;
    std::string text;
  } cases[] = {
      {true, 1500, 3, "", "1.500   -> [3]"},
      {true, 0, 0, "", "0.000   -> [0]"},
      {true, 7, 12345, "", "0.007   -> [12345]"},
      {true, 2500000, 1, "", "2500.000   -> [1]"},
      {true, 9223372036854775807, 2147483647, "", "9223372036854775.807   -> [2147483647]"},
      {false, 0, 7, "", "? 0.000   -> [7]"},
      {true, 1234, -2, "", "1.234   -> [-2]"},
      {true, -1, 4, "", "-0.001   -> [4]"},  // a file the file system could not measure
      {true, 512, 4, SheetSuffix("C:\\Site\\css\\basic.css", 12),
       "0.512   -> [4] в basic.css [12]"_w},
      {false, 0, 0, SheetSuffix("C:\\Site\\a.css", 0), "? 0.000   -> [0] в a.css [0]"_w},
  };
  for (const auto& c : cases) {
    const std::string text = InfoText(c.exists, c.bytes, c.line) + c.suffix;
    EXPECT_EQ(text, c.text);
    const FileFacts read = ReadInfoText(text);
    EXPECT_EQ(read, (FileFacts{c.bytes, c.line, c.exists})) << text;
  }
}

// Info entries of edited state files: what does not read as a size counts nothing, a line that
// does not read as one is none.
TEST(EntryTexts, InfoTextsThatReadOtherwise) {
  const struct {
    std::string text;
    FileFacts facts;
  } cases[] = {
      {"", {0, std::nullopt, true}},
      {"12.", {0, std::nullopt, true}},
      {"x.500   -> [1]", {0, 1, true}},
      {"7.25   -> [2]", {0, 2, true}},
      {"? 1.234   -> [x]", {1234, std::nullopt, false}},
      {"?1.234   -> [3]", {0, 3, true}},
      {"2.000   -> [3", {2000, std::nullopt, true}},
      {"2.000   -> []", {2000, std::nullopt, true}},
      {"2.000 -> [5] -> [6]", {2000, 5, true}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadInfoText(c.text), c.facts) << c.text;
  }
}

TEST(EntryTexts, LinkTextsReadBack) {
  const struct {
    std::string url;
    int line;
    std::string text;
  } cases[] = {
      {"ABOUT.HTM", 3, "ABOUT.HTM -> строка=3"_w},
      {"", 0, " -> строка=0"_w},
      // A url that holds the label itself: the last label is the entry's own.
      {"A -> строка=1"_w, 20, "A -> строка=1 -> строка=20"_w},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LinkText(c.url, c.line), c.text);
    EXPECT_EQ(ReadLinkText(c.text), (LinkFacts{c.url.size(), c.line})) << c.text;
  }
  EXPECT_EQ(ReadLinkText("HTTP://A/"), (LinkFacts{9, std::nullopt}));
  EXPECT_EQ(ReadLinkText("A.HTM -> строка=x"_w), (LinkFacts{5, std::nullopt}));
}

// The facts a load hands beside the lists are what their texts tell; they stay in step when an
// entry is removed, and when they are not (texts alone changed, lists from their files) the
// texts are read.
TEST_F(PageTest, FactsBesideTheLists) {
  fs.AddFile("C:\\Site\\a.gif", std::string(1500, 'a'));
  fs.AddFile("C:\\Site\\s.css", "p { background: url(b.png) }\r\n\r\nq { background: url(c.png) }");
  fs.AddFile("C:\\Site\\c.png", "ccc");
  SetExtensions({"gif", "css", "png"});
  state.webPaths = true;
  ASSERT_TRUE(
      Load("<a href=\"about.htm\"><img src=\"a.gif\"></a>\r\n<img src=\"gone.gif\">\r\n"
           "<link href=\"s.css\" rel=\"stylesheet\">\r\n<a href=\"http://x/\">x</a>"));
  ASSERT_EQ(Listed(), (std::vector<std::pair<std::string, std::string>>{
                          {"C:\\Site\\a.gif", "1.500   -> [0]"},
                          {"C:\\Site\\gone.gif", "? 0.000   -> [1]"},
                          {"C:\\Site\\s.css", "0.060   -> [2]"},
                          {"C:\\Site\\b.png", "? 0.000   -> [2] в s.css [0]"_w},
                          {"C:\\Site\\c.png", "0.003   -> [2] в s.css [2]"_w},
                      }));
  EXPECT_EQ(state.fileFacts,
            (std::vector<FileFacts>{
                {1500, 0, true}, {0, 1, false}, {60, 2, true}, {0, 2, false}, {3, 2, true}}));
  ASSERT_TRUE(FileFactsInStep(state));
  for (std::size_t i = 0; i < state.fileList.size(); ++i) {
    EXPECT_EQ(FactsOfFile(state, i), ReadInfoText(state.fileInfo[i])) << i;
  }
  ASSERT_EQ(state.linkFacts.size(), state.links.Count());
  ASSERT_EQ(state.links.Count(), 3u);
  for (std::size_t i = 0; i < state.links.Count(); ++i) {
    EXPECT_EQ(state.linkFacts[i], ReadLinkText(state.links[i])) << i;
  }
  EXPECT_EQ(LinkUrl(state, 0), "ABOUT.HTM");
  EXPECT_EQ(LinkUrl(state, 2), "HTTP://X/");

  state.RemoveFileEntry(1);
  ASSERT_TRUE(FileFactsInStep(state));
  EXPECT_EQ(state.fileList[1], "C:\\Site\\s.css");
  EXPECT_EQ(FactsOfFile(state, 1), (FileFacts{60, 2, true}));

  // Texts changed without their facts (as the state files restore them): the facts are read from
  // the texts.
  state.fileInfo[0] = "? 2.000   -> [9]";
  state.fileList.pop_back();
  state.fileInfo.pop_back();
  ASSERT_FALSE(FileFactsInStep(state));
  EXPECT_EQ(FactsOfFile(state, 0), (FileFacts{2000, 9, false}));
  state.links = TextLines{"A.HTM -> строка=4"_w};
  EXPECT_EQ(FactsOfLink(state, 0), (LinkFacts{5, 4}));
  EXPECT_EQ(LinkUrl(state, 0), "A.HTM");

  state.ClearResults();
  EXPECT_TRUE(state.fileFacts.empty());
  EXPECT_TRUE(state.linkFacts.empty());
}

}  // namespace
}  // namespace tarvolin
