// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui_win32/win32_driver.h"

#include <shlobj.h>

#include <array>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/windows/text.h"
#include "ui_win32/about_box.h"

namespace tarvolin::testing {

// Turns the steps of a window test case into Win32 messages for a real main window in the same
// process, and reads the outcome back from its controls. Open creates the window and Close
// destroys it, so calls that reach the window belong between the two. Sent messages are handled
// before the call returns, while posted ones wait in the queue until Pump runs. Controls are
// looked up by name, and an unknown name records a test failure yet still returns null to the
// caller.
HWND Win32Driver::Control(const std::string& name) const {
  HWND control = window_->Control(name);
  if (control == nullptr) {
    ADD_FAILURE() << "no control " << name;
  }
  return control;
}

std::string Win32Driver::TextOf(HWND hwnd) {
  // The length excludes the terminating zero, so one more character is reserved for it. For "abc"
  // the buffer holds 4, GetWindowTextW returns 3, and the resize cuts the terminator off.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  std::wstring lines;
  // Multi-line edit controls break lines with CR LF; dropping the CR leaves a plain newline to
  // compare against.
  for (wchar_t c : text) {
    if (c != L'\r') {
      lines += c;
    }
  }
  return win::ProgramFromWide(lines).value_or("?");
}

HDROP Win32Driver::MakeDrop(const std::vector<std::string>& paths) {
  std::wstring names;
  for (const std::string& path : paths) {
    names += win::WideFromProgram(path);
    names += L'\0';
  }
  // Each name ends in a zero and one more zero ends the list. "a" and "bc" give 2 + 3 + 1 = 6
  // characters, so 12 bytes follow the header.
  names += L'\0';
  const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
  // GHND zeroes the block, so the header fields not set below stay zero. The block isn't freed
  // here: it passes on with the returned handle.
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  // pFiles is the offset of the names from the start of the block, and fWide marks them as UTF-16.
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(),
              names.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

int Win32Driver::CommandOf(Item item) {
  switch (item) {
    case Item::kN3:
      return win::kIdPageAndFiles;
    case Item::kN4:
      return win::kIdPageOnly;
    case Item::kN5:
      return win::kIdFilesOnly;
    case Item::kN11:
      return win::kIdClearAll;
    case Item::kN13:
      return win::kIdCheckFolder;
    case Item::kN7:
      return win::kIdStart;
    case Item::kN8:
      return win::kIdRemove;
  }
  return 0;
}

void Win32Driver::Pump() {
  window_->Pump();
}

void Win32Driver::Open() {
  window_ = std::make_unique<win::MainWindow>(*fixture_.fs, *fixture_.desktop, kCaseMainDir);
  SetWindowPos(window_->Handle(), nullptr, 0, 0, 800, 600, SWP_NOZORDER);
  ShowWindow(window_->Handle(), SW_SHOW);
  SetForegroundWindow(window_->Handle());
  Pump();
}

void Win32Driver::Close() {
  // The close is sent and its follow-up messages are pumped before the check, which must come
  // before the reset because the handle is read through window_.
  SendMessageW(window_->Handle(), WM_CLOSE, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindowVisible(window_->Handle()));
  window_.reset();
}

// A key of the keyboard: its message goes through the message loop's accelerators, with the
// thread's state of Ctrl set as the key is pressed.
void Win32Driver::Press(Key key) {
  // The whole key table is read first, so that writing it back changes only the entry for Ctrl.
  std::array<BYTE, 256> keys{};
  GetKeyboardState(keys.data());
  const bool control = key == Key::kCtrlR;
  const WPARAM code = key == Key::kF4 ? VK_F4 : key == Key::kF5 ? VK_F5 : 'R';
  if (control) {
    // The high bit means the key is down. Accelerators take Ctrl from this state and not from the
    // message, so it must stay set until Pump has handled the key.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys.data());
  }
  HWND focus = GetFocus();
  // Posted, because accelerators are translated from messages taken off the queue; a sent key
  // would go straight to the window procedure.
  PostMessageW(focus != nullptr ? focus : window_->Handle(), WM_KEYDOWN, code, 1);
  Pump();
  if (control) {
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys.data());
  }
}

// A menu item chosen: the WM_COMMAND of the item, after a check that the menu holds it.
void Win32Driver::Choose(Item item) {
  const int command = CommandOf(item);
  // These two items are looked up in the first submenu of the popup menu, the others in the
  // window's main menu.
  HMENU menu = item == Item::kN7 || item == Item::kN8 ? GetSubMenu(window_->PopupMenu(), 0)
                                                      : window_->Menu();
  // GetMenuState returns -1, here 0xFFFFFFFF, when the menu has no item with this command.
  EXPECT_NE(GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND), 0xFFFFFFFFu);
  SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
  Pump();
}

