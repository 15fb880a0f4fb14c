// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop whose dialogs answer from a script and which records everything it was asked.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace tarvolin::testing {

class ScriptedDesktop : public Desktop {
 public:
  // Answers, taken in order. An unscripted confirmation answers Cancel and an unscripted dialog
  // is cancelled, so a test that forgot an answer touches nothing.
  std::deque<bool> confirmAnswers;
  std::deque<int> chooseAnswers;  // the index of the button; unscripted: the last, which cancels
  std::deque<std::optional<std::string>> openAnswers;
  std::deque<std::optional<std::string>> saveAnswers;
  std::deque<std::optional<std::string>> folderAnswers;
  std::deque<int> startCodes;      // the system's code of each start; unscripted: started (33)
  bool fileManagerAnswers = true;  // what ShowInFolder answers

  // Everything asked, in order: "beep 0", "wait on", "wait off", "message <text>",
  // "confirm <text>", "choose <text> [<button>|<button>|<button>] <default>",
  // "information <text>", "error <text>", "exception <text>",
  // "open <preset>", "save <preset>", "folder <preset>", "start <path>", "show in folder <path>"; a
  // message with details is "message <text>" followed by "details <details>".
  std::vector<std::string> log;
  // What each save dialog was asked for, in order.
  std::vector<SaveTarget> saveTargets;

  bool waitCursor = false;

  void Beep(Sound sound) override;
  void SetWaitCursor(bool on) override;
  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  int Choose(const std::string& text, const std::array<std::string, 3>& buttons,
             int defaultButton) override;
  void Information(const std::string& text) override;
  void Error(const std::string& text) override;
  void ShowException(const std::string& text) override;
  std::optional<std::string> OpenDialog(const std::string& fileName) override;
  std::optional<std::string> SaveDialog(const std::string& fileName, SaveTarget target) override;
  std::optional<std::string> FolderDialog(const std::string& folder) override;
  bool OpenFile(const std::string& path) override;
  void ShowMessageWithDetails(const std::string& text, const std::string& details) override;
  bool ShowInFolder(const std::string& path) override;
};

}  // namespace tarvolin::testing
