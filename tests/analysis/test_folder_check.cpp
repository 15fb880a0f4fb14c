// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The check of whole folders on the in-memory file system: a site of pages sharing a style sheet
// and pictures, some missing, a page in a subfolder and a file no page names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>

#include "analysis/default_extensions.h"
#include "analysis/folder_check.h"
#include "analysis/page_loader.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/fake_folder_lister.h"

namespace tarvolin::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs CheckPages over small sites held in memory and compares its report, page by page and in the
// summary, with what the files are known to contain. The fixture builds one site whose missing
// files, shared style sheet and unnamed pictures are counted on by the tests, which then change
// the settings, the file system or the folder lister before they call Check. Further tests build
// sites of many pages to watch how often files are looked up, how readers made by a factory are
// used, and how a progress callback ends the check early. Lines are counted from 0 throughout.
class FolderCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.extensions = TextLines(DefaultExtensions());
    fs.AddFile("\\site\\index.html",
               "<link rel=stylesheet href=\"style.css\">\n<img src=\"logo.gif\">\n"
               "<img src=\"missing.gif\">\n");
    fs.AddFile("\\site\\about.htm",
               "<link rel=stylesheet href=\"style.css\">\n<img src=\"logo.gif\">\n"
               "<img src=\"Page_files\\used.gif\">\n<img src=\"gone.jpg\">\n");
    // This page names gone.jpg as about.htm does, but from another folder, so the two are
    // different missing files. Its style sheet is the shared one, reached through "..".
    fs.AddFile("\\site\\sub\\page.htm",
               "<link rel=stylesheet href=\"..\\style.css\">\n<img src=\"pic.gif\">\n"
               "<img src=\"gone.jpg\">\n");
    fs.AddFile("\\site\\sub\\deep\\last.xhtml", "<img src=\"..\\pic.gif\">\n");
    // back.png exists and nowhere.png does not, and no page names either. They matter only when
    // web paths are on and the sheet itself is read.
    fs.AddFile("\\site\\style.css",
               "body { background: url(back.png) }\nh1 { background: "
               "url(nowhere.png) }\n");
    fs.AddFile("\\site\\logo.gif", "GIF");
    fs.AddFile("\\site\\back.png", "PNG");
    fs.AddFile("\\site\\sub\\pic.gif", "GIF");
    fs.AddFile("\\site\\Page_files\\used.gif", "GIF");
    fs.AddFile("\\site\\Page_files\\orphan.gif", "GIF");
  }

  // A depth of -1 walks all subfolders. Settings are taken from the fixture at the time of the
  // call, so a test can change them between two checks.
  CheckReport Check(std::vector<std::string> targets, int depth = -1, bool orphans = false) {
    return CheckPages({std::move(targets), depth, orphans}, settings, fs, folders);
  }

  static std::vector<std::string> PagesOf(const CheckReport& report) {
    std::vector<std::string> pages;
    for (const PageCheck& page : report.pages) {
      pages.push_back(page.page);
    }
    return pages;
  }

  WindowState settings;
  // Must stay above the lister: members are built in the order of declaration, and the lister is
  // given this file system. It also sees files added later, as SetUp does.
  FakeFileSystem fs;
  FakeFolderLister folders{fs};
};

