// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// windows.h comes before the other Win32 headers.
#include "platform/windows/api.h"

#include <shellapi.h>

#include "platform/windows/recycle_bin.h"
#include "platform/windows/support.h"

namespace tarvolin::win {
namespace {

constexpr FsStatus kNoTrash{FsError::kNoTrash, 0};

// Codes of the shell's file operation that are not Win32 codes.
constexpr int kShellAccessDenied = 0x78;  // the source cannot be read or removed
constexpr int kShellCancelled = 0x4C7;    // a question was answered no

// The full path without the prefix of the long paths, which the shell does not take; empty when
// the path is too long for it.
std::wstring ShellPath(const std::wstring& path) {
  std::wstring plain = path;
  if (plain.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    plain = L"\\\\" + plain.substr(8);
  } else if (plain.rfind(L"\\\\?\\", 0) == 0) {
    plain = plain.substr(4);
  }
  wchar_t full[MAX_PATH];
  const DWORD length = ::GetFullPathNameW(plain.c_str(), MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) {
    return {};
  }
  return std::wstring(full, length);
}

// Whether the volume of the path keeps a Recycle Bin: a drive without one (a network share, a
// removable disk) would have the file deleted for good.
bool VolumeHasBin(const std::wstring& path) {
  wchar_t root[MAX_PATH];
  if (::GetVolumePathNameW(path.c_str(), root, MAX_PATH) == 0) {
    return false;
  }
  SHQUERYRBINFO info{};
  info.cbSize = sizeof info;
  return SUCCEEDED(::SHQueryRecycleBinW(root, &info));
}

FsStatus StatusOfShellResult(int result) {
  switch (result) {
    case kShellAccessDenied:
      return SystemFailure(ERROR_ACCESS_DENIED);
    case kShellCancelled:
      return kNoTrash;
    default:
      return SystemFailure(static_cast<DWORD>(result));
  }
}

}  // namespace

FsStatus MoveToRecycleBin(const std::wstring& path) {
  const std::wstring shellPath = ShellPath(path);
  if (shellPath.empty() || !VolumeHasBin(shellPath)) {
    return kNoTrash;
  }
  // The list of sources ends with an empty name: a second null character.
  const std::wstring from = shellPath + L'\0';
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  const int result = ::SHFileOperationW(&operation);
  if (result != 0) {
    return StatusOfShellResult(result);
  }
  if (operation.fAnyOperationsAborted != FALSE) {
    return kNoTrash;
  }
  return {};
}

}  // namespace tarvolin::win
