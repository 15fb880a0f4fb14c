// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// RunAction with folders kept, on a page saved by a browser: \web\site\Page.html with its
// Page_files\, a file beside the site reached by "../", and one named by an absolute path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "actions/action_runner.h"
#include "platform/code_page.h"
#include "platform/host_path.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "util/text.h"

namespace tarvolin::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

const std::string kPage = "\\web\\site\\Page.html";
const std::string kLogo = "\\web\\site\\Page_files\\Logo.PNG";
const std::string kSub = "\\web\\site\\Page_files\\sub\\b.gif";
const std::string kBanner = "\\web\\shared\\banner.gif";
const std::string kGone = "\\web\\site\\gone.png";
const std::string kAbsolute = "\\abs\\X.gif";

class KeepFoldersTest : public ::testing::Test {
 public:
  void SetUp() override {
    fs.AddFile(kPage, "<page>");
    fs.AddFile(kLogo, "logo");
    fs.AddFile(kSub, "sub b");
    fs.AddFile(kBanner, "banner");
    fs.AddFile(kAbsolute, "absolute x");
    fs.AddDirectory("\\out");
    state.pagePath = kPage;
    state.PageDir = "\\web\\site\\";
    state.keepFolders = true;
    state.fileList = {kLogo, kSub, kBanner, kGone, kAbsolute};
    state.fileInfo.assign(state.fileList.size(), "info");
    state.relativeFiles.emplace();
    for (const auto& relative : {kLogo, kSub, kBanner, kGone}) {
      state.relativeFiles->Add(ComparisonKey(relative));
    }
    for (const auto& path : fs.AllFiles()) {
      originals.emplace_back(path, fs.Contents(path));
    }
  }

  // The files outside the page's folder (banner.gif of "../", the absolute X.gif) go along
  // unasked: the places of the kept folders are under test here.
  ActionOutcome Run(Action action, Scope scope, std::string destination = "\\out\\Page.html") {
    state.action = action;
    desktop.confirmAnswers = {true, true};
    desktop.saveAnswers.push_back(std::move(destination));
    return RunAction(state, scope, fs, desktop, {Settle::kInclude, Settle::kInclude}).outcome;
  }

  std::vector<std::string> Under(const std::string& folder) const {
    std::vector<std::string> files;
    for (const auto& path : fs.AllFiles()) {
      if (UpCased(path).rfind(UpCased(folder), 0) == 0) {
        files.push_back(path);
      }
    }
    return files;
  }

  void ExpectNothingLost() const {
    const auto all = fs.AllFiles();
    for (const auto& original : originals) {
      EXPECT_TRUE(
          std::any_of(all.begin(), all.end(),
                      [&](const std::string& f) { return fs.Contents(f) == original.second; }))
          << "the bytes of " << original.first << " are gone";
    }
  }

  FakeFileSystem fs;
  ScriptedDesktop desktop;
  WindowState state;
  std::vector<std::pair<std::string, std::string>> originals;
};

// Below \web\ (the page and the file of "../"), every relatively named file keeps its place and
// its letters; the absolute one goes into the folder itself, lower-cased.
TEST_F(KeepFoldersTest, CopyKeepsThePlacesBelowTheCommonFolder) {
  EXPECT_EQ(Run(Action::kCopy, Scope::kPageAndFiles), ActionOutcome::kDone);
  EXPECT_THAT(Under("\\out\\"), ElementsAre("\\out\\shared\\banner.gif", "\\out\\site\\Page.html",
                                            "\\out\\site\\Page_files\\Logo.PNG",
                                            "\\out\\site\\Page_files\\sub\\b.gif", "\\out\\x.gif"));
  EXPECT_EQ(fs.Contents("\\out\\site\\Page_files\\sub\\b.gif"), "sub b");
  EXPECT_THAT(state.fileList,
              ElementsAre("*" + kLogo, "*" + kSub, "*" + kBanner, kGone, "*" + kAbsolute));
  EXPECT_EQ(state.pagePath, "*" + kPage);
  EXPECT_THAT(fs.calls, Contains("mkdir \\out\\site\\Page_files\\sub"));
  EXPECT_EQ(desktop.log.back(), "message " + "Готово !\nОбработано: 5, не обработано: 1.\n"_w +
                                    ShownPath("\\web\\site\\gone.png") +
                                    " — нет такого файла или папки"_w);
}

// The files keep the places they have beside the page also when the page itself stays.
TEST_F(KeepFoldersTest, FilesOnlyAndPageOnlyPlaceAlike) {
  Run(Action::kCopy, Scope::kFilesOnly);
  Run(Action::kCopy, Scope::kPageOnly);
  EXPECT_THAT(Under("\\out\\"), ElementsAre("\\out\\shared\\banner.gif", "\\out\\site\\Page.html",
                                            "\\out\\site\\Page_files\\Logo.PNG",
                                            "\\out\\site\\Page_files\\sub\\b.gif", "\\out\\x.gif"));
}

