// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// File descriptors that close themselves, and the temporary files a whole file is written to
// before it takes its place.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_system.h"

namespace tarvolin::posix {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  ~Fd() { Reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release() { return std::exchange(fd_, -1); }
  void Reset();

 private:
  int fd_;
};

// Writes all of data, going on after interrupted and partial writes.
FsStatus WriteAll(int fd, const char* data, std::size_t size);

// Whether a name is one this program gives its temporary files: ".~tarvolin-" and 16 hex digits.
bool IsTempFileName(std::string_view name);

// The file a whole file is written to before it takes its place in a directory. Where the system
// offers unnamed files (O_TMPFILE) it has no name until it is complete, so that a copy or save
// that fails, or is killed half way, leaves nothing behind. Elsewhere it is a hidden file named
// as IsTempFileName says, removed again on every way out of the object. Whenever it has such a
// name it is locked (flock), which tells SweepStaleTempFiles that it is not stale.
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  // dirFd, when given, is an open descriptor of dir (O_PATH will do), which the unnamed file is
  // made in, sparing the walk of dir's path; it is not kept.
  FsStatus Create(const std::string& dir, mode_t mode, int dirFd = -1);

  int fd() const { return fd_.get(); }
  bool Unnamed() const { return unnamed_; }

  // Puts the complete file in place as target and closes it. A new file (replace false) gets the
  // name only when it is still free; otherwise the file is renamed over target. A write error
  // that the system reports only at the close fails it, and target stays as it was.
  // dirFd, when given, is an open descriptor of the directory given to Create, which the unnamed
  // file is named in.
  FsStatus PlaceAs(const std::string& target, bool replace, int dirFd = -1);

 private:
  FsStatus CreateNamed(mode_t mode);
  bool CreateUnnamed(mode_t mode, int dirFd);
  FsStatus LinkUnnamed(const std::string& target, int dirFd);
  FsStatus Close();

  Fd fd_;
  std::string dir_;
  std::string path_;  // the name while it has one; removed by the destructor
  bool unnamed_ = false;
};

// Removes the temporary files of this program in dir that no live TempFile holds: what a process
// that was killed while writing left behind. Returns how many it removed.
int SweepStaleTempFiles(const std::string& dir);

}  // namespace tarvolin::posix
