// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// windows.h comes before the other Win32 headers.
#include "platform/windows/api.h"

#include <objbase.h>
#include <shellapi.h>

#include <climits>

#include "platform/start_file.h"
#include "platform/windows/text.h"

namespace tarvolin {

// Only an existing file is handed on: the system would look a bare name up as a program to run.
int StartFile(const std::string& path) {
  const std::wstring file = win::WideFromProgram(path);
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  if (file.empty() || attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return kStartFileNotFound;
  }
  // Shell extensions that open the file may need COM on this thread.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, nullptr, file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (SUCCEEDED(com)) {
    ::CoUninitialize();
  }
  return result > INT_MAX ? INT_MAX : static_cast<int>(result);
}

}  // namespace tarvolin
