// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/action_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include "analysis/entry_texts.h"

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"

namespace tarvolin::testing {
namespace {

using ::testing::ElementsAre;

// Runs copy, move and delete on an in-memory file system with a desktop that answers from prepared
// lists, and checks what happened and in which order. SetUp lays out a page with two files in
// C:\Site and an empty D:\Out; Run queues an answer for the save dialog and starts the action. The
// tests then compare the file system's calls, the desktop's log and the window state, where a
// leading "*" marks a handled entry. ExpectNothingLost looks for the bytes that were recorded
// before the run.
const std::string kDone = "message " + "Готово !"_w;
// The desktop's log puts the kind of call before the text, here a question.
const std::string kAskDelete = "confirm " + "Вы хотите УДАЛЯТЬ ?"_w;
const std::string kAskDeleteAgain = "confirm " + "Последний раз спрашиваю. УДАЛЯЕМ ?"_w;
const std::string kAskMove = "confirm " + "Вы хотите ПЕРЕНОСИТЬ ?"_w;
// Entries of the page, as the messages name them.
const std::string kIndex = "C:\\Site\\Index.htm";
const std::string kLogo = "C:\\Site\\Logo.GIF";
const std::string kPicsB = "C:\\Site\\pics\\b.gif";

// GoogleTest makes a new fixture for each test but not for each pass of a loop inside one, so the
// tests that loop over cases reset the members and call SetUp themselves.
class RunActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs.AddFile("C:\\Site\\Index.htm", "<page>");
    fs.AddFile("C:\\Site\\Logo.GIF", "logo bytes");
    fs.AddFile("C:\\Site\\pics\\b.gif", "b bytes");
    fs.AddDirectory("D:\\Out");
    state.pagePath = "C:\\Site\\Index.htm";
    // A destination in this folder is refused, so it has to match the page's path; one test clears
    // it to get past the refusal.
    state.PageDir = "C:\\Site\\";
    state.fileList = {"C:\\Site\\Logo.GIF", "C:\\Site\\pics\\b.gif"};
    // One line for each entry of fileList, in the same order. Tests that change the one list
    // change the other with it.
    state.fileInfo = {"0.010   -> [1]", "0.007   -> [2]"};
    // Appends to what is there already, so a test that calls SetUp again with other contents has
    // to clear originals.
    for (const auto& path : fs.AllFiles()) {
      originals.emplace_back(path, fs.Contents(path));
    }
  }

  // The default destination has the page's own name, but just its folder counts: the names of the
  // copies come from the sources.
  ActionOutcome Run(Action action, Scope scope, std::string destination = "D:\\Out\\Index.htm") {
    state.action = action;
    // Without a queued answer the save dialog counts as cancelled, so a run that should get past
    // it needs one.
    desktop.saveAnswers.push_back(std::move(destination));
    result = RunAction(state, scope, fs, desktop);
    return result.outcome;
  }

  // Nothing is lost: the bytes of every source file are still in some file.
  void ExpectNothingLost() const {
    // Looks by contents and not by name, so a moved file counts as kept. Two files with equal
    // bytes would hide the loss of one of them; give each file in these tests contents of its own.
    for (const auto& [path, contents] : originals) {
      bool found = false;
      for (const auto& name : fs.AllFiles()) {
        found = found || fs.Contents(name) == contents;
      }
      EXPECT_TRUE(found) << "the bytes of " << path << " are gone";
    }
  }

  FakeFileSystem fs;
  ScriptedDesktop desktop;
  WindowState state;
  std::vector<std::pair<std::string, std::string>> originals;
  ActionResult result;
};

