// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the Windows file system learns of one path: the entry it names, the entries a mask
// matches, and a file opened for reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/windows/support.h"

namespace tarvolin::win {

// The information of the object a path names, links followed, from a handle opened for its
// attributes only. device is true for anything that is not on a disk (NUL, CON, a pipe).
struct EntryInfo {
  BY_HANDLE_FILE_INFORMATION info{};
  bool device = false;

  bool IsDirectory() const { return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  bool IsFile() const { return !device && !IsDirectory(); }
  bool SameObject(const EntryInfo& other) const;
  std::uint64_t Size() const;
};

// The entry a path names; kNotFound and the system's code when there is none.
FsStatus QueryEntry(const std::wstring& path, EntryInfo& entry);

// One entry a mask matched: its name as the directory spells it and whether it is a file.
struct Match {
  std::wstring name;
  bool file = false;
};

// The entries of the mask's directory that the system matches with the mask (wildcards in the
// last component, letter case ignored), in the system's order, without "." and "..". stopAtFirst
// ends the search after the first entry.
std::vector<Match> MatchEntries(const std::wstring& mask, bool stopAtFirst);

// Opens a file for reading. A directory or a device is refused before it could be read.
FsStatus OpenForReading(const std::wstring& path, Handle& handle, EntryInfo& entry);

}  // namespace tarvolin::win
