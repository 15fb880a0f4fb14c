// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Looks at and answers the windows of a running tarvolin.exe from another process, as the
// end-to-end run needs: window_probe COMMAND [ARGUMENT...]. Every command waits up to ten seconds
// for its window and exits with 1 when it does not come.
//   wait                      the main window is up and shows its state
//   text CONTROL              prints the text of a control of the main window (UTF-8)
//   rows CONTROL              prints the number of rows of a list
//   tab N                     turns the notebook to page N, as a click on its tab does
//   command ID                the WM_COMMAND of a menu item
//   click CONTROL             clicks a button, check box or radio button of the main window
//   answer TITLE BUTTON [MS]  presses the button (IDOK 1, IDYES 6) of the box captioned TITLE,
//                             waiting MS milliseconds for it
//   save PATH                 types PATH into the save dialog and presses its OK
//   close                     closes the main window as its close box does
//   gone                      waits until the program's main window is gone
#include "ui_win32/win32_api.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/windows/text.h"
#include "ui_win32/win32_window.h"

namespace {

using tarvolin::win::Ctl;

constexpr DWORD kWaitMs = 10'000;

template <typename Find>
HWND WaitFor(Find find, DWORD most = kWaitMs) {
  for (DWORD waited = 0; waited < most; waited += 50) {
    if (HWND found = find()) {
      return found;
    }
    Sleep(50);
  }
  return nullptr;
}

HWND MainWindow() {
  HWND main = FindWindowW(L"TarvolinForm1", nullptr);
  return main != nullptr && IsWindowVisible(main) ? main : nullptr;
}

HWND ControlOf(HWND main, const std::string& name) {
  for (int i = 0; i < static_cast<int>(Ctl::kCount); ++i) {
    if (name == tarvolin::win::ControlName(static_cast<Ctl>(i))) {
      return GetDlgItem(main, tarvolin::win::kIdControls + i);
    }
  }
  return nullptr;
}

std::wstring TextOf(HWND hwnd) {
  // The text of another process's window: WM_GETTEXT is carried across.
  std::wstring text(static_cast<std::size_t>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)) + 1,
                    L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

void Print(const std::wstring& text) {
  const std::string utf8 = tarvolin::win::Utf8FromWide(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
}

int Fail(const char* what) {
  std::fprintf(stderr, "window_probe: %s\n", what);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    return Fail("no command");
  }
  const std::wstring command = argv[1];
  const auto argument = [&](int i) {
    return i < argc ? tarvolin::win::Utf8FromWide(argv[i]) : std::string();
  };
  if (command == L"gone") {
    for (DWORD waited = 0; waited < kWaitMs; waited += 50) {
      if (FindWindowW(L"TarvolinForm1", nullptr) == nullptr) {
        return 0;
      }
      Sleep(50);
    }
    return Fail("the main window stays");
  }
  if (command == L"answer" || command == L"save") {
    const std::wstring title = command == L"save" ? L"Копирование (Перемещение) HTML-странички"
                                                  : std::wstring(argc > 2 ? argv[2] : L"");
    const DWORD most = argc > 4 ? static_cast<DWORD>(std::atoi(argument(4).c_str())) : kWaitMs;
    HWND box = WaitFor([&] { return FindWindowW(L"#32770", title.c_str()); }, most);
    if (box == nullptr) {
      return Fail("no box of that caption");
    }
    if (command == L"save") {
      HWND name = WaitFor([&] {
        HWND edit = GetDlgItem(box, 0x480);                      // edt1
        return edit != nullptr ? edit : GetDlgItem(box, 0x47c);  // cmb13
      });
      if (name == nullptr) {
        return Fail("no file name in the dialog");
      }
      SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argc > 2 ? argv[2] : L""));
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
      return 0;
    }
    const int button = std::atoi(argument(3).c_str());
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    return 0;
  }
  HWND main = WaitFor(MainWindow);
  if (main == nullptr) {
    return Fail("no main window");
  }
  if (command == L"wait") {
    return 0;
  }
  if (command == L"text" || command == L"rows") {
    HWND control = ControlOf(main, argument(2));
    if (control == nullptr) {
      return Fail("no such control");
    }
    if (command == L"rows") {
      std::printf("%d\n", static_cast<int>(SendMessageW(control, LVM_GETITEMCOUNT, 0, 0)));
    } else {
      Print(TextOf(control));
    }
    return 0;
  }
  if (command == L"tab") {
    SendMessageW(ControlOf(main, "TN1"), TCM_SETCURFOCUS,
                 static_cast<WPARAM>(std::atoi(argument(2).c_str())), 0);
    return 0;
  }
  if (command == L"click") {
    HWND control = ControlOf(main, argument(2));
    if (control == nullptr) {
      return Fail("no such control");
    }
    PostMessageW(control, BM_CLICK, 0, 0);
    return 0;
  }
  if (command == L"command") {
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(std::atoi(argument(2).c_str()), 0), 0);
    return 0;
  }
  if (command == L"close") {
    PostMessageW(main, WM_CLOSE, 0, 0);
    return 0;
  }
  return Fail("unknown command");
}
