// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// LoadPage with web paths: a page saved by a browser, in \site\ on the fake file system.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "analysis/status_hint.h"
#include "platform/code_page.h"
#include "platform/host_path.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "util/text.h"

namespace tarvolin::testing {
namespace {

using ::testing::ElementsAre;
using Files = std::vector<std::pair<std::string, std::string>>;

// Pages are loaded from this one path, so relative names complete to \site\, and a name that
// climbs a folder, as "../img/bg.jpg" does, comes out as \img\bg.jpg.
const std::string kSitePage = "\\site\\index.html";
const std::string kUtf8Meta = "<meta charset=\"utf-8\">\n";

class WebPageTest : public ::testing::Test {
 protected:
  // Web paths are on unless a test turns them off. The flag is read by the load, so a test must
  // change it before it calls Load, and it then holds for the later loads of that test.
  void SetUp() override {
    state.webPaths = true;
    state.extensions = TextLines(DefaultExtensions());
    AddMissingWebExtensions(state.extensions);
  }

  // The state is kept from one call to the next, so a second Load in a test runs over the lists
  // and notes of the first. Few tests look at the result; they judge the load by what the state
  // holds after it.
  bool Load(const std::string& contents) {
    fs.AddFile(kSitePage, contents);
    return LoadPage(state, kSitePage, fs, desktop, desktop);
  }

  // The file list as this host shows it.
  // Paths written with '/' as this host shows them.
  static std::vector<std::string> ShownFiles(std::vector<std::string> files) {
    // The expected paths take the same way through ShownPath as the loaded ones do in Shown, so a
    // comparison does not depend on how the host writes paths. A path that Windows-1251 cannot
    // hold becomes "?" and fails the comparison instead of throwing.
    for (auto& file : files) {
      std::replace(file.begin(), file.end(), '/', '\\');
      file = Cp1251ToUtf8(ShownPath(Utf8ToCp1251(file).value_or("?")));
    }
    return files;
  }

  // The state holds its paths in program text; they are turned to UTF-8 here because the cases are
  // written in UTF-8.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const auto& path : state.fileList) {
      shown.push_back(Cp1251ToUtf8(ShownPath(path)));
    }
    return shown;
  }

  Files Listed() const {
    Files files;
    // EXPECT rather than ASSERT, which cannot stand in a function that returns a value. The loop
    // therefore stops at the shorter list: lists of unequal length are reported here and not read
    // past their end.
    EXPECT_EQ(state.fileInfo.size(), state.fileList.size());
    for (std::size_t i = 0; i < state.fileList.size() && i < state.fileInfo.size(); ++i) {
      files.emplace_back(state.fileList[i], state.fileInfo[i]);
    }
    return files;
  }

  FakeFileSystem fs;
  ScriptedDesktop desktop;
  WindowState state;
};

// Each page line alone, in a UTF-8 page.
TEST_F(WebPageTest, ReadsNamesAsABrowserResolvesThem) {
  struct Case {
    std::string line;
    std::vector<std::string> files;
  };
  // An empty list means that the line names no local file: web addresses, paths from the root of a
  // server, and "photo.jpg" behind the "?" of view.php. The files of one line do not come in the
  // order they stand in: in the last case x.gif is listed before p.html, which is written first.
  const Case cases[] = {
      {"<img src=\"Page_files/logo.png\">", {"/site/Page_files/logo.png"}},
      {"<img src='Page_files/my%20photo.jpg'>", {"/site/Page_files/my photo.jpg"}},
      {"<img srcset=\"a.png 1x, img/b@2x.png 2x\">", {"/site/a.png", "/site/img/b@2x.png"}},
      {"<link rel=\"stylesheet\" href=\"./css/site.css?v=3\">", {"/site/css/site.css"}},
      {"body { background: url(\"../img/bg.jpg\") }", {"/img/bg.jpg"}},
      {"<a href=\"about.html#team\">", {"/site/about.html"}},
      {"<script>var s = 'js/app.js';</script>", {"/site/js/app.js"}},
      {"<img src=\"%D0%BA%D0%BE%D1%82.png\">", {"/site/кот.png"}},
      {"<img src=\"Fish &amp; Chips.png\">", {"/site/Fish & Chips.png"}},
      {"<img src=logo.gif alt=x>", {"/site/logo.gif"}},
      {"<img src=\"https://cdn.example.org/x.png\">", {}},
      {"<img src=\"//cdn.example.org/x.png\">", {}},
      {"<img src=\"/static/x.png\">", {}},
      // More of what saved pages hold.
      {"<img src=\"кот.png\">", {"/site/кот.png"}},
      {"<div style=\"background-image: url(&quot;Page_files/bg.png&quot;);\">",
       {"/site/Page_files/bg.png"}},
      {"<img src=\"file:///home/u/a.gif\"> <a href=\"mailto:x@y.htm\">", {"/home/u/a.gif"}},
      {"<a href=\"view.php?img=photo.jpg\">", {}},
      {"<img src=\"a.png\"><img src=\"./a.png\"><img src=\"a.png?v=2\">", {"/site/a.png"}},
      {"<a href=\"p.html\">x.gif</a>", {"/site/x.gif", "/site/p.html"}},
  };
  for (const auto& c : cases) {
    // The result of Load is not checked in this loop, so the list is emptied first; otherwise a
    // load that failed could pass with the files of the case before.
    state.fileList.clear();
    Load(kUtf8Meta + c.line);
    EXPECT_EQ(Shown(), ShownFiles(c.files)) << c.line;
  }
}

