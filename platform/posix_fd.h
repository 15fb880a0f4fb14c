// File descriptors that close themselves, and the temporary files a whole file is written to
// before it takes its place.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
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

// A unique hidden file in a directory, removed again unless it was renamed into place.
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  FsStatus Create(const std::string& dir, mode_t mode);

  // An unnamed file in dir, which gets a name only once it is complete (LinkAs): a copy that
  // fails, or is killed half way, leaves nothing behind, and no rename is needed. False where the
  // system offers no such files; Create then does the work.
  bool CreateUnnamed(const std::string& dir, mode_t mode);

  int fd() const { return fd_.get(); }

  // Closes the file; a write error that the system reports only now fails it.
  FsStatus Close();

  FsStatus RenameTo(const std::string& target);

  // Gives the unnamed file its name; fails when the name exists (it appeared meanwhile).
  FsStatus LinkAs(const std::string& target);

 private:
  Fd fd_;
  std::string path_;
};

}  // namespace tarvolin::posix
