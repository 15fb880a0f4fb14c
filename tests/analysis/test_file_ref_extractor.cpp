// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/file_ref_extractor.h"

#include "platform/code_page.h"
#include "tests/analysis/page_test.h"

namespace tarvolin::testing {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Runs page lines that name .gif files through the page loader or straight through its file step,
// and compares the listed paths and info texts. The fixture puts four pictures of known size on
// the fake file system and makes gif the one extension searched for. Tests that go through Load
// read the results from the window state, while the others drive ExtractFileRef, PageFiles and
// SizeText on their own. The order of calls counts there, because PageFiles remembers names from
// one call to the next.
class FileRefTest : public PageTest {
 protected:
  // The sizes differ so that an entry shows which a.gif was found: 12345 bytes beside the page,
  // 500 in pics, 0 on drive D. The empty file also keeps size zero apart from a missing file,
  // whose text starts with "? ".
  void SetUp() override {
    SetExtensions({"gif"});
    fs.AddFile("C:\\Site\\logo.gif", std::string(1024, 'x'));
    fs.AddFile("C:\\Site\\a.gif", std::string(12345, 'x'));
    fs.AddFile("C:\\Site\\pics\\a.gif", std::string(500, 'x'));
    fs.AddFile("D:\\x\\a.gif", "");
  }
};

// One page line each, on line 0; the page lives in C:\Site\.
TEST_F(FileRefTest, TakesTheNameAroundEachOccurrence) {
  struct Case {
    std::string line;
    Files files;
  };
  // A line can give several entries that overlap. In "x.gifx.gif" the first .gif takes the whole
  // quoted name, then the search goes on behind it with "x.gif", which becomes the second entry.
  const Case cases[] = {
      {"<IMG SRC=\"logo.gif\">", {{"C:\\Site\\logo.gif", "1.024   -> [0]"}}},
      {"<IMG SRC=\"missing.gif\">", {{"C:\\Site\\missing.gif", "? 0.000   -> [0]"}}},
      {"<img src=logo.gif>", {{"C:\\Site\\img src=logo.gif", "? 0.000   -> [0]"}}},
      {"<IMG SRC=\"a.gif\"><IMG SRC=\"logo.gif\">",
       {{"C:\\Site\\a.gif", "12.345   -> [0]"}, {"C:\\Site\\logo.gif", "1.024   -> [0]"}}},
      // A relative directory lies in the page's directory too; a drive stays as written.
      {"<IMG SRC=\"pics\\a.gif\">", {{"C:\\Site\\pics\\a.gif", "0.500   -> [0]"}}},
      {"<IMG SRC=\"D:\\x\\a.gif\">", {{"D:\\x\\a.gif", "0.000   -> [0]"}}},
      {"<IMG SRC=\"\\x\\a.gif\">", {{"\\x\\a.gif", "? 0.000   -> [0]"}}},
      {"<IMG SRC=\"pics/a.gif\">", {}},
      {"<IMG SRC=\"\\\\server\\a.gif\">", {}},
      {"<IMG SRC=\"http:a.gif\"> <IMG SRC=\"Ftp:b.gif\"> <A HREF=\"mailto:c.gif\">", {}},
      {"<IMG SRC=\"a.gif\\\">", {}},
      {"a.gif,logo.gif",
       {{"C:\\Site\\a.gif,logo.gif", "? 0.000   -> [0]"},
        {"C:\\Site\\,logo.gif", "? 0.000   -> [0]"}}},
      {"logo.gif\">", {{"C:\\Site\\logo.gif", "1.024   -> [0]"}}},
      {"logo.gif is the logo", {{"C:\\Site\\logo.gif is the logo", "? 0.000   -> [0]"}}},
      {"<IMG SRC=\"  LOGO.GIF  \">", {{"C:\\Site\\LOGO.GIF", "1.024   -> [0]"}}},
      {"body { background: url(back.gif); }",
       {{"body { background: url(back.gif); }", "? 0.000   -> [0]"}}},
      {"<param value=\"a.gif logo.gif\">",
       {{"C:\\Site\\a.gif logo.gif", "? 0.000   -> [0]"},
        {"C:\\Site\\logo.gif", "1.024   -> [0]"}}},
      {"<IMG SRC=\"x.gifx.gif\">",
       {{"C:\\Site\\x.gifx.gif", "? 0.000   -> [0]"}, {"C:\\Site\\x.gif", "? 0.000   -> [0]"}}},
      {"\"ёлка.gif\""_w, {{"C:\\Site\\ёлка.gif"_w, "? 0.000   -> [0]"}}},
  };
  for (const auto& c : cases) {
    // A new state drops the results of the case before, but the extension list goes with them and
    // must be set again before the load.
    state = WindowState{};
    SetExtensions({"gif"});
    Load(c.line);
    EXPECT_EQ(Listed(), c.files) << c.line;
  }
}

TEST_F(FileRefTest, ReportsTheRestAndWhetherTheExtensionComesAgain) {
  PageFiles files(fs);
  const std::string line = "  <IMG SRC=\"a.gif\"> x.GIF  ";
  const std::string upper = "  <IMG SRC=\"A.GIF\"> X.GIF  ";
  LinePiece rest;
  bool more = false;
  // No page is loaded here, so the folder that relative names are joined to has to be set by hand.
  state.PageDir = "C:\\Site\\";
  EXPECT_TRUE(ExtractFileRef(state, files, ".GIF", {line, upper}, 3, rest, more));
  // The rest begins right behind the extension, at the closing quote, and has lost the line's
  // trailing blanks. The upper-cased text is cut at the same place, so both stay in step.
  EXPECT_EQ(rest.text, "\"> x.GIF");
  EXPECT_EQ(rest.upper, "\"> X.GIF");
  EXPECT_TRUE(more);
  EXPECT_EQ(state.fileInfo, std::vector<std::string>{"12.345   -> [3]"});

  // A false result does not mean that nothing was listed: this call adds x.GIF, which does not
  // exist.
  EXPECT_FALSE(ExtractFileRef(state, files, ".GIF", rest.CutSpaces(), 3, rest, more));
  EXPECT_TRUE(rest.Empty());
  EXPECT_FALSE(more);
  EXPECT_EQ(state.fileList.back(), "C:\\Site\\x.GIF");

  EXPECT_FALSE(ExtractFileRef(state, files, ".JPG", {line, upper}, 3, rest, more));
  EXPECT_TRUE(rest.Empty());
  EXPECT_EQ(state.fileList.size(), 2u);
}

TEST_F(FileRefTest, AFileThatCannotBeOpenedExistsWithSizeMinusOne) {
  fs.unreadable.insert("C:\\Site\\logo.gif");
  fs.AddFile("C:\\Site\\locked.gif", "abc", /*readOnly=*/true);
  Load("<IMG SRC=\"logo.gif\"><IMG SRC=\"locked.gif\">");
  // No "? " stands before the first size: the file counts as present, and -1 as its size gives
  // -0.001. Being read-only does not keep the second one from being measured.
  EXPECT_EQ(Listed(), (Files{{"C:\\Site\\logo.gif", "-0.001   -> [0]"},
                             {"C:\\Site\\locked.gif", "0.003   -> [0]"}}));
}

TEST_F(FileRefTest, SpellingsThatDifferInDotFoldersOnlyShareOneLookUp) {
  PageFiles files(fs);
  const int before = fs.lookups;
  const std::pair<std::string, bool> names[] = {
      {"C:\\Site\\a.gif", true},
      {"C:\\Site\\.\\a.gif", false},
      {"C:\\Site\\.\\.\\pics\\.\\..\\a.gif", true},  // ".." is asked about
      {"C:\\Site\\pics\\..\\.\\a.gif", false},
      {"C:\\Site\\.\\A.gif", true},  // another case may be another file
      {"C:\\Site\\.", true},
      {"C:\\Site\\.\\pics\\.", true},  // a trailing "." stays
  };
  // The order of the names matters, since each may be answered from an earlier one. The fourth
  // drops its "." folder and becomes C:\Site\pics\..\a.gif, which the third has already asked
  // about.
  for (const auto& [name, asked] : names) {
    const int lookups = fs.lookups;
    const PageFiles::Answer answer = files.Find(name);
    EXPECT_EQ(fs.lookups > lookups, asked) << name;
    EXPECT_EQ(answer.exists, name.back() != '.') << name;
    EXPECT_EQ(answer.size, answer.exists ? 12345 : 0) << name;
  }
  // Five names are expected to ask at least once, so a total of five means exactly one look-up for
  // each.
  EXPECT_EQ(fs.lookups - before, 5);
}

TEST_F(FileRefTest, TheListTakesEachFileOnceAndUpToItsCapacity) {
  PageFiles files(fs, 400);
  EXPECT_TRUE(files.Admit("C:\\Site\\a.gif", 20));
  // Admit returns false both for a known file and for lack of room; Full tells the two apart.
  // Names are compared without case and outer blanks.
  EXPECT_FALSE(files.Admit(" c:\\site\\A.GIF ", 20));  // the same file
  EXPECT_FALSE(files.Full());
  EXPECT_TRUE(files.Admit("C:\\Site\\b.gif", 20));
  EXPECT_FALSE(files.Admit(std::string(300, 'x'), 20));
  EXPECT_TRUE(files.Full());
  EXPECT_FALSE(files.Admit("C:\\Site\\c.gif", 20));  // full stays full
}

TEST(SizeText, ThousandthsWithThreeDecimals) {
  // -1 is the case to watch: its whole part is 0, which carries no sign, so the minus has to be
  // written separately. The last value needs more than 32 bits.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0.000"},   {500, "0.500"},  {1024, "1.024"},   {12345, "12.345"},
      {-1, "-0.001"}, {1000, "1.000"}, {-2500, "-2.500"}, {9876543210, "9876543.210"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(SizeText(bytes), text) << bytes;
  }
}

}  // namespace
}  // namespace tarvolin::testing
