// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands without a toolkit: the controller over the in-memory file system, the
// scripted desktop and a scripted view.
#include "controller/window_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/progress_rate.h"
#include "controller/progress_text.h"
#include "controller/progress_throttle.h"
#include "platform/code_page.h"
#include "platform/host_path.h"
#include "tests/controller/scripted_view.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/fake_folder_lister.h"
#include "tests/fakes/scripted_desktop.h"
#include "util/text.h"

namespace tarvolin::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kMainDir = "\\prog\\";
const std::string kPage = "\\site\\index.htm";
const std::string kLoaded = "message " + "Загрузка страницы завершилась"_w;
const std::string kDone = "message " + "Готово !"_w;

// A Windows-1251 page naming three files; next.html is found by both .HTM and .HTML.
std::string SitePage() {
  return "<html><head><meta content=\"text/html; charset=windows-1251\"></head>\r\n"
         "<body><h1>Заголовок страницы</h1>\r\n"_w
         "<img src=\"logo.gif\"> <a href=\"next.html\">Дальше</a>\r\n"_w
         "<img src=\"photo.jpg\">\r\n"
         "</body></html>\r\n";
}

// The text with each '/' of its paths turned into the separator the host shows.
std::string ShownSlashes(std::string text) {
  const char separator = ShownPath("\\").front();
  std::replace(text.begin(), text.end(), '/', separator);
  return text;
}

// The entries of the log that start with one of the given words.
std::vector<std::string> Only(const std::vector<std::string>& log,
                              std::initializer_list<std::string_view> words) {
  std::vector<std::string> kept;
  std::copy_if(log.begin(), log.end(), std::back_inserter(kept), [&](const std::string& entry) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return entry.starts_with(word); });
  });
  return kept;
}

class WindowControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs.AddDirectory(kMainDir);
    fs.AddFile(kPage, SitePage());
    fs.AddFile("\\site\\logo.gif", std::string(1500, 'g'));
    fs.AddFile("\\site\\next.html", "<html></html>");
    fs.AddFile("\\site\\photo.jpg", "jpg");
    view.log = &desktop.log;
  }

  // Whatever a test does, the controller never vouches for contents the view was not shown.
  void TearDown() override { EXPECT_EQ(view.falseVouches, 0); }

  // The window as it starts: its state restored from the state files.
  WindowController& Start() {
    controller = std::make_unique<WindowController>(view, fs, desktop, kMainDir);
    view.sameContents = [this] { return controller->ShowsSameContents(); };
    controller->FormCreate();
    return *controller;
  }

  // The fixture page opened with F4; the log is emptied.
  void LoadSitePage() {
    desktop.openAnswers.push_back(kPage);
    controller->OpenPage();
    desktop.log.clear();
  }

  // The window as it starts, with the folders of the file system for the folder check and the
  // drops of several pages.
  WindowController& StartWithFolders() {
    Start().SetFolders(folders);
    return *controller;
  }

  // Three pages in \set\: index.html and about.htm share style.css and both.gif, and
  // sub\page.htm, outside the set of the two, uses logo.gif as index.html does.
  void AddPageSet() {
    fs.AddFile("\\set\\index.html",
               "<link href=\"style.css\">\n<img src=\"logo.gif\">\n<img src=\"both.gif\">\n");
    fs.AddFile("\\set\\about.htm", "<link href=\"style.css\">\n<img src=\"both.gif\">\n");
    fs.AddFile("\\set\\sub\\page.htm", "<img src=\"..\\logo.gif\">\n");
    fs.AddFile("\\set\\notes.txt", "<img src=\"both.gif\">\n");
    for (const char* file : {"\\set\\style.css", "\\set\\logo.gif", "\\set\\both.gif"}) {
      fs.AddFile(file, "x");
    }
    fs.AddDirectory("\\out");
  }

  FakeFileSystem fs;
  FakeFolderLister folders{fs};
  ScriptedDesktop desktop;
  ScriptedView view;
  std::unique_ptr<WindowController> controller;
};

TEST_F(WindowControllerTest, StartShowsTheRestoredStateOnThePageTextAndTakesDrops) {
  WindowController& window = Start();
  EXPECT_THAT(desktop.log, ElementsAre("show 1  0", "drops on"));
  EXPECT_EQ(window.CurrentTab(), Tab::kPageText);
  EXPECT_FALSE(window.State().extensions.Empty());
  EXPECT_FALSE(window.Busy());
}

TEST_F(WindowControllerTest, AStartThatCouldNotReadItsStateTakesNoDrops) {
  fs.AddFile(kMainDir + "~LFiles1.~~~", "1.500   -> [2]\r\n");
  fs.unreadable.insert(kMainDir + "~LFiles1.~~~");
  Start();
  ASSERT_EQ(desktop.log.size(), 4u);
  EXPECT_EQ(desktop.log[0], "show 1  0");  // the state is shown before the box
  EXPECT_TRUE(desktop.log[1].starts_with("exception ")) << desktop.log[1];
  EXPECT_EQ(desktop.log[3], "drops off");
  EXPECT_EQ(view.acceptsDrops, false);
}

// The page is read beside the window under the wait cursor, with the selection cleared; the state
// is shown before the message says that the load is over.
TEST_F(WindowControllerTest, OpenLoadsTheChosenPageBesideTheWindow) {
  WindowController& window = Start();
  window.ShowTab(Tab::kFiles);
  view.selected = 1;
  desktop.log.clear();
  desktop.openAnswers.push_back(kPage);
  window.OpenPage();

  EXPECT_THAT(desktop.log,
              ElementsAre("show 1  0", "open ", "clear selection", "wait on", "beside", "wait off",
                          "beep 0", "show 1 " + kPage + " 3", kLoaded, "show 1 " + kPage + " 3"));
  EXPECT_EQ(window.CurrentTab(), Tab::kPageText);
  EXPECT_THAT(window.State().fileList,
              ElementsAre("\\site\\logo.gif", "\\site\\next.html", "\\site\\photo.jpg"));
  EXPECT_EQ(window.State().charset, Charset::kWindows);
  EXPECT_TRUE(window.State().RecodeEnabled);
  EXPECT_FALSE(view.selected);
  EXPECT_FALSE(window.Busy());
}

