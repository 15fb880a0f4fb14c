// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/page_loader.h"

#include <gmock/gmock.h>

#include <cerrno>

#include "analysis/default_extensions.h"
#include "analysis/file_ref_extractor.h"
#include "platform/code_page.h"
#include "platform/host_path.h"
#include "tests/analysis/page_test.h"

namespace tarvolin::testing {
namespace {

using ::testing::ElementsAre;

// Loads pages from a fake file system into a WindowState and checks the files and links listed,
// their order and facts, the effect of charset declarations on the text, and what a failed or
// empty load leaves behind. Most tests go through the fixture's Load; others call LoadPage,
// ReadPage or PageAccess directly, and the desktop's log shows what the user would be told. The
// last two tests take one plain ReadPage as the yardstick and compare the same page, read with a
// kept room or in several line ranges, with it field by field.
const std::string kLoaded = "message " + "Загрузка страницы завершилась"_w;

class LoadPageTest : public PageTest {
 protected:
  // Tests that need other extensions call SetExtensions again before they load.
  void SetUp() override { SetExtensions(DefaultExtensions()); }
  std::vector<std::string> Names() const { return state.fileList; }
};

TEST_F(LoadPageTest, FillsTheStateAndReports) {
  fs.AddFile("C:\\Site\\a.gif", "12");
  // Set beforehand so that the check below can see a successful load switch it off.
  state.RecodeEnabled = true;
  EXPECT_TRUE(Load("<html>\r\n<a href=\"next.html\">next</a>\r\n<img src=\"a.gif\">\r\n"));

  EXPECT_EQ(state.pagePath, kPage);
  EXPECT_EQ(state.PageDir, "C:\\Site\\");
  EXPECT_THAT(state.pageText.Lines(),
              ElementsAre("<html>", "<a href=\"next.html\">next</a>", "<img src=\"a.gif\">"));
  EXPECT_TRUE(state.pageText.EndsWithBreak());
  EXPECT_THAT(state.links.Lines(), ElementsAre("NEXT.HTML -> строка=1"_w));
  EXPECT_THAT(state.pageLinks.Lines(), ElementsAre("NEXT.HTML -> строка=1"_w));
  // Both .HTM and .HTML find next.html; one entry stays.
  EXPECT_EQ(Listed(), (std::vector<std::pair<std::string, std::string>>{
                          {"C:\\Site\\next.html", "? 0.000   -> [1]"},
                          {"C:\\Site\\a.gif", "0.002   -> [2]"}}));
  EXPECT_EQ(state.charset, Charset::kNone);
  EXPECT_FALSE(state.RecodeEnabled);
  // The wait state ends before the beep and the message. An empty page or one that cannot be read
  // logs no wait at all, as later tests check.
  EXPECT_THAT(desktop.log, ElementsAre("wait on", "wait off", "beep 0", kLoaded));
}

TEST_F(LoadPageTest, ListsByLineThenExtensionOrderThenLeftToRight) {
  Load(
      "<img src=\"a.gif\"><img src=\"b.jpg\"><img src=\"c.gif\">\n<img src=\"d.png\"><img "
      "src=\"e.bmp\">");
  EXPECT_THAT(Names(), ElementsAre("C:\\Site\\a.gif", "C:\\Site\\c.gif", "C:\\Site\\b.jpg",
                                   "C:\\Site\\e.bmp", "C:\\Site\\d.png"));
}

TEST_F(LoadPageTest, KeepsTheFirstOfEveryFileWithItsInfoEntry) {
  // Once its spaces are cut and letter case is ignored, the second entry repeats the first, and
  // the two blank entries must find nothing.
  SetExtensions({"gif", " .Gif ", "", "   "});
  Load(
      "x\nx\n<img src=\"a.gif\">\nx\nx\n<img src=\"A.GIF\">\nx\nx\nx\n<img src=\" a.gif \">\n"
      "\"ёлка.gif\" \"ЁЛКА.GIF\" \"і.gif\" \"І.gif\""_w);
  EXPECT_EQ(Listed(), (std::vector<std::pair<std::string, std::string>>{
                          {"C:\\Site\\a.gif", "? 0.000   -> [2]"},
                          {"C:\\Site\\ёлка.gif"_w, "? 0.000   -> [10]"},
                          {"C:\\Site\\і.gif"_w, "? 0.000   -> [10]"},
                          {"C:\\Site\\І.gif"_w, "? 0.000   -> [10]"}}));
}

TEST_F(LoadPageTest, LooksUpEachNameOnce) {
  // Only a.gif exists. The missing b.gif shows that a negative answer has to be remembered as
  // well, or its fifty mentions would be looked up again and again.
  fs.AddFile("C:\\Site\\a.gif", "1");
  std::string page;
  for (int i = 0; i < 50; ++i) {
    page += "<img src=\"a.gif\"> <img src=\"b.gif\">\n";
  }
  Load(page);
  EXPECT_EQ(fs.lookups, 1 + 2);  // the page itself, then a.gif and b.gif
  EXPECT_THAT(Names(), ElementsAre("C:\\Site\\a.gif", "C:\\Site\\b.gif"));
}

TEST_F(LoadPageTest, TheAnswersOfManyFilesComeToTheirOwnEntries) {
  // More files than one batch of answers, existing and missing ones mixed, named out of order.
  constexpr int kFiles = 300;
  std::string page;
  for (int j = 0; j < kFiles; ++j) {
    const int file = j * 7 % kFiles;
    // Multiples of three stay missing, and any other file is as many bytes long as its number. An
    // answer that reached the wrong entry would thus show in the size or the question mark.
    if (file % 3 != 0) {
      fs.AddFile("C:\\Site\\f" + std::to_string(file) + ".gif", std::string(file, 'x'));
    }
    page += "<img src=\"f" + std::to_string(file) + ".gif\">\n";
  }
  ASSERT_TRUE(Load(page));
  // These two must stop the test on failure, since the loop below indexes both lists up to kFiles.
  ASSERT_EQ(state.fileList.size(), static_cast<std::size_t>(kFiles));
  ASSERT_EQ(state.fileInfo.size(), state.fileList.size());
  for (int j = 0; j < kFiles; ++j) {
    const int file = j * 7 % kFiles;
    EXPECT_EQ(state.fileList[j], "C:\\Site\\f" + std::to_string(file) + ".gif");
    EXPECT_EQ(state.fileInfo[j], (file % 3 != 0 ? "" : "? ") + SizeText(file % 3 != 0 ? file : 0) +
                                     "   -> [" + std::to_string(j) + "]");
  }
}

TEST_F(LoadPageTest, CharsetDeclarationsLastOneWins) {
  const std::string koiLine = "<p>\xF0\xD2\xC9\xD7\xC5\xD4</p>";  // "Привет" in KOI8-R
  struct Case {
    std::string page;
    Charset charset;
    bool converted;
  };
  // The last declaration decides, both across lines and within one, and the text is converted once
  // by that outcome. In the second case the later windows-1251 therefore leaves the KOI8-R bytes
  // as they were. A charset name standing before the word, as in "koi8-r charset", declares
  // nothing.
  const Case cases[] = {
      {"a\nb\n<meta content=text/html; charset=koi8-r>\n" + koiLine, Charset::kKoi8r, true},
      {"<meta charset=koi8-r>\n<meta charset=windows-1251>\n" + koiLine, Charset::kWindows, false},
      {"<meta charset=windows-1251 koi8-r>\n" + koiLine, Charset::kKoi8r, true},
      {"   charset   \n" + koiLine, Charset::kNone, false},
      {"koi8-r charset\n" + koiLine, Charset::kNone, false},
      {"CharSet=Windows-1251\n" + koiLine, Charset::kWindows, false},
  };
  for (const auto& c : cases) {
    // A fresh state keeps the charset of one case from passing for the result of the next.
    state = WindowState{};
    Load(c.page);
    EXPECT_EQ(state.charset, c.charset) << c.page;
    EXPECT_EQ(state.pageText.Back(), c.converted ? "<p>Привет</p>"_w : koiLine) << c.page;
  }
}

TEST_F(LoadPageTest, EmptyPageChangesNothingElse) {
  state.RecodeEnabled = true;
  // Old entries are planted so that the clearing of both lists can be seen.
  state.fileList = {"old"};
  state.fileInfo = {"old"};
  state.pageText = TextLines({"old text"});
  EXPECT_TRUE(Load(""));
  EXPECT_TRUE(state.pageText.Empty());
  EXPECT_TRUE(state.fileList.empty());
  EXPECT_TRUE(state.fileInfo.empty());
  EXPECT_EQ(state.charset, Charset::kNone);
  // Unlike a page with text, an empty one leaves this flag as it was and is not reported.
  EXPECT_TRUE(state.RecodeEnabled);
  EXPECT_TRUE(desktop.log.empty());
}

TEST_F(LoadPageTest, NoFileAtThePathChangesNothing) {
  // A directory at the path counts as no page, just as a missing file or an empty path does.
  fs.AddDirectory("C:\\Site\\dir.htm");
  state.pagePath = "keep";
  state.pageText = TextLines({"keep"});
  for (const std::string path : {"C:\\Site\\missing.htm", "C:\\Site\\dir.htm", ""}) {
    // LoadPage is called directly because the path has to vary; Load works on kPage.
    EXPECT_FALSE(LoadPage(state, path, fs, desktop, desktop)) << path;
  }
  EXPECT_EQ(state.pagePath, "keep");
  EXPECT_TRUE(state.PageDir.empty());
  EXPECT_THAT(state.pageText.Lines(), ElementsAre("keep"));
  EXPECT_TRUE(desktop.log.empty());
}

// A page that cannot be reached (its folder refuses access) is not a missing page: it is
// reported with the reason, and the state stays as it was.
TEST_F(LoadPageTest, APageInAFolderThatRefusesAccessIsReportedAndChangesNothing) {
  fs.AddFile(kPage, "<img src=\"a.gif\">");
  fs.lockedDirs.insert("C:\\Site");
  state.pagePath = "keep";
  state.pageText = TextLines({"keep"});
  EXPECT_FALSE(LoadPage(state, kPage, fs, desktop, desktop));
  EXPECT_EQ(state.pagePath, "keep");
  EXPECT_TRUE(state.PageDir.empty());
  EXPECT_THAT(state.pageText.Lines(), ElementsAre("keep"));
  EXPECT_THAT(desktop.log, ElementsAre("exception Cannot open file " + ShownPath(kPage) +
                                       "\nReason: permission denied"));
  EXPECT_EQ(PageAccess(fs, kPage), (FsStatus{FsError::kNoPermission, EACCES}));
  // Inside the locked folder a missing file cannot be told from an existing one, so the answer is
  // the refusal. In a folder that is not locked the same question gives kNotFound.
  EXPECT_EQ(PageAccess(fs, "C:\\Site\\missing.htm").error, FsError::kNoPermission);
  EXPECT_EQ(PageAccess(fs, "C:\\Other\\missing.htm").error, FsError::kNotFound);
  // A marked path, or one with wildcards, is not read at all.
  fs.calls.clear();
  EXPECT_EQ(PageAccess(fs, "*" + kPage).error, FsError::kNotFound);
  EXPECT_EQ(PageAccess(fs, "C:\\Site\\*.htm").error, FsError::kNotFound);
  EXPECT_TRUE(fs.calls.empty());
}

TEST_F(LoadPageTest, UnreadablePageIsReportedAfterTheStateWasReset) {
  fs.AddFile("C:\\Old\\page.htm", "<img src=\"a.gif\">");
  // The first load fills the state from another folder, so the checks below can tell what the
  // failing load resets (path, folder, charset and file list) from what it keeps, the old text.
  LoadPage(state, "C:\\Old\\page.htm", fs, desktop, desktop);
  state.charset = Charset::kWindows;
  desktop.log.clear();

  struct Case {
    // Names the set of the fake file system that receives the page's path, so one loop body can
    // provoke either failure.
    std::set<std::string> FakeFileSystem::*failure;
    std::string message;
  };
  const Case cases[] = {
      {&FakeFileSystem::unreadable,
       "exception Cannot open file " + ShownPath(kPage) + "\nReason: permission denied"},
      {&FakeFileSystem::tooLarge,
       "exception File " + ShownPath(kPage) + " is too large to be shown as a page"},
  };
  for (const auto& c : cases) {
    (fs.*c.failure).insert(kPage);
    // The failure is set for this one load and cleared right after, so the second case fails for
    // its own reason. The text of the old page has to survive both rounds.
    EXPECT_FALSE(Load("new text"));
    (fs.*c.failure).clear();
    EXPECT_EQ(state.pagePath, kPage);
    EXPECT_EQ(state.PageDir, "C:\\Site\\");
    EXPECT_EQ(state.charset, Charset::kNone);
    EXPECT_TRUE(state.fileList.empty());
    EXPECT_THAT(state.pageText.Lines(), ElementsAre("<img src=\"a.gif\">"));
    EXPECT_THAT(desktop.log, ElementsAre(c.message));
    desktop.log.clear();
  }
}

// ReadPage tells nobody: its result says how the load ended, and TellPageLoad tells that as
// LoadPage does.
TEST_F(LoadPageTest, ReadPageReturnsWhatLoadPageTells) {
  using Outcome = PageLoad::Outcome;
  struct Case {
    // An empty string still creates the page file; a path with no file is tried after the loop.
    std::string contents;  // of the page; none for no file
    bool unreadable;
    Outcome outcome;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"<img src=\"a.gif\">", false, Outcome::kLoaded, {"beep 0", kLoaded}},
      {"", false, Outcome::kEmpty, {}},
      {"x",
       true,
       Outcome::kFailed,
       {"exception Cannot open file " + ShownPath(kPage) + "\nReason: permission denied"}},
  };
  for (const Case& c : cases) {
    fs.AddFile(kPage, c.contents);
    if (c.unreadable) {
      fs.unreadable.insert(kPage);
    }
    const PageLoad load = ReadPage(state, kPage, fs);
    fs.unreadable.clear();
    EXPECT_EQ(load.outcome, c.outcome) << c.contents;
    // An empty page counts as reached although it was not loaded; of these three outcomes only
    // kFailed does not.
    EXPECT_EQ(load.Reached(), c.outcome != Outcome::kFailed) << c.contents;
    // The log is looked at between the two calls, so anything ReadPage told by itself would be
    // caught here.
    EXPECT_THAT(desktop.log, ElementsAre()) << c.contents;
    TellPageLoad(load, desktop, desktop);
    EXPECT_EQ(desktop.log, c.told) << c.contents;
    desktop.log.clear();
  }
  EXPECT_EQ(ReadPage(state, "C:\\Site\\gone.htm", fs).outcome, Outcome::kNoPage);
}

TEST_F(LoadPageTest, APageOfTooManyLinesIsRefused) {
  // Each break ends a line, so this page has one line more than the limit. It is refused with the
  // message a too large file gets, though the file itself can be read.
  EXPECT_FALSE(Load(std::string(kMaxTextLines + 1, '\n')));
  EXPECT_THAT(desktop.log, ElementsAre("exception File " + ShownPath(kPage) +
                                       " is too large to be shown as a page"));
  EXPECT_TRUE(state.pageText.Empty());
}

// Names run to the next delimiter, so such a line names hundreds of long files; repeated, it
// must not pile up copies of them.
TEST_F(LoadPageTest, RepeatedLinesOfManyNamesListEachNameOnce) {
  std::string line;
  // Six characters at a time stop at 4,002, which is 667 names and still within the 4,096
  // characters analysed of a line.
  while (line.size() < 4000) {
    line += "a.gif ";
  }
  std::string page;
  for (int i = 0; i < 300; ++i) {
    page += line + "\r\n";
  }
  Load(page);
  EXPECT_EQ(state.fileList.size(), line.size() / 6);
  EXPECT_EQ(state.fileInfo.back(), "? 0.000   -> [0]");
}

TEST_F(LoadPageTest, LineBreaksAndNul) {
  struct Case {
    std::string contents;
    std::vector<std::string> lines;
    bool endsWithBreak;
  };
  // "\r\n" is one break but "\n\r" is two, and a final break adds no empty line after it. A NUL
  // ends the text, so "th" is the last line of the fifth case and the sixth has no lines. These
  // two strings are given their length because the literal would otherwise be cut at the NUL.
  const Case cases[] = {
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}, false},
      {"a\n\n", {"a", ""}, true},
      {"\r\n", {""}, true},
      {"\n\r", {"", ""}, true},
      {std::string("one\ntwo\nth\0ree\nfour", 19), {"one", "two", "th"}, false},
      {std::string("\0abc", 4), {}, false},
  };
  for (const auto& c : cases) {
    state = WindowState{};
    Load(c.contents);
    EXPECT_EQ(state.pageText.Lines(), c.lines);
    EXPECT_EQ(state.pageText.EndsWithBreak(), c.endsWithBreak);
  }
}

