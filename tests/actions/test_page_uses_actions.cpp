// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Actions on pages loaded with web paths: the base a copy must keep, and the files the pages of
// a folder use through their style sheets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actions/action_runner.h"
#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "platform/code_page.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"

namespace tarvolin::testing {
namespace {

using ::testing::ElementsAre;

class PageUsesActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.webPaths = true;
    state.extensions = TextLines(DefaultExtensions());
    AddMissingWebExtensions(state.extensions);
    fs.AddDirectory("\\out");
  }

  void Load(const std::string& page) { ASSERT_TRUE(LoadPage(state, page, fs, desktop, desktop)); }

  ActionResult Run(Action action, const RemovalPolicy& policy) {
    state.action = action;
    desktop.confirmAnswers = {true, true};
    desktop.saveAnswers.push_back("\\out\\page.html");
    return RunAction(state, Scope::kPageAndFiles, fs, desktop, policy);
  }

  FakeFileSystem fs;
  ScriptedDesktop desktop;
  WindowState state;
};

// The page and its file lie in \site\y\img\, its base one folder up: the copy keeps that folder
// too, so that the copy's base names the folder that holds the copies.
TEST_F(PageUsesActionTest, KeepFoldersKeepsTheFolderTheBaseNames) {
  fs.AddFile("\\site\\y\\img\\a.png", "a");
  fs.AddFile("\\site\\y\\img\\p.html", "<base href=\"../\"><img src=\"img/a.png\">");
  state.keepFolders = true;
  Load("\\site\\y\\img\\p.html");
  ASSERT_THAT(state.fileList, ElementsAre("\\site\\y\\img\\a.png"));
  EXPECT_TRUE(Run(Action::kCopy, {}).AllHandled());
  EXPECT_TRUE(fs.Has("\\out\\img\\p.html"));
  EXPECT_TRUE(fs.Has("\\out\\img\\a.png"));
}

// Another page of the folder names only the theme: the files the theme names are its files too.
TEST_F(PageUsesActionTest, FilesOtherPagesUseThroughTheirStyleSheetsAreShared) {
  fs.AddFile("\\site\\_static\\theme.css", "@font-face { src: url(f.woff2) }");
  fs.AddFile("\\site\\_static\\f.woff2", "font");
  fs.AddFile("\\site\\own.png", "own");
  fs.AddFile("\\site\\other.html", "<link rel=stylesheet href=\"_static/theme.css\">");
  fs.AddFile("\\site\\index.html",
             "<link rel=stylesheet href=\"_static/theme.css\"><img src=\"own.png\">");
  Load("\\site\\index.html");
  ASSERT_THAT(state.fileList, ElementsAre("\\site\\_static\\theme.css", "\\site\\own.png",
                                          "\\site\\_static\\f.woff2"));
  const ActionResult result = Run(Action::kMove, {Settle::kLeave, Settle::kLeave});
  EXPECT_TRUE(fs.Has("\\site\\_static\\theme.css"));
  EXPECT_TRUE(fs.Has("\\site\\_static\\f.woff2"));
  EXPECT_FALSE(fs.Has("\\site\\own.png"));
  ASSERT_EQ(result.entries.size(), 4u);
  EXPECT_EQ(result.entries[2].reason, EntryReason::kShared);
}

}  // namespace
}  // namespace tarvolin::testing