// The names are lowered; the files go into the folder as it was chosen (the same folder as
// d:\out\ where letter case does not count, and the right one where it does). The page is read
// before the copies are made, for the names its copy will not find, which are found meanwhile.
TEST_F(RunActionTest, CopyWithLowerCaseNames) {
  EXPECT_EQ(Run(Action::kCopy, Scope::kPageAndFiles), ActionOutcome::kDone);
  // The order is part of the check: the files go in the order of the list and the page goes last.
  EXPECT_THAT(fs.calls, ElementsAre("read C:\\Site\\Index.htm",
                                    "copy C:\\Site\\Logo.GIF -> D:\\Out\\logo.gif",
                                    "copy C:\\Site\\pics\\b.gif -> D:\\Out\\b.gif",
                                    "copy C:\\Site\\Index.htm -> D:\\Out\\index.htm"));
  EXPECT_EQ(fs.Contents("D:\\Out\\logo.gif"), "logo bytes");
  EXPECT_EQ(fs.Contents("D:\\Out\\index.htm"), "<page>");
  // Marking puts "*" before the entry as it was listed, in its own letter case; the lowered name
  // is for the destination.
  EXPECT_THAT(state.fileList, ElementsAre("*C:\\Site\\Logo.GIF", "*C:\\Site\\pics\\b.gif"));
  EXPECT_EQ(state.pagePath, "*C:\\Site\\Index.htm");
  EXPECT_THAT(state.fileInfo, ElementsAre("0.010   -> [1]", "0.007   -> [2]"));
  EXPECT_THAT(desktop.log,
              ElementsAre("save C:\\Site\\Index.htm", "wait on", "wait off", "beep 0", kDone));
}

TEST_F(RunActionTest, CopyKeepingTheCaseOfNames) {
  state.lowerCaseNames = false;
  Run(Action::kCopy, Scope::kFilesOnly);
  // No read comes first here: the page is not in the scope, so there is no copy of it whose names
  // could go wrong.
  EXPECT_THAT(fs.calls, ElementsAre("copy C:\\Site\\Logo.GIF -> D:\\Out\\Logo.GIF",
                                    "copy C:\\Site\\pics\\b.gif -> D:\\Out\\b.gif"));
  EXPECT_EQ(state.pagePath, "C:\\Site\\Index.htm");  // scope 0 leaves the page alone
}

TEST_F(RunActionTest, ThePagesOwnDirectoryIsRefusedSilently) {
  EXPECT_EQ(Run(Action::kCopy, Scope::kPageAndFiles, "c:\\site\\x.htm"),
            ActionOutcome::kOwnDirectory);
  EXPECT_TRUE(fs.calls.empty());
  // The dialog is the last thing the user sees: no beep, no wait cursor and no message follow it.
  EXPECT_THAT(desktop.log, ElementsAre("save C:\\Site\\Index.htm"));
}

TEST_F(RunActionTest, BeforeAnyPageIsLoadedCopiesOntoThemselvesFail) {
  // With no page folder to compare with, the refusal does not apply and each file has to be
  // stopped on its own.
  state.PageDir.clear();
  EXPECT_EQ(Run(Action::kCopy, Scope::kPageAndFiles, "c:\\site\\x.htm"), ActionOutcome::kDone);
  EXPECT_EQ(state.fileList[0], "C:\\Site\\Logo.GIF");
  EXPECT_EQ(state.pagePath, "C:\\Site\\Index.htm");
  // Logo.GIF and Index.htm would land on themselves and fail. pics\b.gif becomes C:\Site\b.gif, a
  // new file, so one entry is handled and two are not. The page fails although the dialog said
  // x.htm, since its copy takes the page's own name.
  EXPECT_EQ(desktop.log.back(), kDone + "\n" + "Обработано: 1, не обработано: 2.\n"_w +
                                    ShownPath(kLogo) + " — это тот же самый файл\n"_w +
                                    ShownPath(kIndex) + " — это тот же самый файл"_w);
  ExpectNothingLost();
}