TEST_F(LoadPageTest, AnalysesTheFirst4096CharactersOfALine) {
  // The spaces and the first name take 4,011 characters, so in.gif lies within the 4,096 that are
  // analysed. The 100 letters push out.gif past them.
  const std::string line =
      std::string(4000, ' ') + "x \"in.gif\" " + std::string(100, 'y') + " \"out.gif\"";
  Load(line + "\n" + std::string(5000, 'z') + "charset=koi8-r");
  EXPECT_THAT(Names(), ElementsAre("C:\\Site\\in.gif"));
  EXPECT_EQ(state.charset, Charset::kNone);
  EXPECT_EQ(state.pageText[0], line);  // the text itself is kept whole
}

TEST_F(LoadPageTest, RecodesWholeLinesBothWays) {
  // The Russian word starts beyond the 4,096 characters the analysis reads, so a recoding held to
  // that limit would leave it unchanged.
  const std::string longLine = std::string(5000, 'x') + "Привет"_w;
  Load(longLine);
  RecodePageText(state, RecodeDirection::kWinToKoi);
  EXPECT_EQ(state.pageText[0], std::string(5000, 'x') + "\xF0\xD2\xC9\xD7\xC5\xD4");
  RecodePageText(state, RecodeDirection::kKoiToWin);
  EXPECT_EQ(state.pageText[0], longLine);
}