TEST_F(WebPageTest, InfoEntriesSizesMarksAndLinesFollowTheRules) {
  fs.AddFile("\\site\\Page_files\\logo.png", std::string(1024, 'x'));
  fs.AddFile("\\site\\Page_files\\my photo.jpg", std::string(500, 'x'));
  Load(kUtf8Meta +
       "<img src=\"Page_files/logo.png\">\n"
       "<img src=\"Page_files/my%20photo.jpg\"><img src=\"gone.gif\">\n"
       "<img src=\"./Page_files/LOGO.png?x\">\n");
  EXPECT_EQ(Listed(), (Files{{"\\site\\Page_files\\logo.png", "1.024   -> [1]"},
                             {"\\site\\gone.gif", "? 0.000   -> [2]"},
                             {"\\site\\Page_files\\my photo.jpg", "0.500   -> [2]"}}));
  EXPECT_THAT(desktop.log.back(), ::testing::EndsWith("Загрузка страницы завершилась"_w));
}

// A page names its files over and over: each is listed once, with the line that names it first,
// whatever spellings follow, and what a name is for one extension does not decide what it is for
// another. A name holding a byte that is not UTF-8 is read each time it stands.
TEST_F(WebPageTest, ANameThePageRepeatsIsListedOnceWhereItFirstStands) {
  fs.AddFile("\\site\\a.png", std::string(2000, 'x'));
  // The folder itself holds a listed extension, yet only b.png is the name; likewise "os.execv"
  // holds .exe inside and names nothing.
  fs.AddFile("\\site\\pics.gif\\b.png", "b");
  Load(kUtf8Meta +
       "<p>os.execv a.png</p>\n"
       "<img src=\"a.png\"><img src=\"a.png\"> <img src=\"pics.gif/b.png\">\n"
       "<img src=\"A.PNG\"> <img src=\"./a.png\"> <img src=\"a.png\"> os.execv <img "
       "src=\"x?.gif\">\n"
       "<img src=\"\xFF.gif\"> <img src=\"pics.gif/b.png\"> <img src=\"file:///site/c.png\">\n"
       "<img src=\"\xFF.gif\"> <img src=\"c.png\"> <img src=\"c.png\"> <img src=\"x\xFF.gif\">\n");
  EXPECT_EQ(Listed(), (Files{{"\\site\\a.png", "2.000   -> [1]"},
                             {"\\site\\pics.gif\\b.png", "0.001   -> [2]"},
                             {"\\site\\?.gif", "? 0.000   -> [4]"},
                             {"\\site\\c.png", "? 0.000   -> [4]"},
                             {"\\site\\x?.gif", "? 0.000   -> [5]"}}));
  // Names are counted, not places: \xFF.gif stands twice and counts once, x\xFF.gif is the second.
  EXPECT_EQ(state.notes.unheldNames, 2u);
  ASSERT_TRUE(state.relativeFiles.has_value());
  EXPECT_EQ(*state.relativeFiles,
            (StringSet{ComparisonKey("\\site\\a.png"), ComparisonKey("\\site\\pics.gif\\b.png"),
                       ComparisonKey("\\site\\?.gif"), ComparisonKey("\\site\\x?.gif"),
                       ComparisonKey("\\site\\c.png")}));
}

TEST_F(WebPageTest, ReadsTheWholeOfALongLine) {
  // The name starts at character 5013, past the 4096 that the reading without web paths covers, so
  // the second load finds nothing.
  const std::string line = "<p>" + std::string(5000, 'x') + "<img src=\"far.png\">";
  Load(line);
  EXPECT_EQ(Shown(), ShownFiles({"/site/far.png"}));
  state.webPaths = false;
  Load(line);
  EXPECT_TRUE(state.fileList.empty());
}