TEST_F(RunActionTest, DeleteAsksTwiceAndNeedsNoDialog) {
  desktop.confirmAnswers = {true, true};
  // Calls RunAction directly, as Run would queue a destination that a delete does not ask for.
  state.action = Action::kDelete;
  EXPECT_EQ(RunAction(state, Scope::kPageOnly, fs, desktop).outcome, ActionOutcome::kDone);
  EXPECT_FALSE(fs.Has("C:\\Site\\Index.htm"));
  // The file is deleted for good here and does not pass through the trash.
  EXPECT_TRUE(fs.trash.empty());
  EXPECT_EQ(state.pagePath, "*C:\\Site\\Index.htm");
  EXPECT_THAT(state.fileList, ElementsAre("C:\\Site\\Logo.GIF", "C:\\Site\\pics\\b.gif"));
  // The checks before a delete run under the wait cursor, and so does the deleting.
  EXPECT_THAT(desktop.log, ElementsAre(kAskDelete, "beep 0", kAskDeleteAgain, "wait on", "wait off",
                                       "wait on", "wait off", "beep 0", kDone));
}

TEST_F(RunActionTest, ARefusedConfirmationTouchesNothing) {
  const std::pair<Action, std::deque<bool>> refusals[] = {
      {Action::kDelete, {false}}, {Action::kDelete, {true, false}}, {Action::kMove, {false}}};
  for (const auto& [action, answers] : refusals) {
    // Assigning replaces what the round before left over, so each round starts with its own
    // answers.
    desktop.confirmAnswers = answers;
    state.action = action;
    EXPECT_EQ(RunAction(state, Scope::kPageAndFiles, fs, desktop).outcome, ActionOutcome::kRefused);
  }
  EXPECT_TRUE(fs.calls.empty());
  EXPECT_EQ(state.pagePath, "C:\\Site\\Index.htm");
  // The first round ends at the first question, the second at the one after the beep, and the last
  // beep already belongs to the move. No "save" appears, so a move asks for its confirmation
  // before it asks for a folder.
  EXPECT_THAT(desktop.log,
              ElementsAre(kAskDelete, kAskDelete, "beep 0", kAskDeleteAgain, "beep 0", kAskMove));
}

TEST_F(RunActionTest, EmptyFileListOrCancelledDialogEndsSilently) {
  // No save answer is queued, which stands for a cancelled dialog.
  EXPECT_EQ(RunAction(state, Scope::kPageOnly, fs, desktop).outcome, ActionOutcome::kNoDestination);
  state.fileList.clear();
  state.fileInfo.clear();
  // An empty list is noticed before the dialog: the log below has one "save", from the call above.
  EXPECT_EQ(RunAction(state, Scope::kFilesOnly, fs, desktop).outcome, ActionOutcome::kEmptyList);
  desktop.confirmAnswers = {true, true};
  state.action = Action::kDelete;
  // A delete asks both of its questions before it looks at the list. The page is in the scope too,
  // but an empty list ends the run without touching it.
  EXPECT_EQ(RunAction(state, Scope::kPageAndFiles, fs, desktop).outcome, ActionOutcome::kEmptyList);
  EXPECT_TRUE(fs.calls.empty());
  EXPECT_THAT(desktop.log,
              ElementsAre("save C:\\Site\\Index.htm", kAskDelete, "beep 0", kAskDeleteAgain));
}

TEST_F(RunActionTest, MoveCopiesThenDeletes) {
  desktop.confirmAnswers = {true};
  EXPECT_EQ(Run(Action::kMove, Scope::kPageAndFiles), ActionOutcome::kDone);
  // AllFiles covers the whole disk, so this also shows that nothing is left in C:\Site.
  EXPECT_THAT(fs.AllFiles(),
              ElementsAre("D:\\Out\\b.gif", "D:\\Out\\index.htm", "D:\\Out\\logo.gif"));
  EXPECT_THAT(state.fileList, ElementsAre("*C:\\Site\\Logo.GIF", "*C:\\Site\\pics\\b.gif"));
  EXPECT_EQ(state.pagePath, "*C:\\Site\\Index.htm");
  ExpectNothingLost();
}