// The view may leave its texts and lists as they are only where nothing changed them: behind the
// open dialog of a command that has changed nothing yet, and behind the message of a load that
// found the page as it was.
TEST_F(WindowControllerTest, TheViewIsToldWhenItsContentsAreAsShown) {
  const std::string changedPage = "<img src=\"logo.gif\">\r\n";
  const struct {
    const char* name;
    std::function<void(WindowController&)> before;  // after the first load, before F4 again
    std::vector<bool> vouches;  // the dialog's Show, the message's, the command's last
  } cases[] = {
      {"the same page again", [](WindowController&) {}, {true, true, false}},
      {"the page changed on the disk",
       [&](WindowController&) { fs.AddFile(kPage, changedPage); },
       {true, false, false}},
      {"the state taken to change it",
       [](WindowController& window) { window.State().fileList.pop_back(); },
       {false, false, false}},
      {"an entry removed",
       [&](WindowController& window) {
         view.selected = 0;
         window.RemoveSelectedEntry();
       },
       {true, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs.AddFile(kPage, SitePage());
    WindowController& window = Start();
    LoadSitePage();
    c.before(window);
    view.vouches.clear();
    desktop.openAnswers.push_back(kPage);
    window.OpenPage();
    EXPECT_EQ(view.vouches, c.vouches);
    EXPECT_EQ(view.falseVouches, 0);
  }
}

// A question before the command changes anything leaves the contents as shown; once it changes
// them (the marks of a copy), nothing more is vouched for in that command.
TEST_F(WindowControllerTest, CommandsThatChangeTheContentsVouchForNothingAfter) {
  fs.AddDirectory("\\out");
  WindowController& window = Start();
  LoadSitePage();
  const auto vouchesOf = [&](const std::function<void()>& command) {
    view.vouches.clear();
    command();
    return view.vouches;
  };
  EXPECT_THAT(vouchesOf([&] { window.ShowAbout(); }), ElementsAre(true, false));
  desktop.saveAnswers.push_back("\\out\\index.htm");
  EXPECT_THAT(vouchesOf([&] { window.ActOn(Scope::kPageAndFiles); }),
              ElementsAre(true, false, false));
  EXPECT_THAT(vouchesOf([&] { window.ShowState(); }), ElementsAre(false));
}

TEST_F(WindowControllerTest, TheOpenDialogIsPresetWithAnExistingPageOnly) {
  const struct {
    const char* name;
    std::string pagePath;
    bool pageExists;
    std::string preset;
  } cases[] = {
      {"no page", "", true, ""},
      {"existing page", kPage, true, kPage},
      {"page gone", kPage, false, ""},
      {"page handled", "*" + kPage, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (!c.pageExists) {
      fs.Remove(kPage);
    }
    WindowController& window = Start();
    window.State().pagePath = c.pagePath;
    desktop.log.clear();
    window.OpenPage();  // cancelled: nothing scripted
    EXPECT_THAT(Only(desktop.log, {"open", "message", "exception"}),
                ElementsAre("open " + c.preset));
    EXPECT_EQ(window.State().pagePath, c.pagePath);
  }
}

TEST_F(WindowControllerTest, RefreshReloadsAnUnhandledPageOnly) {
  WindowController& window = Start();
  LoadSitePage();
  fs.AddFile(kPage, "<img src=\"other.gif\">\r\n");
  window.ShowTab(Tab::kFiles);
  window.RefreshPage();
  EXPECT_THAT(window.State().fileList, ElementsAre("\\site\\other.gif"));
  EXPECT_EQ(window.CurrentTab(), Tab::kPageText);

  // After an action the page path carries its mark and names no file.
  window.State().pagePath = "*" + kPage;
  window.ShowTab(Tab::kFiles);
  desktop.log.clear();
  fs.calls.clear();
  window.RefreshPage();
  EXPECT_EQ(window.CurrentTab(), Tab::kPageText);
  EXPECT_THAT(Only(desktop.log, {"message", "exception", "error", "beside", "wait"}), IsEmpty());
  // Nothing is written or removed; at most the loader looks why the path names no file.
  for (const std::string& call : fs.calls) {
    EXPECT_TRUE(call.starts_with("read ")) << call;
  }
  EXPECT_THAT(window.State().fileList, ElementsAre("\\site\\other.gif"));
}

// A reload that reaches the page but cannot read it empties the lists and keeps the text, and
// says why once.
TEST_F(WindowControllerTest, AReloadThatCannotReadThePageKeepsItsText) {
  WindowController& window = Start();
  LoadSitePage();
  const std::vector<std::string> text = window.State().pageText.Lines();
  fs.unreadable.insert(kPage);
  window.RefreshPage();
  const auto told = Only(desktop.log, {"message", "exception", "error"});
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told.front().starts_with("exception Cannot open file")) << told.front();
  EXPECT_THAT(window.State().fileList, IsEmpty());
  EXPECT_EQ(window.State().pageText.Lines(), text);
  EXPECT_EQ(window.State().pagePath, kPage);
}

TEST_F(WindowControllerTest, TheCommandsTakeTheUsersEditsFirst) {
  fs.AddFile(kPage, "<img src=\"Logo.GIF\"> <img src=\"photo.jpg\">\r\n");
  fs.AddFile("\\site\\Logo.GIF", "gif");
  fs.AddDirectory("\\out");
  WindowController& window = Start();
  view.edits.extensions = TextLines{"gif"};
  view.edits.lowerCaseNames = false;
  LoadSitePage();
  EXPECT_THAT(window.State().fileList, ElementsAre("\\site\\Logo.GIF"));
  desktop.saveAnswers.push_back("\\out\\index.htm");
  window.ActOn(Scope::kPageAndFiles);
  // The name keeps its letter case; the folder is the one chosen.
  EXPECT_TRUE(fs.Has("\\out\\Logo.GIF"));
  EXPECT_THAT(window.State().extensions.Lines(), ElementsAre("gif"));
  EXPECT_FALSE(window.State().lowerCaseNames);
}

// An action shows the file list, runs its file work under the progress display, and marks what
// it handled once the work is over.
TEST_F(WindowControllerTest, CopyRunsUnderTheProgressDisplayAndMarksWhatWasCopied) {
  fs.AddDirectory("\\out");
  WindowController& window = Start();
  LoadSitePage();
  desktop.saveAnswers.push_back("\\out\\index.htm");
  window.ActOn(Scope::kPageAndFiles);

  EXPECT_THAT(Only(desktop.log, {"save", "progress", "message", "beside"}),
              ElementsAre("save " + kPage, "progress 0", kDone));
  for (const char* copied : {"\\out\\index.htm", "\\out\\logo.gif", "\\out\\photo.jpg"}) {
    EXPECT_TRUE(fs.Has(copied)) << copied;
  }
  EXPECT_EQ(window.State().pagePath, "*" + kPage);
  EXPECT_THAT(window.State().fileList,
              ElementsAre("*\\site\\logo.gif", "*\\site\\next.html", "*\\site\\photo.jpg"));
  EXPECT_EQ(window.CurrentTab(), Tab::kFiles);
  ASSERT_FALSE(view.reported.empty());
  EXPECT_EQ(view.reported.back().filesDone, 4u);
  EXPECT_TRUE(view.reported.back().current.empty());
}

// The end of an action: a notification only when the user works in another window, the trash
// told of a delete into it, and every entry left in the details when the message names the first
// few only.
TEST_F(WindowControllerTest, TheEndOfAnActionIsToldWhereTheUserLooks) {
  const struct {
    const char* name;
    Action action;
    bool trash;
    bool active;
    std::size_t missing;  // files of the list that are not there
    std::vector<std::string> notified;
    std::string messageEnd;
    std::size_t detailLines;
  } cases[] = {
      {"copy, active", Action::kCopy, false, true, 0, {}, "Готово !"_w, 0},
      {"copy, inactive",
       Action::kCopy,
       false,
       false,
       0,
       {"notify " + "Копирование: готово, обработано 4 из 4"_w},
       "Готово !"_w,
       0},
      {"copy with five missing",
       Action::kCopy,
       false,
       true,
       5,
       {},
       "нет такого файла или папки"_w,
       0},
      {"copy with seven missing", Action::kCopy, false, true, 7, {}, "… и ещё 2"_w, 7},
      {"delete into the trash",
       Action::kDelete,
       true,
       false,
       0,
       {"notify " + "Удаление в корзину: готово, обработано 2 из 3"_w},
       "\n"_w + "Файлы перемещены в корзину."_w,
       0},
      {"delete", Action::kDelete, false, true, 0, {}, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fs.AddDirectory("\\out");
    WindowController& window = Start();
    LoadSitePage();
    for (std::size_t i = 0; i < c.missing; ++i) {
      window.State().fileList.push_back("\\site\\gone" + std::to_string(i) + ".gif");
      window.State().fileInfo.push_back("0   -> [1]");
    }
    window.ChangeAction(c.action);
    view.edits.useTrash = c.trash;
    view.active = c.active;
    desktop.saveAnswers.push_back("\\out\\index.htm");
    desktop.confirmAnswers = {true, true};
    desktop.chooseAnswers = {0};  // next.html, a page of its own, is kept
    desktop.log.clear();
    window.ActOn(c.action == Action::kDelete ? Scope::kFilesOnly : Scope::kPageAndFiles);

    EXPECT_EQ(Only(desktop.log, {"notify"}), c.notified);
    const auto messages = Only(desktop.log, {"message"});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].ends_with(c.messageEnd)) << messages[0];
    EXPECT_EQ(messages[0].find("корзину"_w) != std::string::npos, c.trash);
    const auto details = Only(desktop.log, {"details"});
    if (c.detailLines == 0) {
      EXPECT_THAT(details, IsEmpty());
    } else {
      ASSERT_EQ(details.size(), 1u);
      EXPECT_EQ(static_cast<std::size_t>(std::count(details[0].begin(), details[0].end(), '\n')),
                c.detailLines);
      EXPECT_NE(details[0].find(ShownPath("\\site\\gone6.gif")), std::string::npos);
    }
    // The notification comes before the box, which waits for the user.
    if (!c.notified.empty()) {
      const auto notify = std::find(desktop.log.begin(), desktop.log.end(), c.notified[0]);
      const auto box = std::find(desktop.log.begin(), desktop.log.end(), messages[0]);
      EXPECT_LT(notify, box);
    }
  }
}

// "Отмена" stops the work after the file in hand; what was done keeps its mark.
TEST_F(WindowControllerTest, AStopAskedDuringTheWorkEndsItAfterTheFileInHand) {
  fs.AddDirectory("\\out");
  WindowController& window = Start();
  LoadSitePage();
  desktop.saveAnswers.push_back("\\out\\index.htm");
  view.stopAfterReports = 1;
  window.ActOn(Scope::kFilesOnly);
  const auto copied =
      std::count_if(window.State().fileList.begin(), window.State().fileList.end(),
                    [](const std::string& entry) { return entry.starts_with("*"); });
  EXPECT_LT(copied, 3);
  EXPECT_EQ(fs.Has("\\out\\photo.jpg"), false);
  EXPECT_TRUE(Only(desktop.log, {"message"}).back().starts_with(kDone));
}

// While the work runs beside the window, no command starts and no option changes.
TEST_F(WindowControllerTest, NothingStartsWhileWorkRunsBesideTheWindow) {
  fs.AddDirectory("\\out");
  WindowController& window = Start();
  LoadSitePage();
  desktop.saveAnswers.push_back("\\out\\index.htm");
  bool busy = false;
  view.duringWork = [&] {
    busy = window.Busy();
    window.ClearAll();
    window.RefreshPage();
    window.SetOption(&WindowState::useTrash, !window.State().useTrash);
  };
  const bool trash = window.State().useTrash;
  window.ActOn(Scope::kFilesOnly);
  EXPECT_TRUE(busy);
  EXPECT_FALSE(window.Busy());
  EXPECT_EQ(window.State().pagePath, kPage);
  EXPECT_EQ(window.State().useTrash, trash);
  EXPECT_THAT(Only(desktop.log, {"beside"}), IsEmpty());

  window.SetOption(&WindowState::useTrash, !trash);
  EXPECT_EQ(window.State().useTrash, !trash);
}

TEST_F(WindowControllerTest, ADeleteAsksTwice) {
  const struct {
    const char* name;
    std::deque<bool> answers;
    bool deleted;
    std::size_t questions;
  } cases[] = {
      {"OK, OK", {true, true}, true, 2},
      {"OK, Cancel", {true, false}, false, 2},
      {"Cancel", {false}, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    WindowController& window = Start();
    LoadSitePage();
    window.ChangeAction(Action::kDelete);
    desktop.log.clear();
    fs.calls.clear();
    desktop.confirmAnswers = c.answers;
    // The page links to next.html, a page of its own: once confirmed, it is kept by the default.
    desktop.chooseAnswers = {0};
    window.ActOn(Scope::kPageAndFiles);

    EXPECT_EQ(Only(desktop.log, {"confirm"}).size(), c.questions);
    EXPECT_EQ(fs.Has(kPage), !c.deleted);
    EXPECT_EQ(fs.Has("\\site\\logo.gif"), !c.deleted);
    EXPECT_EQ(window.State().pagePath, (c.deleted ? "*" : "") + kPage);
    if (!c.deleted) {
      EXPECT_THAT(fs.calls, IsEmpty());
      EXPECT_THAT(Only(desktop.log, {"progress"}), IsEmpty());
    } else {
      EXPECT_EQ(Only(desktop.log, {"choose " + "Эти файлы — отдельные страницы"_w}).size(), 1u);
      EXPECT_TRUE(fs.Has("\\site\\next.html"));
    }
  }
}

TEST_F(WindowControllerTest, ClearAllKeepsTheExtensionsTheOptionsAndThePagesFolder) {
  WindowController& window = Start();
  LoadSitePage();
  window.ChangeAction(Action::kDelete);
  const std::vector<std::string> extensions = window.State().extensions.Lines();
  view.edits.lowerCaseNames = false;
  window.ClearAll();

  const WindowState& state = window.State();
  EXPECT_TRUE(state.pageText.Empty());
  EXPECT_TRUE(state.links.Empty());
  EXPECT_TRUE(state.pageLinks.Empty());
  EXPECT_THAT(state.fileList, IsEmpty());
  EXPECT_THAT(state.fileInfo, IsEmpty());
  EXPECT_EQ(state.pagePath, "");
  EXPECT_EQ(state.action, Action::kCopy);
  EXPECT_EQ(state.charset, Charset::kNone);
  EXPECT_EQ(state.extensions.Lines(), extensions);
  EXPECT_FALSE(state.lowerCaseNames);
  EXPECT_EQ(state.PageDir, "\\site\\");
  EXPECT_EQ(view.shown.pagePath, "");

  desktop.log.clear();
  window.ActOn(Scope::kPageAndFiles);
  EXPECT_THAT(Only(desktop.log, {"confirm", "save", "message", "progress"}), IsEmpty());
}

// The mark of a handled entry and the spaces around it are not part of the name opened.
TEST_F(WindowControllerTest, OpenSelectedFileStartsTheEntryWithoutItsMark) {
  const struct {
    const char* name;
    std::optional<std::size_t> selected;
    std::string entry;
    std::vector<std::string> asked;
  } cases[] = {
      {"marked", 1, " *\\site\\logo.gif ", {"start \\site\\logo.gif"}},
      {"unmarked", 1, "\\site\\photo.jpg", {"start \\site\\photo.jpg"}},
      {"missing",
       1,
       "*\\site\\gone.gif",
       {"information " + "Такой файл = \""_w + ShownPath("\\site\\gone.gif") +
        "\" не найден !"_w}},  // the path in the host's form
      {"nothing selected", std::nullopt, "\\site\\photo.jpg", {}},
      {"past the list", 2, "\\site\\photo.jpg", {}},
      {"only spaces", 1, "   ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    WindowController& window = Start();
    window.State().fileList = {kPage, c.entry};
    window.State().fileInfo = {"0.001   -> [1]", "1.500   -> [2]"};
    view.selected = c.selected;
    desktop.log.clear();
    window.OpenSelectedFile();
    // The state is shown before the file starts or the box comes up, and at the end.
    EXPECT_EQ(Only(desktop.log, {"show"}).size(), c.asked.size() + 1);
    EXPECT_EQ(Only(desktop.log, {"start", "information", "error"}), c.asked);
  }
}

// "Показать в папке" hands the entry's file without its mark to the file manager.
TEST_F(WindowControllerTest, ShowInFolderHandsTheSelectedFileToTheFileManager) {
  const struct {
    const char* name;
    std::optional<std::size_t> selected;
    std::string entry;
    std::vector<std::string> asked;
  } cases[] = {
      {"marked", 1, " *\\site\\logo.gif ", {"show in folder \\site\\logo.gif"}},
      {"missing",
       1,
       "\\site\\gone.gif",
       {"information " + "Такой файл = \""_w + ShownPath("\\site\\gone.gif") + "\" не найден !"_w}},
      {"nothing selected", std::nullopt, "\\site\\photo.jpg", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    WindowController& window = Start();
    window.State().fileList = {kPage, c.entry};
    view.selected = c.selected;
    desktop.log.clear();
    window.ShowSelectedInFolder();
    EXPECT_EQ(Only(desktop.log, {"show in folder", "start", "information"}), c.asked);
  }
}

// What a drag of an entry or its menu acts on: the existing file, without the mark.
TEST_F(WindowControllerTest, EntryFileIsTheExistingFileWithoutItsMark) {
  WindowController& window = Start();
  window.State().fileList = {" *\\site\\logo.gif", "\\site\\photo.jpg", "\\site\\gone.gif", "  "};
  EXPECT_EQ(window.EntryFile(0), "\\site\\logo.gif");
  EXPECT_EQ(window.EntryFile(1), "\\site\\photo.jpg");
  EXPECT_EQ(window.EntryFile(2), std::nullopt);
  EXPECT_EQ(window.EntryFile(3), std::nullopt);
  EXPECT_EQ(window.EntryFile(4), std::nullopt);
}

// A file named on the command line is loaded as the open dialog's choice would be, whatever its
// extension, and what keeps it from loading is told.
TEST_F(WindowControllerTest, ANamedPageLoadsAsTheOpenDialogsChoice) {
  const struct {
    const char* name;
    DroppedFile file;
    bool loads;
    std::string told;
  } cases[] = {
      {"page.xhtml", DroppedFile{"\\site\\page.xhtml", ""}, true, kLoaded},
      {"missing page", DroppedFile{"\\site\\missing.htm", ""}, false,
       "exception Cannot open file " + ShownPath("\\site\\missing.htm")},
      {"a folder", DroppedFile{"\\site", ""}, false,
       "exception Cannot open file " + ShownPath("\\site")},
      {"unusable name", DroppedFile{std::nullopt, "The name \"/site/??.htm\" cannot be used"},
       false, "error The name \"/site/??.htm\" cannot be used"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fs.AddFile("\\site\\page.xhtml", SitePage());
    WindowController& window = Start();
    window.ShowTab(Tab::kFiles);
    desktop.log.clear();
    window.OpenNamedPage(c.file);
    EXPECT_EQ(window.CurrentTab(), Tab::kPageText);
    EXPECT_EQ(window.State().fileList.size(), c.loads ? 3u : 0u);
    const auto told = Only(desktop.log, {"message", "error", "exception"});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].starts_with(c.told)) << told[0];
    EXPECT_THAT(Only(desktop.log, {"open"}), IsEmpty());
  }
}

// The lists come from two files and may differ in length: nothing reads past either.
TEST_F(WindowControllerTest, RemoveSelectedEntryKeepsThePairsInStep) {
  WindowController& window = Start();
  window.State().fileList = {"\\a.gif", "\\b.gif", "\\c.gif"};
  window.State().fileInfo = {"1   -> [1]", "2   -> [2]"};
  view.selected = 2;
  window.RemoveSelectedEntry();
  EXPECT_THAT(window.State().fileList, ElementsAre("\\a.gif", "\\b.gif"));
  EXPECT_THAT(window.State().fileInfo, ElementsAre("1   -> [1]", "2   -> [2]"));

  view.selected = 0;
  window.RemoveSelectedEntry();
  EXPECT_THAT(window.State().fileList, ElementsAre("\\b.gif"));
  EXPECT_THAT(window.State().fileInfo, ElementsAre("2   -> [2]"));
  EXPECT_THAT(view.shown.fileList, ElementsAre("\\b.gif"));

  view.selected.reset();
  window.RemoveSelectedEntry();
  EXPECT_EQ(window.State().fileList.size(), 1u);
}

// Only the first dropped file counts, and only an existing page is loaded; a name that cannot be
// a program path is told.
TEST_F(WindowControllerTest, ADroppedFileIsLoadedWhenItIsAnExistingPage) {
  const struct {
    const char* name;
    std::optional<DroppedFile> first;
    bool loads;
    std::string told;
  } cases[] = {
      {"page.HTML", DroppedFile{"\\site\\page.HTML", ""}, true, kLoaded},
      {"spaces around", DroppedFile{" \\site\\index.htm ", ""}, true, kLoaded},
      {"notes.txt", DroppedFile{"\\site\\notes.txt", ""}, false, ""},
      {"missing page", DroppedFile{"\\site\\missing.htm", ""}, false, ""},
      {"unusable name", DroppedFile{std::nullopt, "The name \"/site/??.htm\" cannot be used"},
       false, "error The name \"/site/??.htm\" cannot be used"},
      {"nothing", std::nullopt, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fs.AddFile("\\site\\page.HTML", SitePage());
    fs.AddFile("\\site\\notes.txt", SitePage());
    WindowController& window = Start();
    window.ShowTab(Tab::kFiles);
    desktop.log.clear();
    window.LoadDroppedPage(c.first);
    EXPECT_EQ(window.CurrentTab(), Tab::kPageText);
    EXPECT_EQ(window.State().fileList.size(), c.loads ? 3u : 0u);
    const auto told = Only(desktop.log, {"message", "error", "exception"});
    EXPECT_EQ(told, c.told.empty() ? std::vector<std::string>{} : std::vector{c.told});
    EXPECT_EQ(desktop.log.front(), "wait on");
    EXPECT_FALSE(desktop.waitCursor);
    EXPECT_TRUE(window.State().RecodeEnabled);
  }
}

TEST_F(WindowControllerTest, TheCharsetChoiceRecodesThePageTextAndBack) {
  WindowController& window = Start();
  LoadSitePage();
  const std::vector<std::string> loaded = window.State().pageText.Lines();
  ASSERT_EQ(window.State().charset, Charset::kWindows);

  window.ChangeCharset(Charset::kWindows);  // already chosen: no change
  EXPECT_EQ(window.State().pageText.Lines(), loaded);

  window.ChangeCharset(Charset::kKoi8r);
  std::string koi = loaded[1];
  WinToKoiText(koi);
  EXPECT_EQ(window.State().pageText[1], koi);
  EXPECT_EQ(view.shown.pageText[1], koi);
  EXPECT_EQ(window.State().charset, Charset::kKoi8r);

  window.ChangeCharset(Charset::kWindows);
  EXPECT_EQ(window.State().pageText.Lines(), loaded);

  // While recoding is off, the choice is taken and the text stays.
  window.State().RecodeEnabled = false;
  window.ChangeCharset(Charset::kKoi8r);
  EXPECT_EQ(window.State().charset, Charset::kKoi8r);
  EXPECT_EQ(window.State().pageText.Lines(), loaded);
}

TEST_F(WindowControllerTest, ChoosingTheDeleteBeeps) {
  WindowController& window = Start();
  desktop.log.clear();
  window.ChangeAction(Action::kDelete);
  window.ChangeAction(Action::kDelete);
  window.ChangeAction(Action::kMove);
  EXPECT_EQ(window.State().action, Action::kMove);
  EXPECT_THAT(Only(desktop.log, {"beep"}), ElementsAre("beep 0"));
}

TEST_F(WindowControllerTest, AddWebExtensionsAddsTheMissingOnesOnce) {
  WindowController& window = Start();
  view.edits.extensions = TextLines{"gif", ".Svg"};
  window.AddWebExtensions();
  const std::vector<std::string> expected = {"gif",  ".Svg",  "JS",  "MJS",  "WEBP", "AVIF",
                                             "WOFF", "WOFF2", "TTF", "OTF",  "EOT",  "MP4",
                                             "WEBM", "OGG",   "PDF", "JSON", "XML"};
  EXPECT_EQ(window.State().extensions.Lines(), expected);
  EXPECT_EQ(view.shown.extensions.Lines(), expected);
  window.AddWebExtensions();
  EXPECT_EQ(window.State().extensions.Lines(), expected);
}

TEST_F(WindowControllerTest, TheAboutBoxComesUpOverTheStateShown) {
  WindowController& window = Start();
  desktop.log.clear();
  window.ShowAbout();
  EXPECT_THAT(desktop.log, ElementsAre("show 1  0", "about", "show 1  0"));
}

// The close takes the user's edits and saves them for the next start; the folder of the state
// files is made first.
TEST_F(WindowControllerTest, CloseSavesTheEditsForTheNextStart) {
  WindowController& window = Start();
  LoadSitePage();
  view.edits.extensions = TextLines{"gif", "jpg"};
  view.edits.lowerCaseNames = false;
  window.ChangeCharset(Charset::kKoi8r);
  bool made = false;
  window.SetMainDirMaker([&] {
    made = true;
    return true;
  });
  window.FormCloseQuery();
  EXPECT_TRUE(made);
  EXPECT_EQ(view.acceptsDrops, false);
  const WindowState closed = window.State();

  WindowController& next = Start();
  EXPECT_THAT(next.State().extensions.Lines(), ElementsAre("gif", "jpg"));
  EXPECT_FALSE(next.State().lowerCaseNames);
  EXPECT_EQ(next.State().charset, Charset::kKoi8r);
  EXPECT_EQ(next.State().pageText.Lines(), closed.pageText.Lines());
  EXPECT_EQ(next.State().fileList, closed.fileList);
  EXPECT_EQ(next.State().pagePath, kPage);
}

TEST_F(WindowControllerTest, AFailedSaveIsToldAndTheWindowClosesAllTheSame) {
  WindowController& window = Start();
  fs.readOnlyDirs.insert(kMainDir);
  desktop.log.clear();
  window.FormCloseQuery();
  EXPECT_EQ(Only(desktop.log, {"exception", "error"}).size(), 1u);
  EXPECT_EQ(view.acceptsDrops, false);
}

// "Проверить папку…" checks the page's folder, or another one the user chooses, beside the
// window under its progress display, and shows the report on the page of the check.
TEST_F(WindowControllerTest, TheFolderCheckTakesThePagesFolderOrOneChosen) {
  const std::string question =
      "choose " + ShownSlashes("Проверить папку страницы со всеми её подпапками?\n/site/"_w) +
      " [" + "Папку страницы"_w + "|" + "Другую папку…"_w + "|" + "Отмена"_w + "] 0";
  const struct {
    const char* name;
    bool pageLoaded;
    std::deque<int> choose;
    std::deque<std::optional<std::string>> folder;
    std::vector<std::string> asked;
    std::string checked;  // the folder the report is of; empty: no check
  } cases[] = {
      {"the page's folder", true, {0}, {}, {question}, "\\site\\"},
      {"another folder", true, {1}, {"\\other\\"}, {question, "folder \\site\\"}, "\\other\\"},
      {"the question cancelled", true, {2}, {}, {question}, ""},
      {"no page, a folder chosen", false, {}, {"\\site\\"}, {"folder "}, "\\site\\"},
      {"no page, no folder chosen", false, {}, {std::nullopt}, {"folder "}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    view.duringWork = {};  // it asked the controller of the case before
    fs.AddFile("\\other\\page.htm", "<img src=\"gone.gif\">\r\n");
    WindowController& window = StartWithFolders();
    desktop.log.clear();
    if (c.pageLoaded) {
      LoadSitePage();
    }
    desktop.chooseAnswers = c.choose;
    desktop.folderAnswers = c.folder;
    view.checkReports.clear();
    bool busy = false;
    view.duringWork = [&] { busy = window.Busy(); };
    window.CheckFolder();

    EXPECT_EQ(Only(desktop.log, {"choose", "folder"}), c.asked);
    if (c.checked.empty()) {
      EXPECT_THAT(Only(desktop.log, {"check"}), IsEmpty());
      EXPECT_THAT(view.checkReports, IsEmpty());
      EXPECT_NE(window.CurrentTab(), Tab::kCheck);
      continue;
    }
    EXPECT_THAT(Only(desktop.log, {"check"}), ElementsAre("check progress", "check report"));
    EXPECT_TRUE(busy);
    EXPECT_FALSE(window.Busy());
    EXPECT_EQ(window.CurrentTab(), Tab::kCheck);
    EXPECT_EQ(view.shownTab, Tab::kCheck);
    ASSERT_EQ(view.checkReports.size(), 1u);
    EXPECT_TRUE(view.checkReports[0].starts_with("Папка: "_w + ShownPath(c.checked) + "\n"))
        << view.checkReports[0];
    ASSERT_FALSE(view.reported.empty());
    EXPECT_EQ(view.reported.back().filesDone, view.reported.back().filesTotal);
    // The window's page stays as it was.
    EXPECT_EQ(window.State().pagePath, c.pageLoaded ? kPage : "");
  }
}

// The report names each page with missing files, each of them with its line and the style sheet
// that named it, then the counts; the extension list and the web paths of the window apply.
TEST_F(WindowControllerTest, TheFolderCheckReportsTheMissingFilesOfEveryPage) {
  fs.AddFile("\\site\\sub\\broken.htm",
             "<html>\r\n<link rel=\"stylesheet\" href=\"look.css\">\r\n<img src=\"gone.gif\">\r\n");
  fs.AddFile("\\site\\sub\\look.css", "body {\r\n  background: url(\"paper.png\");\r\n}\r\n");
  const struct {
    const char* name;
    bool webPaths;
    std::optional<TextLines> extensions;
    std::string report;
  } cases[] = {
      {"as loaded", false, std::nullopt,
       "Папка: /site/\n\n/site/sub/broken.htm\n  /site/sub/gone.gif    строка 2\n"
       "страниц: 3, названо файлов: 5, нет: 1 (1 разных файлов), "
       "страниц с отсутствующими файлами: 1\n"_w},
      {"web paths", true, std::nullopt,
       "Папка: /site/\n\n/site/sub/broken.htm\n  /site/sub/gone.gif    строка 2\n"
       "  /site/sub/paper.png    строка 1 в /site/sub/look.css (строка страницы 1)\n"
       "страниц: 3, названо файлов: 6, нет: 2 (2 разных файлов), "
       "страниц с отсутствующими файлами: 1\n"_w},
      {"no GIF in the list", false, TextLines::FromText("JPG\r\nCSS\r\n"),
       "Папка: /site/\n\nВсе файлы страниц на месте.\n"
       "страниц: 3, названо файлов: 2, нет: 0 (0 разных файлов), "
       "страниц с отсутствующими файлами: 0\n"_w},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowController& window = StartWithFolders();
    view.edits.webPaths = c.webPaths;
    view.edits.extensions = c.extensions;
    view.checkReports.clear();
    desktop.folderAnswers = {"\\site\\"};
    window.CheckFolder();
    ASSERT_EQ(view.checkReports.size(), 1u);
    EXPECT_EQ(view.checkReports[0], ShownSlashes(c.report));
  }
}

// "Отмена" ends the check after the pages in hand; the report tells what was checked until then.
TEST_F(WindowControllerTest, AStoppedFolderCheckReportsThePagesItChecked) {
  constexpr std::size_t kPages = 200;
  for (std::size_t i = 0; i < kPages; ++i) {
    fs.AddFile("\\many\\page" + std::to_string(i) + ".htm", "<img src=\"gone.gif\">\r\n");
  }
  WindowController& window = StartWithFolders();
  desktop.folderAnswers = {"\\many\\"};
  view.stopAfterReports = 1;
  window.CheckFolder();

  ASSERT_FALSE(view.reported.empty());
  EXPECT_EQ(view.reported.front().filesTotal, kPages);
  ASSERT_EQ(view.checkReports.size(), 1u);
  const std::string& report = view.checkReports[0];
  EXPECT_TRUE(report.ends_with(", проверка остановлена до конца\n"_w)) << report;
  const std::size_t at = report.find("\nстраниц: "_w);
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(std::stoul(report.substr(at + "\nстраниц: "_w.size())), kPages);
  EXPECT_EQ(window.CurrentTab(), Tab::kCheck);
}

// Without the folders of the file system the window checks nothing, and a drop of several pages
// takes the first file as it always has.
TEST_F(WindowControllerTest, WithoutTheFoldersNoFolderIsCheckedAndADropTakesTheFirstPage) {
  AddPageSet();
  WindowController& window = Start();
  desktop.log.clear();
  window.CheckFolder();
  EXPECT_THAT(Only(desktop.log, {"choose", "folder", "check"}), IsEmpty());
  window.DropFiles({{"\\set\\index.html", ""}, {"\\set\\about.htm", ""}});
  EXPECT_THAT(Only(desktop.log, {"confirm"}), IsEmpty());
  EXPECT_EQ(window.State().pagePath, "\\set\\index.html");
}

// Several pages dropped: one question whether the chosen action is done with all of them, then
// the questions, the progress and the result of an action on one page; the window's own page and
// lists stay.
TEST_F(WindowControllerTest, ADropOfSeveralPagesActsOnAllOfThemWhenTheUserSaysSo) {
  const std::string allQuestion =
      "confirm " + "Перетащено HTML-страниц: 2.\n\nВыполнить действие «"_w;
  const struct {
    const char* name;
    Action action;
    std::deque<bool> confirm;
    std::deque<int> choose;
    std::vector<std::string> asked;  // after the question about all the pages
    std::vector<std::string> gone;   // from \set
    std::vector<std::string> there;  // in \out
    std::string message;             // the result message; empty: none
  } cases[] = {
      {"copy",
       Action::kCopy,
       {true},
       {},
       {"save \\set\\index.html", "progress 0"},
       {},
       {"index.html", "about.htm", "style.css", "logo.gif", "both.gif"},
       kDone},
      {"move keeps the file a page outside the set uses",
       Action::kMove,
       {true, true},
       {0},
       {"confirm", "save \\set\\index.html", "choose", "progress 1"},
       {"index.html", "about.htm", "style.css", "both.gif"},
       {"index.html", "about.htm", "style.css", "both.gif"},
       kDone + ShownSlashes("\nОбработано: 4, не обработано: 1.\n/set/logo.gif — нужен другим "
                            "страницам, оставлен"_w)},
      {"move not confirmed", Action::kMove, {true, false}, {}, {"confirm"}, {}, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    AddPageSet();
    for (const char* file : {"index.html", "about.htm", "style.css", "logo.gif", "both.gif"}) {
      fs.Remove("\\out\\" + std::string(file));
    }
    WindowController& window = StartWithFolders();
    LoadSitePage();
    window.ChangeAction(c.action);
    desktop.log.clear();
    desktop.confirmAnswers = c.confirm;
    desktop.chooseAnswers = c.choose;
    desktop.saveAnswers = {"\\out\\index.html"};
    window.DropFiles(
        {{"\\set\\index.html", ""}, {"\\set\\notes.txt", ""}, {" \\set\\about.htm ", ""}});

    const auto asked = Only(desktop.log, {"confirm", "save", "choose", "progress", "message"});
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked[0].starts_with(allQuestion + ProgressTitle(c.action))) << asked[0];
    std::vector<std::string> after;
    for (std::size_t i = 1; i < asked.size(); ++i) {
      // The word that starts the entry is enough for the questions; their texts are the set's.
      const std::string& entry = asked[i];
      after.push_back(entry.starts_with("confirm") || entry.starts_with("choose")
                          ? entry.substr(0, entry.find(' '))
                          : entry);
    }
    std::vector<std::string> expected = c.asked;
    if (!c.message.empty()) {
      expected.push_back(c.message);
    }
    EXPECT_EQ(after, expected);
    for (const std::string& file : c.gone) {
      EXPECT_FALSE(fs.Has("\\set\\" + file)) << file;
    }
    for (const std::string& file : c.there) {
      EXPECT_TRUE(fs.Has("\\out\\" + file)) << file;
    }
    EXPECT_TRUE(fs.Has("\\set\\logo.gif"));
    EXPECT_EQ(fs.Has("\\out\\logo.gif"), c.action == Action::kCopy && !c.there.empty());
    // The window's page and its entries are those it had, unmarked.
    EXPECT_EQ(window.State().pagePath, kPage);
    EXPECT_THAT(window.State().fileList,
                ElementsAre("\\site\\logo.gif", "\\site\\next.html", "\\site\\photo.jpg"));
    EXPECT_EQ(window.CurrentTab(), Tab::kFiles);
    EXPECT_FALSE(window.Busy());
  }
}

// The window's page among the dropped ones: what the action handled of it and of its entries
// carries the mark, so that a refresh does not read a page that was moved away.
TEST_F(WindowControllerTest, ThePageOfTheWindowAmongTheDroppedOnesIsMarkedWhereHandled) {
  AddPageSet();
  WindowController& window = StartWithFolders();
  desktop.openAnswers.push_back("\\set\\index.html");
  window.OpenPage();
  window.ChangeAction(Action::kMove);
  desktop.confirmAnswers = {true, true};
  desktop.chooseAnswers = {0};  // logo.gif, which sub\page.htm uses, stays
  desktop.saveAnswers = {"\\out\\index.html"};
  window.DropFiles({{"\\set\\index.html", ""}, {"\\set\\about.htm", ""}});
  EXPECT_EQ(window.State().pagePath, "*\\set\\index.html");
  EXPECT_THAT(window.State().fileList,
              ElementsAre("*\\set\\style.css", "\\set\\logo.gif", "*\\set\\both.gif"));
  desktop.log.clear();
  window.RefreshPage();
  EXPECT_THAT(Only(desktop.log, {"beside", "message", "error", "exception"}), IsEmpty());
}

// A drop that is not acted on as a whole, one of fewer than two existing pages or one whose
// question was cancelled, does what a drop has always done: the first file alone counts.
TEST_F(WindowControllerTest, ADropNotActedOnAsAWholeTakesTheFirstFileAsBefore) {
  const DroppedFile index{"\\set\\index.html", ""};
  const DroppedFile about{"\\set\\about.htm", ""};
  const DroppedFile notes{"\\set\\notes.txt", ""};
  const DroppedFile missing{"\\set\\missing.htm", ""};
  const DroppedFile unusable{std::nullopt, "The name \"/set/??.htm\" cannot be used"};
  const struct {
    const char* name;
    std::vector<DroppedFile> dropped;
    bool asked;
  } cases[] = {
      {"two pages, the question cancelled", {index, about}, true},
      {"a page and a text", {index, notes}, false},
      {"a text and a page", {notes, index}, false},
      {"a page and a missing one", {index, missing}, false},
      {"an unusable name and a page", {unusable, index}, false},
      {"one page", {index}, false},
      {"nothing", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // What the drop of the first file alone does, on a window of its own.
    SetUp();
    AddPageSet();
    StartWithFolders();
    desktop.log.clear();
    controller->LoadDroppedPage(c.dropped.empty() ? std::nullopt
                                                  : std::optional<DroppedFile>(c.dropped[0]));
    const std::vector<std::string> before = desktop.log;
    const WindowState loaded = controller->State();

    SetUp();
    AddPageSet();
    WindowController& window = StartWithFolders();
    desktop.log.clear();
    desktop.confirmAnswers = {false};
    window.DropFiles(c.dropped);
    std::vector<std::string> log = desktop.log;
    if (c.asked) {
      ASSERT_GE(log.size(), 2u);
      EXPECT_TRUE(log[1].starts_with("confirm " + "Перетащено HTML-страниц: 2."_w)) << log[1];
      log.erase(log.begin(), log.begin() + 2);  // the state shown behind the question, and it
      EXPECT_THAT(Only(desktop.log, {"save", "progress"}), IsEmpty());
    }
    EXPECT_EQ(Only(desktop.log, {"confirm"}).size(), c.asked ? 1u : 0u);
    EXPECT_EQ(log, before);
    EXPECT_EQ(window.State().pagePath, loaded.pagePath);
    EXPECT_EQ(window.State().fileList, loaded.fileList);
    EXPECT_EQ(window.CurrentTab(), Tab::kPageText);
  }
}

// The report is told of the first progress, then at most every kProgressEvery, and always of the
// end; the work goes on until a stop is asked.
TEST(ProgressThrottle, TellsAtMostEveryFiftyMillisecondsAndAlwaysTheEnd) {
  struct Recorded : ProgressReport {
    std::vector<std::size_t> shown;
    bool stop = false;
    void Show(const ActionProgress& progress) override { shown.push_back(progress.filesDone); }
    bool StopAsked() const override { return stop; }
  } report;
  std::chrono::steady_clock::time_point now{};
  ProgressThrottle throttle(report, [&] { return now; });
  const struct {
    int atMs;
    std::size_t filesDone;
    bool last;
  } calls[] = {{0, 0, false},  {10, 1, false},  {49, 2, false}, {50, 3, false},
               {60, 4, false}, {120, 5, false}, {121, 6, true}};
  for (const auto& call : calls) {
    now = std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(call.atMs);
    ActionProgress progress;
    progress.filesDone = call.filesDone;
    progress.current = call.last ? "" : "\\site\\a.gif";
    EXPECT_TRUE(throttle(progress));
  }
  EXPECT_THAT(report.shown, ElementsAre(0u, 3u, 5u, 6u));
  report.stop = true;
  EXPECT_FALSE(throttle(ActionProgress{}));
}

// The speed over the last seconds and the time left at it; nothing before a second has passed.
TEST(ProgressRate, TellsTheSpeedOfTheLastSecondsAndTheTimeLeft) {
  using std::chrono::milliseconds;
  const ProgressRate::Clock::time_point start{};
  ProgressRate rate;
  EXPECT_EQ(rate.BytesPerSecond(), std::nullopt);
  EXPECT_EQ(RateText(rate, 100), "");
  rate.Add(start, 0);
  rate.Add(start + milliseconds(500), 500'000);
  EXPECT_EQ(rate.BytesPerSecond(), std::nullopt);  // not settled yet
  rate.Add(start + milliseconds(1000), 1'000'000);
  ASSERT_TRUE(rate.BytesPerSecond());
  EXPECT_DOUBLE_EQ(*rate.BytesPerSecond(), 1'000'000.0);
  EXPECT_EQ(rate.TimeLeft(4'000'000), std::chrono::seconds(3));
  EXPECT_EQ(RateText(rate, 4'000'000), "Скорость: 1,0 МБ/с · осталось: 3 с"_w);
  // The work slows down: after the window has passed, only the slow part counts.
  for (int second = 2; second <= 12; ++second) {
    rate.Add(start + std::chrono::seconds(second), 1'000'000 + (second - 1) * 1000);
  }
  EXPECT_NEAR(*rate.BytesPerSecond(), 1000.0, 1e-9);
  EXPECT_EQ(rate.TimeLeft(1'011'000 + 125'000), std::chrono::seconds(125));
  EXPECT_EQ(RateText(rate, 1'011'000 + 125'000), "Скорость: 1,0 КБ/с · осталось: 2 мин 05 с"_w);
  // Nothing moves: no time left can be told, the speed can.
  for (int second = 13; second <= 20; ++second) {
    rate.Add(start + std::chrono::seconds(second), 1'011'000);
  }
  EXPECT_EQ(rate.BytesPerSecond(), 0.0);
  EXPECT_EQ(rate.TimeLeft(2'000'000), std::nullopt);
  EXPECT_EQ(RateText(rate, 2'000'000), "Скорость: 0 байт/с"_w);
}

TEST(ProgressRate, DurationsInSecondsMinutesAndHours) {
  using std::chrono::seconds;
  EXPECT_EQ(DurationText(seconds(0)), "0 с"_w);
  EXPECT_EQ(DurationText(seconds(59)), "59 с"_w);
  EXPECT_EQ(DurationText(seconds(60)), "1 мин 00 с"_w);
  EXPECT_EQ(DurationText(seconds(3599)), "59 мин 59 с"_w);
  EXPECT_EQ(DurationText(seconds(3600 * 2 + 7 * 60 + 30)), "2 ч 07 мин"_w);
  EXPECT_EQ(DurationText(seconds(-5)), "0 с"_w);
}

}  // namespace
}  // namespace tarvolin::testing