HWND Win32Driver::ListOf(List list) const {
  return window_->Control(list == List::kInfo ? win::Ctl::ListBox1 : win::Ctl::ListBox2);
}

namespace {

LPARAM RowPoint(HWND list, int row) {
  // Scrolls first, since the rectangle of a row out of view lies outside the area that can be
  // clicked. With left 0, top 40 and bottom 60 the point is (10, 50).
  ListView_EnsureVisible(list, row, FALSE);
  RECT rect{};
  ListView_GetItemRect(list, row, &rect, LVIR_BOUNDS);
  return MAKELPARAM(rect.left + 10, (rect.top + rect.bottom) / 2);
}

}  // namespace

void Win32Driver::RightClickAndChoose(int row, Item item) {
  HWND list = ListOf(List::kFiles);
  bool shown = false;
  // Stands in for showing the popup and answers with the chosen command. It captures locals by
  // reference, so it is cleared before this method returns; shown stays false if it is never
  // called.
  window_->runPopup = [&](HMENU menu, POINT) {
    shown = GetMenuItemCount(menu) == 2;
    return CommandOf(item);
  };
  const LPARAM at = RowPoint(list, row);
  PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
  PostMessageW(list, WM_RBUTTONUP, 0, at);
  Pump();
  window_->runPopup = nullptr;
  EXPECT_TRUE(shown);
}

void Win32Driver::ClickRow(List list, int row) {
  HWND view = ListOf(list);
  const LPARAM at = RowPoint(view, row);
  // Press and release are both queued before pumping, because a list view can run its own loop on
  // the press while it waits for the release.
  PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(view, WM_LBUTTONUP, 0, at);
  Pump();
}

void Win32Driver::PressDownInFileList() {
  HWND list = ListOf(List::kFiles);
  PostMessageW(list, WM_KEYDOWN, VK_DOWN, 1);
  // The repeat count is 1, and the top two bits say that the key was down and is now released.
  PostMessageW(list, WM_KEYUP, VK_DOWN, 0xC0000001);
  Pump();
}

int Win32Driver::SelectedRow(List list) {
  // Starting from -1 includes row 0 in the search; the result is -1 when no row is selected.
  return ListView_GetNextItem(ListOf(list), -1, LVNI_SELECTED);
}

int Win32Driver::RowCount(List list) {
  return ListView_GetItemCount(ListOf(list));
}