// A move deletes no source before every copy of the run is made and the destination is on the
// disk; when the destination cannot be synced, it deletes nothing and marks nothing.
TEST_F(RunActionTest, MoveDeletesOnlyAfterItsCopiesAreOnTheDisk) {
  // Both passes make the same calls up to the sync; they differ in what follows it.
  const std::vector<std::string> copies = {
      "read C:\\Site\\Index.htm", "copy C:\\Site\\Logo.GIF -> D:\\Out\\logo.gif",
      "copy C:\\Site\\pics\\b.gif -> D:\\Out\\b.gif",
      "copy C:\\Site\\Index.htm -> D:\\Out\\index.htm", "sync D:\\Out\\"};
  for (const bool syncFails : {false, true}) {
    SCOPED_TRACE(syncFails ? "the sync fails" : "the sync succeeds");
    // The second pass must not see marks, calls or moved files of the first. originals is cleared
    // before SetUp, which fills it again.
    fs = FakeFileSystem();
    desktop = ScriptedDesktop();
    state = WindowState();
    originals.clear();
    SetUp();
    if (syncFails) {
      fs.unsyncable.insert("D:\\Out");
    }
    desktop.confirmAnswers = {true};
    // kDone says that the run came to its end, not that its entries were handled: it is the
    // outcome even when the sync fails and nothing is deleted.
    EXPECT_EQ(Run(Action::kMove, Scope::kPageAndFiles), ActionOutcome::kDone);
    std::vector<std::string> expected = copies;
    if (!syncFails) {
      expected.insert(expected.end(), {"delete C:\\Site\\Logo.GIF", "delete C:\\Site\\pics\\b.gif",
                                       "delete C:\\Site\\Index.htm"});
    }
    EXPECT_EQ(fs.calls, expected);
    EXPECT_EQ(IsMarked(state.pagePath), !syncFails);
    EXPECT_EQ(IsMarked(state.fileList[0]), !syncFails);
    // A source is still there exactly when the sync failed, while the copy checked next exists in
    // both passes.
    EXPECT_EQ(fs.Has("C:\\Site\\Logo.GIF"), syncFails);
    EXPECT_EQ(fs.Contents("D:\\Out\\logo.gif"), "logo bytes");
    ExpectNothingLost();
  }
}

