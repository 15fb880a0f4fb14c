// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/support.h"

#include <utility>

#include "platform/windows/text.h"

namespace tarvolin::win {
namespace {

struct ErrorKind {
  DWORD systemError;
  FsError error;
};

// A name the system cannot parse (a wildcard or a colon in the wrong place) names no file, as a
// missing drive or share does. A file in use by another program (sharing or lock violation) is
// none of these reasons: it stays kOther with the system's words.
constexpr ErrorKind kErrorKinds[] = {
    {ERROR_FILE_NOT_FOUND, FsError::kNotFound},
    {ERROR_PATH_NOT_FOUND, FsError::kNotFound},
    {ERROR_INVALID_NAME, FsError::kNotFound},
    {ERROR_INVALID_DRIVE, FsError::kNotFound},
    {ERROR_BAD_NETPATH, FsError::kNotFound},
    {ERROR_BAD_NET_NAME, FsError::kNotFound},
    {ERROR_BAD_PATHNAME, FsError::kNotFound},
    {ERROR_DIRECTORY, FsError::kNotFound},
    {ERROR_WRITE_PROTECT, FsError::kReadOnly},
    {ERROR_ACCESS_DENIED, FsError::kNoPermission},
    {ERROR_PRIVILEGE_NOT_HELD, FsError::kNoPermission},
    {ERROR_DISK_FULL, FsError::kNoSpace},
    {ERROR_HANDLE_DISK_FULL, FsError::kNoSpace},
    {kErrorDiskQuotaExceeded, FsError::kNoSpace},
    {ERROR_FILE_TOO_LARGE, FsError::kNoSpace},
    {ERROR_FILE_EXISTS, FsError::kExists},
    {ERROR_ALREADY_EXISTS, FsError::kExists},
};

// The plain calls take paths shorter than MAX_PATH, and a directory leaves room for a file name
// of 12 characters; a temporary file's name is added to the directory of a target as well.
constexpr std::size_t kPlainPathLimit = 200;

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

}  // namespace

FsStatus SystemFailure(DWORD systemError) {
  for (const auto& kind : kErrorKinds) {
    if (kind.systemError == systemError) {
      return {kind.error, static_cast<int>(systemError)};
    }
  }
  return {FsError::kOther, static_cast<int>(systemError)};
}

FsStatus LastSystemFailure() {
  return SystemFailure(::GetLastError());
}

std::wstring WidePath(std::string_view programPath) {
  std::wstring wide = WideFromProgram(programPath);
  if (wide.size() < kPlainPathLimit || wide.rfind(L"\\\\?\\", 0) == 0) {
    return wide;
  }
  const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) {
    return wide;
  }
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) {
    return wide;
  }
  full.resize(length);
  if (full.rfind(L"\\\\.\\", 0) == 0 || full.rfind(L"\\\\?\\", 0) == 0) {
    return full;  // a device, or prefixed already
  }
  if (full.rfind(L"\\\\", 0) == 0) {
    return L"\\\\?\\UNC\\" + full.substr(2);
  }
  return L"\\\\?\\" + full;
}

namespace {

std::wstring WithoutLongPrefix(std::wstring path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    return L"\\\\" + path.substr(8);
  }
  if (path.rfind(L"\\\\?\\", 0) == 0) {
    return path.substr(4);
  }
  return path;
}

}  // namespace

std::wstring FinalPath(HANDLE handle) {
  constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  const DWORD needed = ::GetFinalPathNameByHandleW(handle, nullptr, 0, kFlags);
  if (needed == 0) {
    return {};
  }
  std::wstring path(needed, L'\0');
  const DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), needed, kFlags);
  if (length == 0 || length >= needed) {
    return {};
  }
  path.resize(length);
  return WithoutLongPrefix(std::move(path));
}

std::wstring FullPath(const std::wstring& path) {
  const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) {
    return {};
  }
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) {
    return {};
  }
  full.resize(length);
  return WithoutLongPrefix(std::move(full));
}

std::wstring DirectoryOf(const std::wstring& path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1]) || (i == 2 && path[1] == L':')) {
      return path.substr(0, i);
    }
  }
  return {};
}

bool HasWildcards(std::wstring_view path) {
  const std::wstring_view name = path.substr(DirectoryOf(std::wstring(path)).size());
  return name.find_first_of(L"*?") != std::wstring_view::npos;
}

bool Handle::Reset() {
  if (handle_ == INVALID_HANDLE_VALUE) {
    return true;
  }
  const bool closed = ::CloseHandle(handle_) != 0;
  handle_ = INVALID_HANDLE_VALUE;
  return closed;
}

}  // namespace tarvolin::win