TEST_F(FolderCheckTest, ReportsEachPagesMissingFilesWithTheirLinesAndSumsThemUp) {
  const CheckReport report = Check({"\\site"});
  // The folder's pages in the listing's order, then its subfolders, deepest last.
  EXPECT_THAT(PagesOf(report),
              ElementsAre("\\site\\about.htm", "\\site\\index.html", "\\site\\sub\\page.htm",
                          "\\site\\sub\\deep\\last.xhtml"));
  ASSERT_EQ(report.pages.size(), 4u);
  // The style sheet, logo.gif, used.gif and gone.jpg. back.png is not counted, because web paths
  // are off.
  EXPECT_EQ(report.pages[0].files, 4u);
  EXPECT_THAT(report.pages[0].missing,
              ElementsAre(MissingFile{"\\site\\gone.jpg", 3, std::nullopt}));
  EXPECT_THAT(report.pages[1].missing,
              ElementsAre(MissingFile{"\\site\\missing.gif", 2, std::nullopt}));
  EXPECT_THAT(report.pages[2].missing,
              ElementsAre(MissingFile{"\\site\\sub\\gone.jpg", 2, std::nullopt}));
  EXPECT_THAT(report.pages[3].missing, IsEmpty());
  const CheckSummary& summary = report.summary;
  EXPECT_EQ(summary.pages, 4u);
  EXPECT_EQ(summary.filesNamed, 4u + 3u + 3u + 1u);
  EXPECT_EQ(summary.missing, 3u);
  // Still 3, although gone.jpg is missing on two pages: the paths \site\gone.jpg and
  // \site\sub\gone.jpg differ.
  EXPECT_EQ(summary.missingFiles, 3u);
  EXPECT_EQ(summary.pagesWithMissing, 3u);
  EXPECT_THAT(summary.orphans, IsEmpty());  // not asked for
  EXPECT_FALSE(summary.Clean());
}

TEST_F(FolderCheckTest, FindsWhatTheSingleLoadFindsForEveryPage) {
  const CheckReport report = Check({"\\site"});
  for (const PageCheck& page : report.pages) {
    // Each page gets its own copy of the settings, so the extensions are the same as in the check
    // and no results carry over from the page before.
    WindowState state = settings;
    ASSERT_EQ(ReadPage(state, page.page, fs).outcome, PageLoad::Outcome::kLoaded) << page.page;
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < state.fileList.size(); ++i) {
      // The facts run parallel to the file list, so one index serves both. Collecting in list
      // order makes the comparison below cover the order of the missing files too.
      if (!state.fileFacts[i].exists) {
        missing.push_back(state.fileList[i]);
      }
    }
    std::vector<std::string> reported;
    for (const MissingFile& file : page.missing) {
      reported.push_back(file.path);
    }
    EXPECT_EQ(reported, missing) << page.page;
    EXPECT_EQ(page.files, state.fileList.size()) << page.page;
  }
}

TEST_F(FolderCheckTest, WithWebPathsTellsTheStyleSheetThatNamesAMissingFile) {
  settings.webPaths = true;
  AddMissingWebExtensions(settings.extensions);
  const CheckReport report = Check({"\\site\\index.html"});
  ASSERT_EQ(report.pages.size(), 1u);
  // For nowhere.png the 0 is the page line that names style.css, and the 1 is the line inside the
  // sheet. It comes last although its sheet is named first, behind the page's own missing file.
  EXPECT_THAT(report.pages[0].missing,
              ElementsAre(MissingFile{"\\site\\missing.gif", 2, std::nullopt},
                          MissingFile{"\\site\\nowhere.png", 0, NamedVia{"\\site\\style.css", 1}}));
}

TEST_F(FolderCheckTest, DepthBoundsTheSubfoldersWalked) {
  const struct {
    int depth;
    std::size_t pages;
  } cases[] = {{0, 2}, {1, 3}, {2, 4}, {-1, 4}};
  // Depth 0 gives the two pages directly in \site, 1 adds sub\page.htm, and 2 adds
  // deep\last.xhtml. Page_files holds no page and changes no count.
  for (const auto& c : cases) {
    EXPECT_EQ(Check({"\\site"}, c.depth).summary.pages, c.pages) << "depth " << c.depth;
  }
}

TEST_F(FolderCheckTest, APageOrFolderGivenTwiceIsCheckedOnce) {
  // The second target differs from the first in case and in its closing backslash, and the third
  // is a page that the folder already brings in. The report keeps the spelling page.htm from the
  // listing.
  const CheckReport report = Check({"\\site\\sub", "\\SITE\\SUB\\", "\\site\\sub\\PAGE.htm"});
  EXPECT_THAT(PagesOf(report),
              ElementsAre("\\site\\sub\\page.htm", "\\site\\sub\\deep\\last.xhtml"));
  // Each folder is listed once.
  EXPECT_THAT(folders.listed, ElementsAre("\\site\\sub\\", "\\site\\sub\\deep\\"));
}

