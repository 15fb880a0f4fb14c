// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop of the Win32 window: message boxes, the common file dialogs, the shell's start of
// a file, MessageBeep and the wait cursor.
#pragma once

#include "ui_win32/win32_api.h"

#include <functional>
#include <string>

#include "platform/desktop.h"

namespace tarvolin::win {

// The caption of the plain message box and of a failure's box.
inline constexpr wchar_t kApplicationTitle[] = L"Tarvolin";

class Win32Desktop : public Desktop {
 public:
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
  // The shell's dialog of folders.
  std::optional<std::string> FolderDialog(const std::string& folder) override;
  bool OpenFile(const std::string& path) override;
  // The message over a read-only list of the details that scrolls and can be copied.
  void ShowMessageWithDetails(const std::string& text, const std::string& details) override;

  // Called with the box of a message with details once it is up; the tests close it from here.
  std::function<void(HWND box)> onDetailsBox;
};

// Whether the wait cursor (the hourglass of a load) or the busy cursor (an arrow with the
// hourglass, while an action's progress shows) is up; the window answers WM_SETCURSOR with it.
bool WaitCursorShown();
bool BusyCursorShown();

// Shows the busy cursor for as long as it lives.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace tarvolin::win