// What the list view draws in the row: the text it asks the window for.
std::string Win32Driver::Row(List list, int row) {
  std::wstring text(4200, L'\0');
  LVITEMW item{};
  item.iSubItem = 0;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  // The message returns the number of characters copied, without the terminator, so the resize
  // leaves just the row's text.
  const auto length = static_cast<std::size_t>(SendMessageW(
      ListOf(list), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
  text.resize(length);
  return win::ProgramFromWide(text).value_or("?");
}

// The shell sends WM_DROPFILES only to a window that has registered for it.
bool Win32Driver::Drop(const std::vector<std::string>& paths) {
  // Checked before the drop is built, so a refusal leaves no memory block behind.
  if ((GetWindowLongPtrW(window_->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) == 0) {
    return false;
  }
  PostMessageW(window_->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
  Pump();
  return true;
}

std::string Win32Driver::Text(const std::string& control) {
  if (control == "CheckReport") {
    HWND report = window_->CheckReportView();
    if (report == nullptr) {
      ADD_FAILURE() << "no page of the check";
      return std::string();
    }
    return TextOf(report);
  }
  return TextOf(Control(control));
}

void Win32Driver::Click(HWND button) {
  SendMessageW(button, BM_CLICK, 0, 0);
  Pump();
}

void Win32Driver::ClickActionChoice(Action action) {
  // The enum's numeric value is the button's index, so the order of Action must match the buttons:
  // value 1 clicks "RG2.1".
  Click(Control("RG2." + std::to_string(static_cast<int>(action))));
}

void Win32Driver::ClickCharsetChoice(Charset charset) {
  Click(Control("RadioGroup1." + std::to_string(CharsetIndex(charset))));
}

int Win32Driver::ActionChoice() {
  for (int i = 0; i < 3; ++i) {
    if (Button_GetCheck(Control("RG2." + std::to_string(i))) == BST_CHECKED) {
      return i;
    }
  }
  return -1;
}

int Win32Driver::CharsetChoice() {
  for (int i = 0; i < 2; ++i) {
    if (Button_GetCheck(Control("RadioGroup1." + std::to_string(i))) == BST_CHECKED) {
      return i;
    }
  }
  return -1;
}

// The colours the window hands the group and each of its buttons to paint with.
bool Win32Driver::ActionChoiceRed() {
  // A memory DC is enough: the handler sets the text and background colours on it and returns the
  // brush, and all three are read back without painting. The brush belongs to the window and is
  // not deleted here.
  HDC dc = CreateCompatibleDC(nullptr);
  bool red = true;
  for (const char* name : {"RG2", "RG2.0", "RG2.1", "RG2.2"}) {
    HWND control = Control(name);
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(window_->Handle(), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(control)));
    LOGBRUSH colour{};
    GetObjectW(brush, sizeof colour, &colour);
    red = red && colour.lbColor == RGB(255, 0, 0) && GetTextColor(dc) == RGB(255, 255, 255) &&
          GetBkColor(dc) == RGB(255, 0, 0);
  }
  DeleteDC(dc);
  return red;
}

void Win32Driver::ClickCheckBox(const std::string& control) {
  Click(Control(control));
}

bool Win32Driver::Checked(const std::string& control) {
  return Button_GetCheck(Control(control)) == BST_CHECKED;
}

void Win32Driver::ClickButton1() {
  Click(Control("Button1"));
}

// Typed into the list: all of it selected, then the characters, Enter between the lines.
void Win32Driver::TypeExtensions(const std::vector<std::string>& lines) {
  HWND edit = Control("Memo4");
  SetFocus(edit);
  // The range 0 to -1 selects everything, so the first character typed replaces the old text.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      SendMessageW(edit, WM_CHAR, L'\r', 1);
    }
    for (wchar_t c : win::WideFromProgram(lines[i])) {
      SendMessageW(edit, WM_CHAR, c, 1);
    }
  }
  Pump();
}

Tab Win32Driver::ShownTab() {
  const int index = TabCtrl_GetCurSel(Control("TN1"));
  // The page's controls show with their tab.
  const std::array<const char*, 4> firstOfPage = {"ListBox2", "Memo1", "Memo2", "Memo4"};
  // Exactly the selected page may show its first control. With index 1, "Memo1" must be visible
  // and the other three hidden.
  for (int page = 0; page < 4; ++page) {
    EXPECT_EQ(IsWindowVisible(Control(firstOfPage[static_cast<std::size_t>(page)])) != 0,
              page == index)
        << firstOfPage[static_cast<std::size_t>(page)];
  }
  return static_cast<Tab>(index);
}

void Win32Driver::FocusList(List list) {
  SetFocus(ListOf(list));
  Pump();
}

bool Win32Driver::MenuHintShown() {
  return IsWindowVisible(Control("Label2")) != 0;
}

AboutSeen Win32Driver::ShowAbout() {
  AboutSeen seen;
  // Set before the command is sent, because the box is read while it is open. It writes into the
  // local seen, so it is cleared before returning.
  window_->onAboutBox = [&](HWND box) {
    seen.shown = true;
    seen.ownerBlocked = IsWindowEnabled(window_->Handle()) == 0;
    seen.title = TextOf(box);
    seen.product = TextOf(GetDlgItem(box, win::kAboutProductId));
    seen.version = TextOf(GetDlgItem(box, win::kAboutVersionId));
    seen.recursionNote = TextOf(GetDlgItem(box, win::kAboutRecursionId));
    seen.folderNote = TextOf(GetDlgItem(box, win::kAboutFolderId));
    // Enter on the box presses its default button, OK.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
  };
  SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(win::kIdAbout, 0), 0);
  window_->onAboutBox = nullptr;
  Pump();
  // The owner must accept input again once the box is gone.
  EXPECT_TRUE(IsWindowEnabled(window_->Handle()));
  return seen;
}

}  // namespace tarvolin::testing