// A move deletes a source only while it is the file it copied: one written or replaced after its
// copy was made stays, with its change, and so does the copy.
TEST_F(RunActionTest, MoveKeepsASourceThatChangedAfterItsCopy) {
  struct Case {
    const char* what;
    std::function<void(FakeFileSystem&)> change;
    std::string contents;
  };
  // AddFile changes the file that is there, WriteWholeFile puts another in its place. A move has
  // to notice both.
  const Case cases[] = {
      {"written in place", [](FakeFileSystem& files) { files.AddFile(kLogo, "new logo"); },
       "new logo"},
      {"replaced", [](FakeFileSystem& files) { ASSERT_TRUE(files.WriteWholeFile(kLogo, "x")); },
       "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs = FakeFileSystem();
    desktop = ScriptedDesktop();
    state = WindowState();
    originals.clear();
    SetUp();
    // The sync comes after the last copy and before the first delete, so this is the moment when a
    // change can slip in between. The hook is set after fs is replaced, which would drop it.
    fs.beforeSync = [&](const std::string&) { c.change(fs); };
    desktop.confirmAnswers = {true};
    EXPECT_EQ(Run(Action::kMove, Scope::kPageAndFiles), ActionOutcome::kDone);
    EXPECT_EQ(fs.Contents(kLogo), c.contents);
    // The copy keeps the bytes it was made from; the change lives in the source alone, so both
    // versions survive.
    EXPECT_EQ(fs.Contents("D:\\Out\\logo.gif"), "logo bytes");
    EXPECT_FALSE(fs.Has("C:\\Site\\pics\\b.gif"));  // unchanged: moved
    // One changed file holds back its own entry and no other: b.gif is still deleted and marked.
    EXPECT_THAT(state.fileList, ElementsAre(kLogo, "*C:\\Site\\pics\\b.gif"));
    EXPECT_THAT(desktop.log.back(),
                ::testing::HasSubstr(ShownPath(kLogo) + " — копия сделана, но файл с тех пор "_w +
                                     "изменился, оставлен"_w));
  }
}

TEST_F(RunActionTest, RepeatingMarksNothingNew) {
  Run(Action::kCopy, Scope::kPageAndFiles);
  // Kept from the first run, when the entries are already marked; a second "*" before a name would
  // show up as a difference.
  const WindowState after = state;
  desktop.log.clear();
  Run(Action::kCopy, Scope::kPageAndFiles);
  EXPECT_EQ(state.fileList, after.fileList);
  EXPECT_EQ(state.pagePath, after.pagePath);
  // The second run handled nothing, and says so; the marked entries are not tried again.
  EXPECT_EQ(desktop.log.back(), kDone + "\n" + "Обработано: 0, не обработано: 3.\n"_w + "*" +
                                    ShownPath(kLogo) + " — уже обработан (\"*\")\n"_w + "*" +
                                    ShownPath(kPicsB) + " — уже обработан (\"*\")\n"_w + "*" +
                                    ShownPath(kIndex) + " — уже обработан (\"*\")"_w);
  EXPECT_EQ(fs.calls.size(), 4u);  // the first run's three copies and its read of the page
}

TEST_F(RunActionTest, TwoEntriesWithOneFileNameNeverReplaceEachOther) {
  fs.AddFile("C:\\Site\\b.gif", "the other b");
  // SetUp recorded the files before this one was added, so it is entered by hand to be looked for
  // at the end.
  originals.emplace_back("C:\\Site\\b.gif", "the other b");
  // Lowered, this name gives D:\Out\b.gif, the same as pics\b.gif before it in the list.
  state.fileList.push_back("C:\\Site\\B.GIF");
  state.fileInfo.push_back("0.011   -> [3]");
  desktop.confirmAnswers = {true};
  Run(Action::kMove, Scope::kFilesOnly);
  // The first entry in the list gets the name. The later one keeps its source and stays unmarked,
  // so it can be copied to another folder afterwards.
  EXPECT_THAT(state.fileList,
              ElementsAre("*C:\\Site\\Logo.GIF", "*C:\\Site\\pics\\b.gif", "C:\\Site\\B.GIF"));
  EXPECT_EQ(fs.Contents("D:\\Out\\b.gif"), "b bytes");
  EXPECT_EQ(fs.Contents("C:\\Site\\b.gif"), "the other b");
  EXPECT_EQ(ReasonWord(result.entries[2]), "name-taken");
  ExpectNothingLost();
}

// An entry that already lies in the chosen folder is the only copy of its file: another entry of
// the same name must not replace it.
TEST_F(RunActionTest, AFileInTheChosenFolderIsNotReplacedByAnotherEntry) {
  for (const Action action : {Action::kCopy, Action::kMove}) {
    // originals is not cleared here: the second pass adds the same files with the same bytes, so
    // the older records still hold.
    fs = FakeFileSystem{};
    SetUp();
    fs.AddFile("D:\\Out\\Logo.gif", "the logo that lives in Out");
    originals.emplace_back("D:\\Out\\Logo.gif", "the logo that lives in Out");
    // The copy of the first entry would be D:\Out\logo.gif, which is the second entry's own file
    // when letter case does not count.
    state.fileList = {"C:\\Site\\Logo.GIF", "D:\\Out\\Logo.gif"};
    state.fileInfo = {"a", "b"};
    desktop.confirmAnswers = {true};
    desktop.chooseAnswers = {0};  // a move takes D:\Out\Logo.gif along, though it lies outside
    EXPECT_EQ(Run(action, Scope::kFilesOnly), ActionOutcome::kDone);
    EXPECT_EQ(ReasonWord(result.entries[0]), "in-the-way");
    // Neither entry is marked: the first is blocked, and the second would be copied onto itself.
    EXPECT_THAT(state.fileList, ElementsAre("C:\\Site\\Logo.GIF", "D:\\Out\\Logo.gif"))
        << static_cast<int>(action);
    EXPECT_EQ(fs.Contents("D:\\Out\\Logo.gif"), "the logo that lives in Out")
        << static_cast<int>(action);
    ExpectNothingLost();
  }
}

// A page that links to itself is in its own file list: copying it twice from the one source is
// no clash, and both entries are marked.
TEST_F(RunActionTest, APageListedAmongItsFilesIsHandledTwice) {
  state.fileList = {"C:\\Site\\Index.htm"};
  state.fileInfo = {"0.006   -> [3]"};
  // Both entries lead to D:\Out\index.htm. Unlike two files that share a name, they have one
  // source, so the second copy cannot replace anything else.
  EXPECT_EQ(Run(Action::kCopy, Scope::kPageAndFiles), ActionOutcome::kDone);
  EXPECT_THAT(state.fileList, ElementsAre("*C:\\Site\\Index.htm"));
  EXPECT_EQ(state.pagePath, "*C:\\Site\\Index.htm");
  EXPECT_EQ(fs.Contents("D:\\Out\\index.htm"), "<page>");
}

TEST_F(RunActionTest, FailuresLeaveEntriesUnmarkedAndLoseNothing) {
  // Each case changes the disk of SetUp before a run over the two files and tells what becomes of
  // Logo.GIF; b.gif shows whether the failure stayed with one entry.
  struct Case {
    const char* what;
    Action action;
    std::function<void(FakeFileSystem&)> arrange;
    std::vector<std::string> marks;  // the file list afterwards
    std::string destinationLogo;     // what d:\out\logo.gif holds afterwards, "" for no file
    std::string reason;              // of Logo.GIF in the result message, "" when handled
    std::string_view word;           // of Logo.GIF for scripts
  };
  const std::string logo = "C:\\Site\\Logo.GIF", b = "C:\\Site\\pics\\b.gif";
  // In most cases just the logo fails and b.gif is marked. With a read-only or a missing
  // destination folder both fail. When a move cannot delete its source, the copy stays in D:\Out
  // and the entry is left unmarked, so the logo exists twice.
  const Case cases[] = {
      {"source gone",
       Action::kCopy,
       [&](FakeFileSystem& f) { f.Remove(logo); },
       {logo, "*" + b},
       "",
       "нет такого файла или папки"_w,
       "missing"},
      {"destination read-only",
       Action::kCopy,
       [](FakeFileSystem& f) { f.AddFile("D:\\Out\\logo.gif", "old", true); },
       {logo, "*" + b},
       "old",
       "в папке назначения файл только для чтения"_w,
       "read-only"},
      {"destination is a directory",
       Action::kMove,
       [](FakeFileSystem& f) { f.AddDirectory("D:\\Out\\logo.gif"); },
       {logo, "*" + b},
       "",
       "это не файл"_w,
       "not-a-file"},
      {"destination unwritable",
       Action::kMove,
       [](FakeFileSystem& f) {
         f.AddFile("D:\\Out\\logo.gif", "old");
         // The old file can be read but not written; it must still be there afterwards.
         f.unwritable.insert("D:\\Out\\logo.gif");
       },
       {logo, "*" + b},
       "old",
       "нет доступа"_w,
       "no-permission"},
      {"write fails half way",
       Action::kMove,
       [](FakeFileSystem& f) {
         f.AddFile("D:\\Out\\logo.gif", "old");
         // The limit counts for each file by itself: "logo bytes" has 10 bytes and breaks off, "b
         // bytes" has 7 and fits. The old file in the destination survives the broken copy.
         f.failAfterBytes = 8;
       },
       {logo, "*" + b},
       "old",
       "нет места на диске"_w,
       "no-space"},
      {"destination directory read-only",
       Action::kMove,
       [](FakeFileSystem& f) { f.readOnlyDirs.insert("D:\\Out"); },
       {logo, b},
       "",
       "нет доступа"_w,
       "no-permission"},
      {"destination directory missing",
       Action::kCopy,
       [](FakeFileSystem&) {},
       {logo, b},
       "",
       "нет такого файла или папки"_w,
       "missing"},
      {"read-only source in a move",
       Action::kMove,
       [&](FakeFileSystem& f) { f.AddFile(logo, "logo bytes", true); },
       {logo, "*" + b},
       "logo bytes",
       "копия сделана, но файл не удалён: файл только для чтения"_w,
       "read-only"},
      {"delete fails in a move",
       Action::kMove,
       [&](FakeFileSystem& f) { f.undeletable.insert(logo); },
       {logo, "*" + b},
       "logo bytes",
       "копия сделана, но файл не удалён: нет доступа"_w,
       "no-permission"},
      {"existing destination replaced whole",
       Action::kCopy,
       [](FakeFileSystem& f) { f.AddFile("D:\\Out\\logo.gif", "an older and longer logo"); },
       {"*" + logo, "*" + b},
       "logo bytes",
       "",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs = FakeFileSystem{};
    SetUp();
    // Cleared after SetUp and filled again after the case has changed the disk; otherwise the logo
    // that "source gone" removes would be reported as lost by the run.
    originals.clear();
    c.arrange(fs);
    for (const auto& path : fs.AllFiles()) {
      if (path.rfind("C:\\Site\\", 0) == 0) {  // files already in D:\Out may be replaced
        originals.emplace_back(path, fs.Contents(path));
      }
    }
    // A copy asks nothing and leaves this answer unused; the next round replaces it.
    desktop.confirmAnswers = {true};
    const std::string dir =
        std::string(c.what) == "destination directory missing" ? "E:\\None\\x.htm" : "D:\\Out\\x";
    // Failed entries do not change the outcome, which stays kDone in all of these cases; what went
    // wrong is in the entries.
    EXPECT_EQ(Run(c.action, Scope::kFilesOnly, dir), ActionOutcome::kDone);
    EXPECT_EQ(state.fileList, c.marks);
    // Has is asked first, so that a missing file compares as empty text.
    EXPECT_EQ(fs.Has("D:\\Out\\logo.gif") ? fs.Contents("D:\\Out\\logo.gif") : "",
              c.destinationLogo);
    ASSERT_EQ(result.entries.size(), 2u);
    const EntryOutcome& logoOutcome = result.entries[0];
    EXPECT_EQ(ReasonText(logoOutcome), c.reason);
    EXPECT_EQ(ReasonWord(logoOutcome), c.word);
    // The copy that was made is named, whether or not the move then removed its source.
    EXPECT_EQ(logoOutcome.destination.has_value(),
              !c.destinationLogo.empty() && c.destinationLogo != "old");
    // Two entries in each case: "source gone" gives 1 and 1, a missing folder 0 and 2.
    const std::size_t handled = result.HandledCount();
    const std::string summary = "Обработано: "_w + std::to_string(handled) + ", не обработано: "_w +
                                std::to_string(2 - handled) + ".";
    // No reason for the logo means that both entries were handled, and then the message has no
    // counts.
    if (c.reason.empty()) {
      EXPECT_EQ(desktop.log.back(), kDone);
    } else {
      // Compares the beginning alone: where b.gif failed too, a line about it follows.
      EXPECT_EQ(desktop.log.back().rfind(
                    kDone + "\n" + summary + "\n" + ShownPath(kLogo) + " — "_w + c.reason, 0),
                0u)
          << desktop.log.back();
    }
    ExpectNothingLost();
  }
}

}  // namespace
}  // namespace tarvolin::testing
