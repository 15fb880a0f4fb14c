// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_win32/modal_box.h"

namespace tarvolin::win {
namespace {

// Builds a dialog-like window from an ordinary window class and runs a message loop of its own for
// it. A caller creates the hidden box, adds the controls and then runs it. BoxProc ends the box by
// destroying it, and the loop in RunModalBox stops when the window is gone; which button was
// pressed is not passed back.
constexpr wchar_t kBoxClass[] = L"TarvolinBox";

LRESULT CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // IsDialogMessageW turns Escape into IDCANCEL, so that key arrives here although the box
      // need not have such a button.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        DestroyWindow(hwnd);
      }
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    // The class is not a dialog's, so IsDialogMessageW learns from this answer that Enter means
    // IDOK.
    case DM_GETDEFID:
      return MAKELRESULT(IDOK, DC_HASDEFID);
    // A read-only edit sends this message too, so it gets the same face colour as static text.
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

HWND CreateModalBox(HWND owner, const wchar_t* caption, int width, int height, int dpi) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = BoxProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kBoxClass;
  RegisterClassExW(&windowClass);
  RECT frame{0, 0, width, height};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // The requested size is that of the client area; the caption and frame at this DPI are added
  // around it.
  AdjustWindowRectExForDpi(&frame, style, FALSE, WS_EX_DLGMODALFRAME, static_cast<UINT>(dpi));
  const int frameWidth = frame.right - frame.left;
  const int frameHeight = frame.bottom - frame.top;
  // Centred on the screen, as every dialog of the program.
  HMONITOR monitor = MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO screen{};
  screen.cbSize = sizeof screen;
  GetMonitorInfoW(monitor, &screen);
  // The work area leaves out the taskbar. A frame 536 wide on a work area from 0 to 1920 starts at
  // (1920 - 536) / 2 = 692.
  const RECT& work = screen.rcWork;
  return CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kBoxClass, caption, style,
                         (work.left + work.right - frameWidth) / 2,
                         (work.top + work.bottom - frameHeight) / 2, frameWidth, frameHeight, owner,
                         nullptr, instance, nullptr);
}

HWND AddBoxControl(HWND box, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                   RECT at, HFONT font) {
  HWND control = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                                 at.right - at.left, at.bottom - at.top, box,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

void RunModalBox(HWND owner, HWND box, HWND focus, const std::function<void(HWND box)>& shown) {
  if (owner != nullptr) {
    EnableWindow(owner, FALSE);
  }
  ShowWindow(box, SW_SHOW);
  SetFocus(focus);
  if (shown) {
    shown(box);
  }
  MSG msg{};
  // IsWindow is tested first: once the box is destroyed, GetMessageW would go on waiting for some
  // unrelated message.
  while (IsWindow(box) && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageW(box, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // This loop has taken the WM_QUIT out of the queue, so it is posted again for the loop outside.
  if (msg.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(msg.wParam));
  }
  if (owner != nullptr) {
    EnableWindow(owner, TRUE);
    // The owner was disabled when the box went and could not become active by itself, so it is
    // activated after being enabled.
    SetActiveWindow(owner);
  }
}

}  // namespace tarvolin::win