TEST_F(FolderCheckTest, OrphansAreTheFilesNoPageNames) {
  // Only style.css names back.png, and the sheet is not read while web paths are off, so the
  // picture counts as an orphan. The pages themselves are not reported, though none of them names
  // another.
  EXPECT_THAT(Check({"\\site"}, -1, true).summary.orphans,
              ElementsAre("\\site\\back.png", "\\site\\Page_files\\orphan.gif"));
  // With web paths the style sheet's picture is used too.
  settings.webPaths = true;
  EXPECT_THAT(Check({"\\site"}, -1, true).summary.orphans,
              ElementsAre("\\site\\Page_files\\orphan.gif"));
}

TEST_F(FolderCheckTest, UnreadPagesAndUnlistedFoldersLeaveTheCheckUnclean) {
  fs.unreadable.insert("\\site\\about.htm");
  folders.unlistable.insert("\\site\\sub\\");
  const CheckReport report = Check({"\\site"});
  // An unreadable page keeps its place in the report, with an error and no files. Of the unlisted
  // folder, page.htm is still checked, while the page in deep below it is not reached.
  EXPECT_THAT(PagesOf(report),
              ElementsAre("\\site\\about.htm", "\\site\\index.html", "\\site\\sub\\page.htm"));
  EXPECT_THAT(report.pages[0].error, ::testing::HasSubstr("about.htm"));
  EXPECT_EQ(report.pages[0].files, 0u);
  EXPECT_EQ(report.summary.unreadPages, 1u);
  EXPECT_THAT(report.summary.unlistedFolders, ElementsAre("\\site\\sub\\"));

  fs.unreadable.clear();
  fs.Remove("\\site\\missing.gif");
  fs.AddFile("\\site\\missing.gif", "GIF");
  fs.AddFile("\\site\\gone.jpg", "JPG");
  fs.AddFile("\\site\\sub\\gone.jpg", "JPG");
  EXPECT_FALSE(Check({"\\site"}).summary.Clean());  // the folder still cannot be listed
  folders.unlistable.clear();
  // Clean needs all three repairs: readable pages, listed folders and no missing files.
  // nowhere.png is still absent but does not count, as web paths are off.
  EXPECT_TRUE(Check({"\\site"}).summary.Clean());
}

// Counts the look-ups of each path.
class CountingFileSystem : public FakeFileSystem {
 public:
  FileProbe Probe(const std::string& path) override {
    // Counted under the exact spelling asked for, so two spellings of one file would show as two
    // entries. The map has no lock.
    ++probes[path];
    return FakeFileSystem::Probe(path);
  }
  std::map<std::string, int> probes;
};

TEST(FolderCheck, AFileManyPagesNameIsLookedUpOnce) {
  CountingFileSystem fs;
  for (int i = 0; i < 50; ++i) {
    fs.AddFile("\\site\\p" + std::to_string(i) + ".htm",
               "<img src=\"logo.gif\"><img src=\"own" + std::to_string(i) + ".gif\">\n");
  }
  fs.AddFile("\\site\\logo.gif", "GIF");
  FakeFolderLister folders(fs);
  WindowState settings;
  settings.extensions = TextLines(DefaultExtensions());
  const CheckReport report = CheckPages({{"\\site"}, -1, false}, settings, fs, folders);
  EXPECT_EQ(report.summary.missing, 50u);
  EXPECT_EQ(report.summary.missingFiles, 50u);
  // Fifty pages name the logo, yet its answer is shared between them. A path never asked about
  // would read as 0 here and fail as well.
  EXPECT_EQ(fs.probes["\\site\\logo.gif"], 1);
  EXPECT_EQ(fs.probes["\\site\\own7.gif"], 1);
}

// A reader of a worker thread: the files of the check's file system, its look-ups counted.
class CountedReader : public FakeFileSystem {
 public:
  // The files are copied into each reader, while the counter is shared by reference. It must
  // therefore be atomic and outlive every reader.
  CountedReader(const FakeFileSystem& files, std::atomic<int>& probes)
      : FakeFileSystem(files), probes_(probes) {}
  FileProbe Probe(const std::string& path) override {
    ++probes_;
    return FakeFileSystem::Probe(path);
  }