TEST_F(LoadPageTest, HostileInputNeitherCrashesNorHangs) {
  std::string binary;
  for (int i = 0; i < 70000; ++i) {
    // The remainder plus one runs from 1 to 255, so no NUL comes up to end the text early and all
    // 70,000 bytes are kept.
    binary += static_cast<char>((i * 7919) % 255 + 1);
  }
  const std::string hostile[] = {
      binary,
      std::string(3'000'000, 'a') + ".gif",
      "charset",
      std::string(10000, '.') + "gif",
      std::string(2000, '"') + ".gif" + std::string(2000, '"'),
      "\"" + std::string(4000, 'n') + ".gif\"",
  };
  for (const auto& page : hostile) {
    state = WindowState{};
    // Replacing the state drops what SetUp prepared, so the list is set again. The checks after
    // the loop look at the last page, whose name can only be found through .gif.
    SetExtensions(DefaultExtensions());
    EXPECT_TRUE(Load(page));
    EXPECT_EQ(state.fileInfo.size(), state.fileList.size());
  }
  // A name of thousands of characters is kept whole.
  ASSERT_EQ(Names().size(), 1u);
  EXPECT_TRUE(Names()[0] == "C:\\Site\\" + std::string(4000, 'n') + ".gif");
}

TEST_F(LoadPageTest, EmptyExtensionListListsLinksOnly) {
  SetExtensions({});
  Load("<a href=\"x.gif\">");
  EXPECT_TRUE(state.fileList.empty());
  // Links do not depend on the extension list, so the same name is still listed here.
  EXPECT_THAT(state.links.Lines(), ElementsAre("X.GIF -> строка=0"_w));
}

