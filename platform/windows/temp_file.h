// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary file in the directory of a target, written and then moved over the target in one
// step, or removed again when anything fails on the way.
#pragma once

#include <cstddef>
#include <string>

#include "platform/file_system.h"
#include "platform/windows/support.h"

namespace tarvolin::win {

class TempFile {
 public:
  TempFile() = default;
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Creates a new, empty file with a name of its own in dir (a wide directory path ending in a
  // backslash or a colon, or empty for the current directory).
  FsStatus Create(const std::wstring& dir);

  HANDLE get() const { return handle_.get(); }

  // Writes all of the bytes.
  FsStatus Write(const char* data, std::size_t size);

  // Sets the times and the attributes the file will have in place; a zero time stays.
  FsStatus SetBasicInfo(const FILETIME& accessed, const FILETIME& modified, const FILETIME& created,
                        DWORD attributes);

  // Puts the written file on the disk, closes it and moves it over target (a file that is not
  // read-only, or no file). The temporary file is gone afterwards, whether or not this succeeds.
  FsStatus MoveOver(const std::wstring& target);

 private:
  Handle handle_;
  std::wstring path_;
};

}  // namespace tarvolin::win
