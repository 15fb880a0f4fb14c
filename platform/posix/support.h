// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small pieces the POSIX file system is built from: host path strings, the times of a stat, the
// clocks, and the reasons errno values stand for.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tarvolin::posix {

// The failure an errno value stands for; never success, not even for 0.
FsStatus SystemFailure(int systemError);

// The failure of the system call that just failed.
FsStatus LastSystemFailure();

// The directory part of a host path, "." when it has none.
std::string DirectoryOf(const std::string& host);

// The last component of a host path.
std::string NameOf(const std::string& host);

// A directory path for the system: the empty path of a relative walk is the current directory.
inline const char* DirArg(const std::string& dir) {
  return dir.empty() ? "." : dir.c_str();
}

// dir and name with one slash between them.
std::string Joined(const std::string& dir, std::string_view name);

const timespec& ModifiedAt(const struct stat& st);
const timespec& ChangedAt(const struct stat& st);
const timespec& AccessedAt(const struct stat& st);

std::int64_t Nanoseconds(const timespec& t);

// The time of a clock (CLOCK_REALTIME, CLOCK_MONOTONIC) in nanoseconds.
std::int64_t Now(clockid_t clock);

// Gives text room for size bytes, its memory mapped in ahead (in huge pages where the system
// offers them) so that reading a large file into it does not stop at every page on a fault.
void ReserveMapped(std::string& text, std::size_t size);
// The same for the size bytes of memory at data, allocated already.
void MapInAhead(char* data, std::size_t size);

// The program's read-only rule: no write permission bit at all, whoever asks.
inline bool IsReadOnly(mode_t mode) {
  return (mode & 0222) == 0;
}

}  // namespace tarvolin::posix
