// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Moves and deletes on copies of the fixture sites, with the POSIX file system: a page that names
// a file two folders up and one behind a folder link, three pages that share their style sheet and
// logo, and a delete into the desktop's trash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "actions/action_runner.h"
#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "platform/code_page.h"
#include "platform/host_path.h"
#include "platform/posix/file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "tests/fakes/trash_home.h"

namespace tarvolin::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Bytes are read in binary mode, so contents compare exactly. A file that cannot be opened gives
// an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// All tests share this one folder, unlike their own site folders, so SetUp empties it before each
// test.
fs::path Trash() {
  return TrashHome() / "data" / "Trash";
}

// Runs real moves and deletes on disk. A test copies a fixture into root, loads a page from it,
// runs an action with scripted answers, then checks the files and the questions logged.
class SiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, so tests do not meet in it. Remains of an
    // interrupted run must go first, because CopyFixture throws on a file that already exists.
    root = TrashHome() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root);
    fs::remove_all(Trash());
    fs::create_directories(root / "out");
    state.extensions = TextLines(DefaultExtensions());
  }
  void TearDown() override { fs::remove_all(root); }

  // The contents of the fixture land directly in root, not in a subfolder with the fixture's name.
  void CopyFixture(const char* name) {
    fs::copy(fs::path(TARVOLIN_FIXTURES) / name, root, fs::copy_options::recursive);
  }

  static std::string Program(const fs::path& host) {
    return ProgramPathFromHost(host.string()).value();
  }

  // A failed assertion here ends only Load, not the calling test. The log is cleared so that
  // Questions sees just what the action asks.
  void Load(const fs::path& page) {
    ASSERT_TRUE(LoadPage(state, Program(page), files, desktop, desktop));
    desktop.log.clear();
  }

  // Answers are button indexes, taken in the order of the questions. The queues are replaced, not
  // extended, so nothing left from an earlier run shifts the answers.
  ActionResult Run(Action action, Scope scope, std::deque<int> answers) {
    state.action = action;
    desktop.confirmAnswers = {true, true};
    desktop.chooseAnswers = std::move(answers);
    desktop.saveAnswers = {Program(root / "out" / "x.htm")};
    return RunAction(state, scope, files, desktop);
  }

  // Log lines are in code page 1251; they are converted so that they compare with the UTF-8
  // literals of this source.
  std::vector<std::string> Questions() const {
    std::vector<std::string> questions;
    for (const auto& line : desktop.log) {
      if (line.rfind("choose ", 0) == 0) {
        questions.push_back(Cp1251ToUtf8(line));
      }
    }
    return questions;
  }

  fs::path root;
  PosixFileSystem files;
  ScriptedDesktop desktop;
  WindowState state;
};

// The page names ..\..\thesis.doc, and Pics\photo.jpg through a link (spelled in another letter
// case) to a folder beside the page's.
TEST_F(SiteTest, FilesOutsideThePagesFolderStayUnlessTheAnswerIsYes) {
  // Answer 1 is "no" and leaves both outside files; answer 0 is "yes" and removes them.
  for (const int answer : {1, 0}) {
    SCOPED_TRACE(answer == 1 ? "no" : "yes");
    // The "no" pass leaves thesis.doc and the photo behind, and copying the fixture over them
    // would throw.
    fs::remove_all(root / "home");
    fs::remove(root / "thesis.doc");
    CopyFixture("outside_site");
    const fs::path site = root / "home" / "site";
    // A relative link target counts from the link's own folder, so site/pics leads to
    // home/elsewhere. By its spelling the photo is inside the site, yet it must be counted as
    // outside.
    fs::create_directory_symlink("../elsewhere", site / "pics");
    Load(site / "page.htm");
    ASSERT_EQ(state.fileList.size(), 3u);

    const ActionResult result = Run(Action::kDelete, Scope::kPageAndFiles, {answer});
    const std::vector<std::string> questions = Questions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_THAT(questions[0],
                HasSubstr("вне папки страницы (2):\n" + site.string() + "/../../thesis.doc\n" +
                          site.string() + "/Pics/photo.jpg\n"));
    EXPECT_EQ(fs::exists(root / "thesis.doc"), answer == 1);
    EXPECT_EQ(fs::exists(root / "home" / "elsewhere" / "photo.jpg"), answer == 1);
    EXPECT_FALSE(fs::exists(site / "logo.gif"));
    EXPECT_FALSE(fs::exists(site / "page.htm"));
    EXPECT_EQ(result.AllHandled(), answer == 0);
    // SetUp does not run between passes, so the list and its marks are reset here and the
    // extensions filled in again.
    state = WindowState{};
    state.extensions = TextLines(DefaultExtensions());
  }
}