TEST_F(LoadPageTest, ABareDotMatchesEveryDot) {
  SetExtensions({"."});
  Load("\"a.b\" \"c.d\"");
  // The name does not stop at the matched dot but runs on to the closing quote.
  EXPECT_THAT(Names(), ElementsAre("C:\\Site\\a.b", "C:\\Site\\c.d"));
}

// A load of page after page on one thread, each on that thread alone and with a room kept from
// one to the next, finds what a single load finds: the same entries and facts; the links and the
// notes too, unless the room wants the files alone. The room is kept across pages of different
// extension lists and settings.
TEST_F(LoadPageTest, ALoadOnTheLoadingThreadWithARoomFindsWhatASingleLoadFinds) {
  fs.AddFile("C:\\Site\\a.gif", "12");
  fs.AddFile("C:\\Site\\pics\\b.png", "345");
  fs.AddFile("C:\\Site\\style.css", "body { background: url(pics/b.png) url(gone.png) }\n");
  // The image tag starts after 4,100 spaces, beyond the part of a line that is analysed.
  const std::string longLine = std::string(4100, ' ') + "<img src=\"pics/b.png\">";
  const struct {
    const char* what;
    std::string page;
    bool webPaths;
    std::vector<std::string> extensions;
    bool moreForWebPaths;  // web paths would list files besides: the web keys were read
  } cases[] = {
      {"names web paths read otherwise, one beyond the read limit",
       "<a href=\"a.gif\">a.gif</a>\n<img src=\"pics/b.png\">\n<img src=\"x y.gif\">\n" + longLine,
       false, DefaultExtensions(), true},
      {"a UTF-8 page read as bytes",
       "<img src=\"pics/caf\xC3\xA9.gif\"> <a href=\"a.gif\">a.gif</a>\n", false,
       DefaultExtensions(), true},
      {"a KOI8-R page", "<meta charset=koi8-r>\n<a href=\"a.gif\"> \xC1.gif\n", false,
       DefaultExtensions(), false},
      {"another extension list",
       "<a href=\"b.png\">b.png</a> <img src=\"a.gif\"> <img src=\"pics/b.png\">\n",
       false,
       {".png"},
       true},
      {"web paths, a base and a style sheet",
       "<base href=\"pics/\">\n<link rel=stylesheet href=\"../style.css\">\n"
       "<a href=\"b.png\">b.png</a> <img src=\"../a.gif\"> <img src=\"none.gif\">\n",
       true, DefaultExtensions(), false},
  };
  // Both rooms outlive the loop on purpose: anything left in them from an earlier page, extension
  // list or setting would show up as a difference in a later case.
  LoadRoom room;
  LoadRoom filesOnly(LoadRoom::Wants::kFiles);
  for (const auto& c : cases) {
    WindowState settings;
    settings.webPaths = c.webPaths;
    settings.extensions = TextLines(c.extensions);
    // The web extensions go into the shared settings, so the single load and both loads with a
    // room start from the same list.
    if (c.webPaths) {
      AddMissingWebExtensions(settings.extensions);
    }
    fs.AddFile(kPage, c.page);
    WindowState single = settings;
    // This read without a room is the yardstick for the two that follow.
    ASSERT_EQ(ReadPage(single, kPage, fs).outcome, PageLoad::Outcome::kLoaded) << c.what;
    // These checks make sure that the case exercises what it is meant to; two empty lists would
    // agree and prove nothing.
    ASSERT_FALSE(single.fileList.empty()) << c.what;
    ASSERT_FALSE(single.links.Empty()) << c.what;
    ASSERT_EQ(single.notes.filesForWebPaths != 0, c.moreForWebPaths) << c.what;
    // The byte C3 occurs in the UTF-8 page alone, so its presence tells which case expects the
    // note.
    ASSERT_EQ(single.notes.utf8Unread, c.page.find('\xC3') != std::string::npos) << c.what;
    for (LoadRoom* r : {&room, &filesOnly}) {
      WindowState inOne = settings;
      ASSERT_EQ(ReadPage(inOne, kPage, fs, nullptr, NameLookups::kOnLoadingThread, r).outcome,
                PageLoad::Outcome::kLoaded)
          << c.what;
      EXPECT_EQ(inOne.fileList, single.fileList) << c.what;
      EXPECT_EQ(inOne.fileInfo, single.fileInfo) << c.what;
      EXPECT_EQ(inOne.fileFacts, single.fileFacts) << c.what;
      EXPECT_EQ(inOne.relativeFiles, single.relativeFiles) << c.what;
      EXPECT_EQ(inOne.namedVia, single.namedVia) << c.what;
      EXPECT_EQ(inOne.charset, single.charset) << c.what;
      EXPECT_TRUE(inOne.pageText == single.pageText) << c.what;
      EXPECT_EQ(inOne.notes.readAsUtf8, single.notes.readAsUtf8) << c.what;
      EXPECT_EQ(inOne.notes.unheldNames, single.notes.unheldNames) << c.what;
      // A room that wants the files alone still has to give the same files, text and charset, but
      // leaves the links and these two notes empty. The single load did find links, as asserted
      // above, so the emptiness comes from the room.
      if (r->Wanted() == LoadRoom::Wants::kAll) {
        EXPECT_EQ(inOne.notes, single.notes) << c.what;
        EXPECT_TRUE(inOne.links == single.links) << c.what;
        EXPECT_TRUE(inOne.pageLinks == single.pageLinks) << c.what;
        EXPECT_EQ(inOne.linkFacts, single.linkFacts) << c.what;
      } else {
        EXPECT_EQ(inOne.notes.filesForWebPaths, 0u) << c.what;
        EXPECT_FALSE(inOne.notes.utf8Unread) << c.what;
        EXPECT_TRUE(inOne.links.Empty()) << c.what;
        EXPECT_TRUE(inOne.pageLinks.Empty()) << c.what;
        EXPECT_TRUE(inOne.linkFacts.empty()) << c.what;
      }
    }
  }
}

