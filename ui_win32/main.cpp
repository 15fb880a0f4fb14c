// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window program of Windows: the main window over the host's file system and the Win32
// desktop.
#include "ui_win32/win32_api.h"

#include <objbase.h>
#include <ole2.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/folder_lister.h"
#include "platform/host_file_system.h"
#include "platform/host_path.h"
#include "platform/process_memory.h"
#include "platform/settings_folder.h"
#include "platform/windows/text.h"
#include "ui_win32/win32_desktop.h"
#include "ui_win32/win32_window.h"

namespace {

// A page named on the command line ("open with") is taken as a dropped one.
std::optional<std::string> PageOfCommandLine() {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  std::optional<std::string> page;
  if (args != nullptr && count > 1) {
    std::wstring full(32768, L'\0');
    const DWORD length =
        GetFullPathNameW(args[1], static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length > 0 && length < full.size()) {
      full.resize(length);
      page = tarvolin::win::ProgramFromWide(full);
    }
  }
  LocalFree(args);
  return page;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
  // The manifest asks for per-monitor DPI awareness; this holds where it is not read.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                                     ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  // The file dialogs and the shell's start of a file use COM.
  OleInitialize(nullptr);
  tarvolin::PrepareHeapForLargeWork();

  // The state files and Tarvolin.ini lie beside the program, or in %APPDATA%\Tarvolin\ when its
  // folder cannot be written.
  const std::string programDir = tarvolin::ExecutableFolder().value_or(std::string());
  const std::string folder = tarvolin::SettingsFolderFor(programDir).value_or(programDir);
  const auto mainDir = tarvolin::ProgramPathFromHost(folder);
  if (!mainDir || mainDir->empty()) {
    MessageBoxW(nullptr, L"The folder of the settings cannot be named.", L"Error",
                MB_OK | MB_ICONERROR);
    return 1;
  }
  const auto fs = tarvolin::MakeHostFileSystem();
  tarvolin::win::Win32Desktop desktop;
  int code = 0;
  {
    tarvolin::win::MainWindow form1(*fs, desktop, *mainDir);
    form1.quitOnClose = true;
    form1.SetMainDirMaker([folder] { return tarvolin::CreateFolder(folder); });
    // The check of a folder reads its pages on every core, each thread through a file system of
    // its own.
    const auto folders = tarvolin::MakeHostFolderLister(*fs);
    form1.SetFolders(*folders, []() -> std::unique_ptr<tarvolin::FileSystem> {
      return tarvolin::MakeHostFileSystem();
    });
    ShowWindow(form1.Handle(), SW_SHOWMAXIMIZED);
    UpdateWindow(form1.Handle());
    if (const auto page = PageOfCommandLine()) {
      form1.Controller().LoadDroppedPage(tarvolin::DroppedFile{*page, std::string()});
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (!form1.PreTranslate(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    code = static_cast<int>(msg.wParam);
  }
  OleUninitialize();
  return code;
}
