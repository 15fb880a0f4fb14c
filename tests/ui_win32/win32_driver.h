// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the Win32 window as the system would: the messages of keys, mouse buttons, menus and
// dropped files, sent to the real window in this process.
#pragma once

#include "ui_win32/win32_api.h"

#include <memory>
#include <string>
#include <vector>

#include "tests/window_cases/window_cases.h"
#include "ui_win32/win32_window.h"

namespace tarvolin::testing {

class Win32Driver : public WindowDriver {
 public:
  explicit Win32Driver(CaseFixture& fixture) : fixture_(fixture) {}

  win::MainWindow& Window() { return *window_; }
  HWND Control(const std::string& name) const;
  // Handles the messages waiting, as the message loop would.
  void Pump();

  void Open() override;
  void Close() override;
  WindowController& Controller() override { return window_->Controller(); }
  void Press(Key key) override;
  void Choose(Item item) override;
  void RightClickAndChoose(int row, Item item) override;
  void ClickRow(List list, int row) override;
  void PressDownInFileList() override;
  int SelectedRow(List list) override;
  int RowCount(List list) override;
  std::string Row(List list, int row) override;
  bool Drop(const std::vector<std::string>& paths) override;
  std::string Text(const std::string& control) override;
  void ClickActionChoice(Action action) override;
  void ClickCharsetChoice(Charset charset) override;
  int ActionChoice() override;
  int CharsetChoice() override;
  bool ActionChoiceRed() override;
  void ClickCheckBox(const std::string& control) override;
  bool Checked(const std::string& control) override;
  void ClickButton1() override;
  void TypeExtensions(const std::vector<std::string>& lines) override;
  Tab ShownTab() override;
  void FocusList(List list) override;
  bool MenuHintShown() override;
  AboutSeen ShowAbout() override;

  // The text of a window, in program text.
  static std::string TextOf(HWND hwnd);
  // An HDROP of the files, as the shell hands it with WM_DROPFILES.
  static HDROP MakeDrop(const std::vector<std::string>& paths);
  static int CommandOf(Item item);

 private:
  HWND ListOf(List list) const;
  void Click(HWND button);

  CaseFixture& fixture_;
  std::unique_ptr<win::MainWindow> window_;
};

}  // namespace tarvolin::testing
