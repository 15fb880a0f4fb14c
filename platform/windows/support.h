// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small pieces the Windows file system is built from: handles, the reasons of Win32 error codes,
// and program paths as the wide calls take them.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/windows/api.h"

namespace tarvolin::win {

// A Win32 error code that the headers of mingw-w64 do not name.
inline constexpr DWORD kErrorDiskQuotaExceeded = 1295;

// The failure a Win32 error code stands for; never success, not even for 0.
FsStatus SystemFailure(DWORD systemError);

// The failure of the call that just failed (GetLastError).
FsStatus LastSystemFailure();

// The wide path of a program path for the file calls. A path too long for the plain calls gets
// the "\\?\" prefix, after being made absolute and normalised as the plain calls would do it.
std::wstring WidePath(std::string_view programPath);

// The path an open handle's object is found under, every link followed, with its drive letter
// and without the prefix of the long paths; empty when the system cannot tell it.
std::wstring FinalPath(HANDLE handle);

// The absolute path of a wide path, "." and ".." taken away, without the prefix of the long
// paths; empty when the system cannot make it.
std::wstring FullPath(const std::wstring& path);

// The directory part of a wide path, with its trailing backslash ("" when there is none).
std::wstring DirectoryOf(const std::wstring& path);

// Whether a path's last component holds * or ?.
bool HasWildcards(std::wstring_view path);

// An owned file handle, closed when it goes.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Reset(); }
  Handle(Handle&& other) noexcept : handle_(other.Release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = other.Release();
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  HANDLE Release() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }
  // Closes the handle; false when the system reports an error in closing.
  bool Reset();

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The program's read-only rule: the read-only attribute.
inline bool IsReadOnly(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace tarvolin::win