// A move takes away the folders it emptied, up to but not including the common folder; a folder
// that still holds something, and the folder of the absolute file, stay.
TEST_F(KeepFoldersTest, MoveAndDeleteRemoveTheFoldersTheyEmptied) {
  struct Case {
    const char* what;
    Action action;
    std::string otherFile;  // a file the page does not name, "" for none
    std::vector<std::string> folders;
  };
  const Case cases[] = {
      {"move", Action::kMove, "", {"\\ABS", "\\OUT", "\\WEB"}},
      {"delete", Action::kDelete, "", {"\\ABS", "\\OUT", "\\WEB"}},
      {"move, a file left in Page_files",
       Action::kMove,
       "\\web\\site\\Page_files\\notes.txt",
       {"\\ABS", "\\OUT", "\\WEB", "\\WEB\\SITE", "\\WEB\\SITE\\PAGE_FILES"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs = FakeFileSystem{};
    originals.clear();
    SetUp();
    if (!c.otherFile.empty()) {
      fs.AddFile(c.otherFile, "mine");
    }
    EXPECT_EQ(Run(c.action, Scope::kPageAndFiles), ActionOutcome::kDone);
    std::vector<std::string> folders;
    for (const auto& folder : fs.AllDirectories()) {
      if (folder.rfind("\\OUT\\", 0) != 0) {
        folders.push_back(folder);
      }
    }
    EXPECT_EQ(folders, c.folders);
    if (c.action == Action::kMove) {
      ExpectNothingLost();
    }
  }
}

TEST_F(KeepFoldersTest, WithoutKeepFoldersNoFolderIsMadeOrRemoved) {
  state.keepFolders = false;
  Run(Action::kMove, Scope::kPageAndFiles);
  for (const auto& call : fs.calls) {
    EXPECT_TRUE(call.rfind("mkdir", 0) != 0 && call.rfind("rmdir", 0) != 0) << call;
  }
  EXPECT_TRUE(fs.DirectoryExists("\\web\\site\\Page_files\\sub"));
  EXPECT_TRUE(fs.Has("\\out\\logo.png"));
}

// Copies that fail leave the destination as it was: no half file, and no folder made for them.
TEST_F(KeepFoldersTest, FailedCopiesLeaveNoFoldersBehind) {
  fs.failAfterBytes = 3;
  Run(Action::kMove, Scope::kPageAndFiles);
  EXPECT_THAT(fs.AllDirectories(), Not(Contains(::testing::StartsWith("\\OUT\\"))));
  EXPECT_TRUE(Under("\\out\\").empty());
  EXPECT_EQ(state.pagePath, kPage);
  ExpectNothingLost();
}

TEST_F(KeepFoldersTest, TheSafetyRulesHold) {
  struct Case {
    const char* what;
    std::function<void(KeepFoldersTest&)> arrange;
    std::string destination;
    std::vector<std::string> marks;
  };
  const Case cases[] = {
      // Into the common folder: every kept place is its own source.
      {"sources are their own destinations",
       [](KeepFoldersTest&) {},
       "\\web\\x.htm",
       {kLogo, kSub, kBanner, kGone, "*" + kAbsolute}},
      // \web\top.gif keeps its place \out\top.gif; the absolute \abs\TOP.GIF would go there too.
      {"a destination written earlier in the run",
       [](KeepFoldersTest& t) {
         t.fs.AddFile("\\web\\top.gif", "top");
         t.fs.AddFile("\\abs\\TOP.GIF", "other top");
         t.originals.emplace_back("\\abs\\TOP.GIF", "other top");
         t.state.fileList = {"\\web\\top.gif", "\\abs\\TOP.GIF"};
         t.state.fileInfo = {"a", "b"};
         t.state.relativeFiles->Add(ComparisonKey("\\web\\top.gif"));
       },
       "\\out\\x.htm",
       {"*\\web\\top.gif", "\\abs\\TOP.GIF"}},
      {"a read-only file in the destination",
       [](KeepFoldersTest& t) { t.fs.AddFile("\\out\\site\\Page_files\\Logo.PNG", "old", true); },
       "\\out\\x.htm",
       {kLogo, "*" + kSub, "*" + kBanner, kGone, "*" + kAbsolute}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs = FakeFileSystem{};
    originals.clear();
    SetUp();
    c.arrange(*this);
    EXPECT_EQ(Run(Action::kMove, Scope::kFilesOnly, c.destination), ActionOutcome::kDone);
    EXPECT_EQ(state.fileList, c.marks);
    ExpectNothingLost();
  }
  EXPECT_EQ(fs.Contents("\\out\\site\\Page_files\\Logo.PNG"), "old");
}

// Lists that came from their files do not tell which names were relative: the files in the
// page's folder keep their places, the others go into the folder itself.
TEST_F(KeepFoldersTest, RestoredListsKeepThePlacesInThePagesFolder) {
  state.relativeFiles.reset();
  state.PageDir.clear();
  Run(Action::kCopy, Scope::kPageAndFiles);
  EXPECT_THAT(Under("\\out\\"),
              ElementsAre("\\out\\banner.gif", "\\out\\Page.html", "\\out\\Page_files\\Logo.PNG",
                          "\\out\\Page_files\\sub\\b.gif", "\\out\\x.gif"));
}

}  // namespace
}  // namespace tarvolin::testing
