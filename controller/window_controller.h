// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window without a toolkit: the window state, the page of the notebook shown, the busy guard
// and every command of the window. It talks to the window only through its WindowView and to the
// user through the Desktop; a window of any toolkit lays out its controls, shows what Show hands
// it and forwards its events here.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "actions/action_runner.h"
#include "analysis/folder_check.h"
#include "analysis/window_state.h"
#include "controller/state_showing_desktop.h"
#include "controller/window_view.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/folder_lister.h"

namespace tarvolin {

// A file dropped on the window: its program path, or, when its name cannot be one, the text that
// says why.
struct DroppedFile {
  std::optional<std::string> path;
  std::string unusableText;
};

// Frees the state a load replaced on a thread of its own: the results of a page of 100,000
// entries take longer to free than the window should wait before it shows the new ones.
class StateDisposal {
 public:
  StateDisposal() = default;
  ~StateDisposal() { Wait(); }
  StateDisposal(const StateDisposal&) = delete;
  StateDisposal& operator=(const StateDisposal&) = delete;

  // Frees old beside, once what it freed before is gone; at once where no thread is to be had.
  void Dispose(WindowState old);

 private:
  void Wait();

  std::thread thread_;
};

class WindowController {
 public:
  // Every question and message goes to desktop, with the state shown by view first. mainDir is
  // the program path of the folder of the state files, ending in a backslash.
  WindowController(WindowView& view, FileSystem& fs, Desktop& desktop, std::string mainDir);

  const WindowState& State() const { return state_; }
  // For setting up a state from outside; ShowState then shows it.
  WindowState& State() {
    contentsShown_ = false;
    return state_;
  }
  const std::string& MainDir() const { return mainDir_; }

  // The view shows the state on the current page of the notebook.
  void ShowState();
  // True while the view is shown a state whose page text, links, lists and results are those it
  // was shown last time: a view may then leave them as they are, and not compare them with what
  // it shows. The choices, options, path and extension list it shows afresh every time.
  bool ShowsSameContents() const { return sameContents_; }
  Tab CurrentTab() const { return tab_; }
  // The notebook shows tab, and so does every ShowState from now on.
  void ShowTab(Tab tab);
  // The user turned the notebook to tab.
  void TabChosen(Tab tab) { tab_ = tab; }

  // Work runs beside the window: no command starts, no drop is taken, the window does not close.
  bool Busy() const { return busy_; }

  // Runs before every save: makes mainDir when it does not exist yet, as a settings folder in
  // the user's configuration does not before the first close. A folder it could not make fails
  // the save, which reports it.
  void SetMainDirMaker(std::function<bool()> make) { makeMainDir_ = std::move(make); }

  // The folders of fs, which the check of a folder walks and the guards of a drop of several
  // pages look through; makeReader gives each thread of a check a reader of its own. Without
  // them the window checks no folder, and a drop of several pages loads the first.
  void SetFolders(FolderLister& folders, ReaderMaker makeReader = {}) {
    folders_ = &folders;
    makeReader_ = std::move(makeReader);
  }

  // The window is created: the state comes from the state files, and a start that could not read
  // them takes no dropped files.
  void FormCreate();
  // The window closes: the user's edits and the state go into the state files. The window closes
  // even when the save failed (it has been reported), so that the program can always be quit.
  void FormCloseQuery();

  // The commands.
  void OpenPage();
  void RefreshPage();
  void ActOn(Scope scope);
  void ClearAll();
  void ShowAbout();
  void OpenSelectedFile();
  void RemoveSelectedEntry();
  void LoadDroppedPage(const std::optional<DroppedFile>& first);
  // Files dropped on the window, in their order. Of several existing pages among them the user
  // is asked once whether the chosen action is to be done with all of them, each with its files;
  // otherwise, and for fewer pages, the first file is taken as LoadDroppedPage takes it.
  void DropFiles(const std::vector<DroppedFile>& files);
  // Checks the folder of the page, or one the user chooses, with all its subfolders beside the
  // window; the report goes on the notebook's page of the check.
  void CheckFolder();
  // Loads the file as the open dialog would have, whatever its name (a file given on the command
  // line, or handed over by a second start of the program); a file that cannot be loaded is
  // told why.
  void OpenNamedPage(const DroppedFile& file);
  // The file manager shows the selected entry's file in its folder.
  void ShowSelectedInFolder();
  void ChangeCharset(Charset choice);
  void ChangeAction(Action choice);
  void AddWebExtensions();

  // The file of the entry at row as a program path, without the mark of a handled entry, when
  // it exists; what "Запустить", "Показать в папке" and a drag of the entry act on.
  std::optional<std::string> EntryFile(std::size_t row) const;

  // The user ticked or cleared one of the state's options: it goes into the state unless work
  // beside the window may read it.
  void SetOption(bool WindowState::*option, bool on);

 private:
  // The user's edits go into the state.
  void TakeEdits();
  // The view shows the state; sameContents vouches that nothing changed the page text, the links,
  // the lists and the results since it was last shown.
  void ShowCurrent(bool sameContents);
  // What follows may change those contents: a Show no longer takes them as shown.
  void ContentsChange() { vouched_ = false; }
  // Every command starts from the user's edits and ends with the state shown.
  template <typename Body>
  void Command(Body&& body);
  void Load(const std::string& path);
  // Marks the handled entries and tells the result: a notification when the user works in
  // another window, then the result message with every entry that was not handled.
  void TellActionEnd(const ActionPlan& plan, const ActionResult& result);
  // The same without the marks, for an action on other pages than the window's.
  void TellResult(const ActionPlan& plan, const ActionResult& result);
  // The file work of a plan, beside the window under its progress display.
  ActionResult CarryOutBeside(const ActionPlan& plan);
  void LoadFirstDropped(const std::optional<DroppedFile>& first);
  // The chosen action on the pages and their files, as one action.
  void ActOnPages(const std::vector<std::string>& pages);
  // The page's folder or one chosen in the folder dialog; nothing when the user chose none.
  std::optional<std::string> FolderToCheck();
  // The selected entry's file, or the message that it is not there; nothing for no selection.
  std::optional<std::string> SelectedFile();
  // Runs wait, which waits for work beside the window, with the busy guard up.
  void WhileBusy(const std::function<void()>& wait);

  WindowView& view_;
  FileSystem& fs_;
  StateShowingDesktop desktop_;
  std::string mainDir_;
  std::function<bool()> makeMainDir_;
  FolderLister* folders_ = nullptr;
  ReaderMaker makeReader_;
  WindowState state_;
  StateDisposal replaced_;  // the states loads replaced
  Tab tab_ = Tab::kFiles;
  bool busy_ = false;
  // The view shows the contents of the state as they are: nothing changed them since the last
  // Show, neither a command nor a caller that took the state to change it.
  bool contentsShown_ = false;
  // A command has begun with the contents shown, and has not come to anything that changes them.
  bool vouched_ = false;
  bool sameContents_ = false;  // during a Show, what it was told
};

}  // namespace tarvolin