// A load that gathers the file names of line ranges side by side lists what a load that reads
// line after line lists, in the same order: names met first in a later range, names met again
// there, web-like names and long lines for the web-paths note, and a list that fills up.
TEST_F(LoadPageTest, ALoadInRangesFindsWhatALoadLineByLineFinds) {
  fs.AddFile("C:\\Site\\a.gif", "1");
  fs.AddFile("C:\\Site\\pics\\b.jpg", "22");
  std::string page = "<meta charset=windows-1251>\n";
  // Forty rounds of three lines and the charset line make 121 lines. Names recur across them, some
  // in another letter case: F3.GIF of round 9 repeats f3.gif of round 3, which may fall into an
  // earlier range.
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    page += "<img src=\"a.gif\"> <a href=\"p" + n + ".htm\">link</a> f" + n + ".gif\n";
    // In every seventh round 5,000 spaces push end.txt beyond the characters analysed, so long and
    // short lines are mixed.
    page += "<img src=\"pics\\.\\b.jpg\"> " + std::string(i % 7 == 0 ? 5000 : 3, ' ') + "end.txt\n";
    page += "<img src=\"F" + std::to_string(i / 3) + ".GIF\"> c:\\x\\" + n + ".bmp " +
            (i % 5 == 0 ? "http://host/w.png " : "") + "d\\f" + n + ".gif\n";
  }
  const std::string kFull = "The file list cannot take more entries";
  struct Case {
    const char* what;
    std::vector<std::string> extensions;
    std::size_t listBytes;
  };
  // The last two limits, 2,880 and 60 bytes, are meant to run out, and the others are not. The
  // checks below tell them apart by the mark of 10,000.
  const Case cases[] = {
      {"the default extensions", DefaultExtensions(), LoadLimits{}.listBytes},
      {"a bare dot", {".", ".gif"}, LoadLimits{}.listBytes},
      {"no extensions", {}, LoadLimits{}.listBytes},
      {"a list that fills up", DefaultExtensions(), 30 * 96},
      {"a list full at the first name", DefaultExtensions(), 60},
  };
  fs.AddFile(kPage, page);
  for (const auto& c : cases) {
    WindowState settings;
    settings.extensions = TextLines(c.extensions);
    WindowState lineByLine = settings;
    // One range means reading line after line, and this result is what the split loads are
    // measured against.
    const PageLoad serial =
        ReadPage(lineByLine, kPage, fs, nullptr, NameLookups::kBeside, nullptr, {c.listBytes, 1});
    // The message has to appear exactly when the limit is a small one, so a list that fills up
    // unnoticed fails here, and so does a full report without cause.
    EXPECT_EQ(serial.error.find(kFull) != std::string::npos, c.listBytes < 10000) << c.what;
    // The last count is larger than the 121 lines of the page, so there cannot be a line for each
    // range.
    for (const std::size_t ranges : {2, 3, 8, 200}) {
      WindowState inRanges = settings;
      const PageLoad split = ReadPage(inRanges, kPage, fs, nullptr, NameLookups::kBeside, nullptr,
                                      {c.listBytes, ranges});
      const std::string what = std::string(c.what) + ", ranges " + std::to_string(ranges);
      EXPECT_EQ(split.outcome, serial.outcome) << what;
      // A list that fills up must do so at the same entry and with the same words, however the
      // lines were divided.
      EXPECT_EQ(split.error, serial.error) << what;
      EXPECT_EQ(inRanges.fileList, lineByLine.fileList) << what;
      EXPECT_EQ(inRanges.fileInfo, lineByLine.fileInfo) << what;
      EXPECT_EQ(inRanges.fileFacts, lineByLine.fileFacts) << what;
      EXPECT_EQ(inRanges.relativeFiles, lineByLine.relativeFiles) << what;
      EXPECT_EQ(inRanges.notes, lineByLine.notes) << what;
      EXPECT_TRUE(inRanges.links == lineByLine.links) << what;
      EXPECT_TRUE(inRanges.pageLinks == lineByLine.pageLinks) << what;
      EXPECT_EQ(inRanges.linkFacts, lineByLine.linkFacts) << what;
    }
    // Only the first case passes both conditions. There the lists and the web-paths note must not
    // be empty, or the agreement above would say little.
    if (c.extensions.size() > 2 && c.listBytes > 10000) {
      EXPECT_GT(lineByLine.notes.filesForWebPaths, 0u) << c.what;
      EXPECT_GT(lineByLine.fileList.size(), 1u) << c.what;
    }
  }
}

}  // namespace
}  // namespace tarvolin::testing