TEST_F(SiteTest, AMoveKeepsWhatTheOtherPagesUse) {
  CopyFixture("shared_site");
  Load(root / "index.htm");
  const ActionResult result = Run(Action::kMove, Scope::kPageAndFiles, {0});

  EXPECT_EQ(result.outcome, ActionOutcome::kDone);
  const std::vector<std::string> questions = Questions();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr(root.string() + "/style.css — a.htm, b.HTML\n"));
  EXPECT_THAT(questions[0], HasSubstr(root.string() + "/logo.gif — a.htm, b.HTML\n"));
  EXPECT_TRUE(fs::exists(root / "out" / "index.htm"));
  EXPECT_TRUE(fs::exists(root / "out" / "index.jpg"));
  EXPECT_FALSE(fs::exists(root / "index.jpg"));
  EXPECT_FALSE(fs::exists(root / "out" / "style.css"));
  // Each remaining page is loaded into a fresh state, and no entry may start with "? ", which
  // stands for a lost file. The check for an empty list keeps the loop from passing without
  // testing anything.
  for (const char* other : {"a.htm", "b.HTML"}) {
    WindowState page;
    page.extensions = TextLines(DefaultExtensions());
    ASSERT_TRUE(LoadPage(page, Program(root / other), files, desktop, desktop));
    ASSERT_FALSE(page.fileInfo.empty());
    for (const std::string& info : page.fileInfo) {
      EXPECT_EQ(info.rfind("? ", 0), std::string::npos) << other << " lost a file: " << info;
    }
  }
}

// Each file goes with its .trashinfo into the home trash, from where it comes back byte for byte.
TEST_F(SiteTest, ADeleteIntoTheTrashCanBeUndone) {
  CopyFixture("shared_site");
  std::map<fs::path, std::string> before;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (entry.is_regular_file()) {
      before[entry.path()] = ReadFile(entry.path());
    }
  }
  Load(root / "a.htm");
  state.useTrash = true;
  // The other pages share the style sheet and logo, so only this answer lets every file go.
  const ActionResult result = Run(Action::kDelete, Scope::kPageAndFiles, {1});  // all the same
  ASSERT_TRUE(result.AllHandled()) << Cp1251ToUtf8(desktop.log.back());

  std::size_t trashed = 0;
  for (const auto& info : fs::directory_iterator(Trash() / "info")) {
    const std::string record = ReadFile(info.path());
    ASSERT_EQ(record.rfind("[Trash Info]\nPath=", 0), 0u) << record;
    // "[Trash Info]" with its newline takes 13 characters and "Path=" 5, so the path starts at 18
    // and runs to the next newline. It is used without percent-decoding, so it must contain no
    // escapes.
    const std::string original = record.substr(18, record.find('\n', 18) - 18);
    // The stem drops only .trashinfo: a.htm.trashinfo belongs to files/a.htm.
    const fs::path file = Trash() / "files" / info.path().stem();
    EXPECT_FALSE(fs::exists(original)) << original;
    fs::rename(file, original);
    ++trashed;
  }
  EXPECT_EQ(trashed, 4u);  // a.htm, style.css, logo.gif, a.jpg
  // This covers the files that were never trashed too, so damage to the other pages would also
  // show.
  for (const auto& [path, contents] : before) {
    EXPECT_EQ(ReadFile(path), contents) << path;
  }
}

}  // namespace
}  // namespace tarvolin::testing
