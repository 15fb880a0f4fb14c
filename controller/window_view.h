// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's commands ask of the window that shows them: show the state, hand over the
// user's edits and the selected entry, run work beside the window and show its progress. A
// toolkit's window implements it with its widgets; the tests script it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "actions/action_runner.h"
#include "analysis/window_state.h"

namespace tarvolin {

// The pages of the window's notebook, in their order; the page of a folder check is there once
// a check has shown its report.
enum class Tab { kFiles = 0, kPageText = 1, kLinks = 2, kSettings = 3, kCheck = 4 };

// What the user has edited in the window: the extension list when it was changed since it was
// last shown or taken, and the check boxes as they stand.
struct UserEdits {
  std::optional<TextLines> extensions;
  bool lowerCaseNames = true;
  bool useTrash = false;
  bool actOnDrop = false;
  bool webPaths = false;
  bool keepFolders = false;
  bool rewriteCopies = false;
};

// How the file work beside the window tells the window of its progress; called on the work's
// thread.
class ProgressReport {
 public:
  virtual ~ProgressReport() = default;
  // The window shows the progress once it can; it may come after the work has ended.
  virtual void Show(const ActionProgress& progress) = 0;
  // True once the user has asked the work to stop.
  virtual bool StopAsked() const = 0;
};

class WindowView {
 public:
  virtual ~WindowView() = default;

  // The controls show the state, on the given page of the notebook.
  virtual void Show(const WindowState& state, Tab tab) = 0;
  // The user's edits as they stand; the extension list counts as unchanged from then on.
  virtual UserEdits TakeEdits() = 0;
  // The entry selected in the file list, or nothing.
  virtual std::optional<std::size_t> SelectedEntry() const = 0;
  // No entry of either list stays selected.
  virtual void ClearSelection() = 0;
  // Whether the window takes files dropped on it.
  virtual void AcceptDrops(bool on) = 0;
  // The About box, modal.
  virtual void ShowAboutBox() = 0;

  // Whether the window is the one the user works in; a window that cannot tell says it is.
  virtual bool IsActiveWindow() const { return true; }
  // Tells the desktop in a notification of its own (one line of program text), for a user who
  // works in another window; a window without notifications tells nothing.
  virtual void Notify(const std::string& /*text*/) {}

  // Runs work beside the window and returns once it has ended; meanwhile the window answers and
  // paints. An exception thrown by the work is thrown again here.
  virtual void RunBeside(const std::function<void()>& work) = 0;
  // The same for the file work of an action, under a progress display for that action that
  // work reports to.
  virtual void RunWithProgress(Action action,
                               const std::function<void(ProgressReport& report)>& work) = 0;
  // The same for the check of a folder, under a progress display of the pages checked (filesDone
  // of filesTotal) that work reports to. A window without one runs the check beside it, and it
  // runs to its end.
  virtual void RunCheckWithProgress(const std::function<void(ProgressReport& report)>& work);
  // The page of the folder check shows text (program text, one line a line), read-only; the
  // page is added to the notebook by the first report. A window without the page shows nothing.
  virtual void ShowCheckReport(const std::string& /*text*/) {}
};

}  // namespace tarvolin