TEST_F(WebPageTest, RemembersWhichFilesAreNamedRelatively) {
  Load(
      "<img src=\"a.png\"> <img src=\"file:///site/b.png\"> <img src=\"file:///site/a.png\">\n"
      "<img src=\"file:///site/c.png\"> <img src=\"c.png\">");
  ASSERT_TRUE(state.relativeFiles.has_value());
  // One relative name is enough, whether it stands before the absolute one (a.png) or after it
  // (c.png). b.png is named only absolutely and stays out.
  EXPECT_EQ(*state.relativeFiles,
            (StringSet{ComparisonKey("\\site\\a.png"), ComparisonKey("\\site\\c.png")}));
}

TEST_F(WebPageTest, Utf8PagesAreHeldInWindows1251) {
  struct Case {
    const char* what;
    std::string page;
    std::string firstLine;  // as held
    bool asUtf8;
    Charset charset;
  };
  // Expected lines without _w are compared byte for byte, so the page declared as Windows-1251
  // must keep the two bytes of its "Ж" as they are. Each invalid byte gives one "?". A character
  // the code page lacks becomes \x98 and its code point in seven decimal digits: 日 is U+65E5,
  // 26085, hence 0026085.
  const Case cases[] = {
      {"byte-order mark", "\xEF\xBB\xBFПривет\n<p>", "Привет"_w, true, Charset::kNone},
      {"declared", "<meta charset=UTF-8>Привет", "<meta charset=UTF-8>Привет"_w, true,
       Charset::kNone},
      {"declared utf8", "<meta content='text/html; charset=utf8'>ё",
       "<meta content='text/html; charset=utf8'>ё"_w, true, Charset::kNone},
      {"valid and undeclared", "Привет", "Привет"_w, true, Charset::kNone},
      {"plain ASCII", "Hello", "Hello", false, Charset::kNone},
      {"declared Windows-1251 wins", "<meta charset=windows-1251>Ж", "<meta charset=windows-1251>Ж",
       false, Charset::kWindows},
      {"UTF-8 declared after KOI8-R", "charset=koi8-r\ncharset=utf-8 Ж", "charset=koi8-r", true,
       Charset::kNone},
      {"invalid bytes of a declared page", "charset=utf-8 \xFF\xD0", "charset=utf-8 ??", true,
       Charset::kNone},
      {"not in the code page", "charset=utf-8 日本ä",
       "charset=utf-8 \x98"
       "0026085\x98"
       "0026412\x98"
       "0000228",
       true, Charset::kNone},
      {"invalid and undeclared", "abc \xE0 def", "abc \xE0 def", false, Charset::kNone},
  };
  for (const auto& c : cases) {
    state.webPaths = true;
    Load(c.page);
    ASSERT_FALSE(state.pageText.Empty()) << c.what;
    EXPECT_EQ(state.pageText[0], c.firstLine) << c.what;
    EXPECT_EQ(state.notes.readAsUtf8, c.asUtf8) << c.what;
    EXPECT_EQ(state.charset, c.charset) << c.what;
  }
}

TEST_F(WebPageTest, KoiPagesAreStillConverted) {
  // Web paths do not switch the KOI8-R recoding off: the declared charset decides, and these bytes
  // are not valid UTF-8 either.
  Load("<meta charset=koi8-r>\n\xF0\xD2\xC9\xD7\xC5\xD4");
  EXPECT_EQ(state.charset, Charset::kKoi8r);
  EXPECT_EQ(state.pageText[1], "Привет"_w);
  EXPECT_FALSE(state.notes.readAsUtf8);
}

