// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Hands every request to the real desktop, and before each box or dialog lets the window show the
// state as it is at that moment: the user sees what the question is about.
#pragma once

#include <functional>
#include <string>

#include "platform/desktop.h"

namespace tarvolin {

class StateShowingDesktop : public Desktop {
 public:
  StateShowingDesktop(Desktop& desktop, std::function<void()> show)
      : desktop_(desktop), show_(std::move(show)) {}

  void Beep(Sound sound) override { desktop_.Beep(sound); }
  void SetWaitCursor(bool on) override { desktop_.SetWaitCursor(on); }
  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  int Choose(const std::string& text, const std::array<std::string, 3>& buttons,
             int defaultButton) override;
  void Information(const std::string& text) override;
  void Error(const std::string& text) override;
  void ShowException(const std::string& text) override;
  void ShowMessageWithDetails(const std::string& text, const std::string& details) override;
  std::optional<std::string> OpenDialog(const std::string& fileName) override;
  std::optional<std::string> SaveDialog(const std::string& fileName, SaveTarget target) override;
  std::optional<std::string> FolderDialog(const std::string& folder) override;
  bool OpenFile(const std::string& path) override;
  bool ShowInFolder(const std::string& path) override { return desktop_.ShowInFolder(path); }

 private:
  Desktop& desktop_;
  std::function<void()> show_;
};

}  // namespace tarvolin