 private:
  std::atomic<int>& probes_;
};

TEST(FolderCheck, WithReadersTheNamesAreAskedOfThemAndTheReportStaysTheSame) {
  CountingFileSystem fs;
  for (int i = 0; i < 50; ++i) {
    const std::string n = std::to_string(i);
    // Each page names four files: the logo, its own missing picture, the next page and a picture
    // in Pics. The remainder sends page 49 back to p0.htm, so the page links never add a missing
    // file.
    fs.AddFile("\\site\\p" + n + ".htm", "<img src=\"logo.gif\"><img src=\"own" + n +
                                             ".gif\">\n<a href=\"p" + std::to_string((i + 1) % 50) +
                                             ".htm\">next</a> <img src=\"Pics\\in" + n +
                                             ".GIF\">\n");
    // Pages with an even number find their picture although folder, name and extension differ in
    // case. The 25 odd ones stay missing, which gives 50 + 25 in all.
    if (i % 2 == 0) {
      fs.AddFile("\\site\\pics\\IN" + n + ".gif", "GIF");
    }
  }
  fs.AddFile("\\site\\logo.gif", "GIF");
  FakeFolderLister folders(fs);
  WindowState settings;
  settings.extensions = TextLines(DefaultExtensions());
  const CheckRequest request{{"\\site"}, -1, false};
  const CheckReport alone = CheckPages(request, settings, fs, folders);
  // The first run has filled the counts. Without clearing them, the later test that the check's
  // own file system was not asked would fail.
  fs.probes.clear();
  std::atomic<int> readerProbes{0};
  const CheckReport withReaders =
      CheckPages(request, settings, fs, folders, {}, [&]() -> std::unique_ptr<FileSystem> {
        return std::make_unique<CountedReader>(fs, readerProbes);
      });
  EXPECT_THAT(fs.probes, IsEmpty());
  EXPECT_GT(readerProbes.load(), 0);
  ASSERT_EQ(withReaders.pages.size(), alone.pages.size());
  // Compared by position, so the order of the pages must not depend on which reader answered
  // first.
  for (std::size_t i = 0; i < alone.pages.size(); ++i) {
    EXPECT_EQ(withReaders.pages[i].page, alone.pages[i].page);
    EXPECT_EQ(withReaders.pages[i].files, alone.pages[i].files);
    EXPECT_EQ(withReaders.pages[i].missing, alone.pages[i].missing);
    EXPECT_EQ(withReaders.pages[i].error, alone.pages[i].error);
  }
  EXPECT_EQ(alone.summary.filesNamed, 50u * 4u);
  EXPECT_EQ(alone.summary.missing, 50u + 25u);
  EXPECT_EQ(withReaders.summary.missing, alone.summary.missing);
  EXPECT_EQ(withReaders.summary.missingFiles, alone.summary.missingFiles);
}

TEST_F(FolderCheckTest, TheProgressCanStopTheCheck) {
  for (int i = 0; i < 200; ++i) {
    // Starting at 1000 gives all names the same length, so sorting them as text keeps them in
    // numeric order.
    fs.AddFile("\\many\\p" + std::to_string(1000 + i) + ".htm", "<img src=\"x.gif\">\n");
  }
  std::atomic<std::size_t> calls{0};
  const CheckReport report = CheckPages({{"\\many"}, -1, false}, settings, fs, folders,
                                        [&](std::size_t done, std::size_t total) {
                                          // The total is already 200 at the first call, so the
                                          // pages are gathered before any of them is reported.
                                          EXPECT_EQ(total, 200u);
                                          ++calls;
                                          // Returning false asks for a stop, first when done
                                          // reaches 10. The checks below give bounds rather than
                                          // an exact number, but each page in the report must have
                                          // had exactly one call.
                                          return done < 10;
                                        });
  EXPECT_TRUE(report.summary.cancelled);
  EXPECT_GE(report.pages.size(), 10u);
  EXPECT_LT(report.pages.size(), 200u);
  EXPECT_EQ(calls, report.pages.size());
  EXPECT_EQ(report.summary.pages, report.pages.size());
}

}  // namespace
}  // namespace tarvolin::testing