// A character that Windows-1251 lacks is escaped, and a name holding one names its file, however
// the page writes it; a byte that is not UTF-8 shows as '?', and a name holding one is missing and
// never asked for: as a wildcard, "?.png" would find a.png.
TEST_F(WebPageTest, NamesWithCharactersTheCodePageLacksFindTheirFiles) {
  // The literals are split behind \x98 because a hex escape takes in every hex digit that follows
  // it, and the digits of the code point would become part of it.
  const std::string cafe =
      "caf\x98"
      "0000233.png";
  const std::string sun =
      "img\\\x98"
      "0026085.png";
  const std::string smile =
      "\x98"
      "0128512.gif";
  fs.AddFile("\\site\\" + cafe, "cafe");
  fs.AddFile("\\site\\" + sun, "sun");
  fs.AddFile("\\site\\" + smile, "smile");
  fs.AddFile(
      "\\site\\\x98"
      "0000233.png",
      "e");
  fs.AddFile("\\site\\a.png", "a");
  Load(
      "<meta charset=utf-8>\n<img src=\"café.png\"> <img src=\"img/日.png\">\n"
      "<img src=\"😀.gif\"> <img src=\"%C3%A9.png\"> <img src=\"caf&#233;.png\">\n"
      "<img src=\"\xFF.png\">");
  EXPECT_EQ(state.pageText[1], "<img src=\"" + cafe +
                                   "\"> <img src=\"img/\x98"
                                   "0026085.png\">");
  EXPECT_EQ(Listed(), (Files{{"\\site\\" + cafe, "0.004   -> [1]"},
                             {"\\site\\" + sun, "0.003   -> [1]"},
                             {"\\site\\" + smile, "0.005   -> [2]"},
                             {"\\site\\\x98"
                              "0000233.png",
                              "0.001   -> [2]"},
                             {"\\site\\?.png", "? 0.000   -> [3]"}}));
  // Escaped characters do not count as unheld; only the name with the byte \xFF does.
  EXPECT_EQ(state.notes.unheldNames, 1u);
  const std::string hint = StatusHint(state.notes);
  EXPECT_NE(hint.find("не из UTF-8: 1,"_w), std::string::npos) << Utf8FromProgramText(hint);
}

// With web paths off the lists are those of the program's own reading, and the notes tell what
// web paths would add.
TEST_F(WebPageTest, WithWebPathsOffTheNotesTellWhatTheyWouldList) {
  struct Case {
    const char* what;
    std::string page;
    std::size_t moreFiles;
    bool utf8;
  };
  // The number is what web paths would add, not all they would list: "web names" holds three files
  // and expects 2, and "./a.png" adds nothing to a.png.
  const Case cases[] = {
      {"plain names", "<img src=\"a.gif\"><img src=\"pics\\b.gif\">\n<a href=\"c.html\">", 0,
       false},
      {"web names", "<img src=\"Page_files/a.png\">\n<img src=\"b.png?v=1\"> <img src='c.png'>", 2,
       false},
      {"the same file in both readings", "<img src=\"a.png\">\n<img src=\"./a.png\">", 0, false},
      {"a saved page", "<meta charset=\"utf-8\">\n<img srcset=\"a.png 1x, b.png 2x\">", 2, true},
      {"only UTF-8 text", "Привет <img src=\"a.gif\">", 0, true},
      {"beyond 4096 characters", std::string(4100, 'x') + " <img src=\"far.png\">", 1, false},
  };
  for (const auto& c : cases) {
    state.webPaths = false;
    Load(c.page);
    EXPECT_EQ(state.notes.filesForWebPaths, c.moreFiles) << c.what;
    EXPECT_EQ(state.notes.utf8Unread, c.utf8) << c.what;
    const std::string hint = StatusHint(state.notes);
    // Either note alone is enough for a hint; a page that both readings treat alike gets none.
    EXPECT_EQ(hint.empty(), c.moreFiles == 0 && !c.utf8) << c.what;
    EXPECT_EQ(hint.find('\n'), std::string::npos) << c.what;
    if (c.moreFiles > 0) {
      EXPECT_NE(hint.find(": " + std::to_string(c.moreFiles)), std::string::npos)
          << Cp1251ToUtf8(hint);
    }
  }
}

TEST(StatusHint, NothingToTellGivesNoLine) {
  EXPECT_EQ(StatusHint({}), "");
  PageNotes notes;
  notes.readAsUtf8 = true;
  EXPECT_NE(StatusHint(notes).find("UTF-8"), std::string::npos);
}

TEST(WebExtensions, AddsThoseTheListLacksAtItsEnd) {
  TextLines list;
  list = TextLines({"GIF", " .js ", "Svg", "", ".WEBP"});
  // Case, spaces around an entry and a leading dot do not matter: no JS, SVG or WEBP is appended
  // beside " .js ", "Svg" and ".WEBP". The entries already there, the blank one included, stay as
  // written, so 5 and 13 make the 18 counted below.
  EXPECT_EQ(AddMissingWebExtensions(list), 13u);
  EXPECT_THAT(list.Lines(),
              ElementsAre("GIF", " .js ", "Svg", "", ".WEBP", "MJS", "AVIF", "WOFF", "WOFF2", "TTF",
                          "OTF", "EOT", "MP4", "WEBM", "OGG", "PDF", "JSON", "XML"));
  // A second call finds them all and leaves the list as it is.
  EXPECT_EQ(AddMissingWebExtensions(list), 0u);
  EXPECT_EQ(list.Count(), 18u);
  EXPECT_EQ(DefaultExtensions().size(), 53u);
}

}  // namespace
}  // namespace tarvolin::testing
