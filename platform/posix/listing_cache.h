// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of the directories the file system looked into, kept by directory so that names
// are found with letter case ignored without reading a directory for every lookup.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/posix/fd.h"

namespace tarvolin::posix {

// A program name in upper case as Windows compares file names (the simple upper-case mapping of
// Unicode, escaped characters included): the key of a listing, compared only with other keys.
std::string UpperCaseName(std::string_view s);

// A directory by its device and inode.
using DirId = std::pair<dev_t, ino_t>;

// The entries of one directory by the upper case of their program names.
struct Listing {
  timespec modified{};
  timespec changed{};
  std::int64_t readAt = 0;  // monotonic clock
  bool racy = false;        // the stamps may hide a change made just after the read
  bool patched = false;     // brought up to date with our own changes since readAt
  bool watched = false;     // kept up to date by the change events of the directory
  // Upper-case program name -> host names in byte order.
  std::unordered_map<std::string, std::vector<std::string>> byKey;

  // The entry that a component names: itself when it exists as written, else the first match.
  const std::string* Find(std::string_view component) const;
};

// Where the system reports the changes of a directory (inotify on Linux, for the local file
// systems whose every change it sees), a listing is read once and then kept up to date by those
// reports, whoever makes the change, so that a run of copies into one folder never reads it again.
// Elsewhere a listing is trusted while the directory's time stamps say it is unchanged.
class ListingCache {
 public:
  ListingCache();
  ~ListingCache();
  ListingCache(const ListingCache&) = delete;
  ListingCache& operator=(const ListingCache&) = delete;

  // The listing of a directory, read again when the directory changed since; nullptr when it
  // cannot be read. dirStat is a fresh stat of the directory; a new read updates it.
  const Listing* ListingOf(const std::string& dir, struct stat& dirStat);

  // The listing of a directory as it was last read or brought up to date, unchecked; nullptr when
  // none is kept.
  const Listing* Kept(DirId dir) const;

  // Brings a cached listing up to date after this object added or removed name in dir; before is
  // the directory's stat taken before the change. A listing that was already out of date is
  // dropped instead.
  void NoteChange(const std::string& dir, const struct stat& before, const std::string& name,
                  bool added);

  void Clear() noexcept;

  // How many times a directory was read from the disk.
  std::size_t Reads() const { return reads_; }

 private:
  // Applies the change reports that arrived since the last call.
  void TakeEvents();
  void TakeEvent(int watch, std::uint32_t mask, std::string_view name);
  // Asks for the change reports of the directory open as dirFd; false where none come.
  bool Watch(int dirFd, DirId dir);

  std::map<DirId, Listing> listings_;
  std::map<int, DirId> watches_;  // watch descriptor -> directory
  Fd events_;                     // the inotify instance, once opened
  bool eventsTried_ = false;
  std::size_t reads_ = 0;
};

}  // namespace tarvolin::posix
