// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "platform/posix/support.h"

namespace tarvolin::posix {
namespace {

constexpr std::string_view kTempPrefix = ".~tarvolin-";
constexpr std::size_t kTempDigits = 16;

// A name for a temporary file: it need only be unlikely to collide, O_EXCL settles the rest.
std::string RandomHex() {
  thread_local std::uint64_t state = static_cast<std::uint64_t>(Now(CLOCK_REALTIME)) ^
                                     (static_cast<std::uint64_t>(::getpid()) << 32);
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);  // splitmix64
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(kTempDigits, '0');
  for (char& c : hex) {
    c = kDigits[z & 15];
    z >>= 4;
  }
  return hex;
}

std::string TempName() {
  return std::string(kTempPrefix) + RandomHex();
}

// Locks the file of fd for as long as it is open; a sweeper then leaves its name alone.
void Hold(int fd) {
  (void)::flock(fd, LOCK_EX | LOCK_NB);
}

// Removes one temporary file when nobody holds it. It is opened without following links and
// without blocking (it could be a FIFO someone named so), and only a regular file goes.
bool RemoveIfStale(int dirFd, const char* name) {
  const Fd fd(::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    return false;
  }
  return ::unlinkat(dirFd, name, 0) == 0;
}

}  // namespace

void Fd::Reset() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FsStatus WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return LastSystemFailure();
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

bool IsTempFileName(std::string_view name) {
  if (name.size() != kTempPrefix.size() + kTempDigits || !name.starts_with(kTempPrefix)) {
    return false;
  }
  for (const char c : name.substr(kTempPrefix.size())) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

TempFile::~TempFile() {
  fd_.Reset();
  if (!path_.empty()) {
    ::unlink(path_.c_str());
  }
}

FsStatus TempFile::Create(const std::string& dir, mode_t mode, int dirFd) {
  dir_ = dir;
  if (CreateUnnamed(mode, dirFd)) {
    return {};
  }
  return CreateNamed(mode);
}

FsStatus TempFile::CreateNamed(mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = Joined(dir_, TempName());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0) {
      fd_ = Fd(fd);
      path_ = std::move(path);
      Hold(fd);
      return {};
    }
    if (errno != EEXIST) {
      return LastSystemFailure();
    }
  }
  return SystemFailure(EEXIST);
}

bool TempFile::CreateUnnamed(mode_t mode, int dirFd) {
#if defined(__linux__) && defined(O_TMPFILE)
  // The file is given its name through /proc: linkat with AT_EMPTY_PATH would need a privilege.
  static const bool procFd = ::access("/proc/self/fd", X_OK) == 0;
  const int fd = !procFd      ? -1
                 : dirFd >= 0 ? ::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)
                              : ::open(DirArg(dir_), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd >= 0) {
    // Locked only once it takes a temporary name (PlaceAs): a sweeper finds no name before.
    fd_ = Fd(fd);
    unnamed_ = true;
    return true;
  }
#else
  (void)mode;
  (void)dirFd;
#endif
  return false;
}

FsStatus TempFile::Close() {
  if (::close(fd_.Release()) != 0) {
    return LastSystemFailure();
  }
  return {};
}

FsStatus TempFile::LinkUnnamed(const std::string& target, int dirFd) {
  // Relative to the held directory and to a held /proc/self/fd when target lies in dir_: two
  // path walks fewer for every file of a batch.
#if defined(O_PATH)
  static const int procFds = ::open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0 && procFds >= 0 && DirectoryOf(target) == dir_) {
    if (::linkat(procFds, std::to_string(fd_.get()).c_str(), dirFd, NameOf(target).c_str(),
                 AT_SYMLINK_FOLLOW) != 0) {
      return LastSystemFailure();
    }
    return {};
  }
#else
  (void)dirFd;
#endif
  const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    return LastSystemFailure();
  }
  return {};
}

FsStatus TempFile::PlaceAs(const std::string& target, bool replace, int dirFd) {
  if (unnamed_ && !replace) {
    if (const FsStatus linked = LinkUnnamed(target, dirFd); !linked) {
      return linked;
    }
    if (const FsStatus closed = Close(); !closed) {
      ::unlink(target.c_str());
      return closed;
    }
    return {};
  }
  if (unnamed_) {
    // A link cannot replace a file: the complete file gets a temporary name for the rename.
    Hold(fd_.get());
    FsStatus linked = SystemFailure(EEXIST);
    for (int attempt = 0; attempt < 100 && linked.systemError == EEXIST; ++attempt) {
      path_ = Joined(dir_, TempName());
      linked = LinkUnnamed(path_, dirFd);
    }
    if (!linked) {
      path_.clear();
      return linked;
    }
  }
  // A second descriptor keeps the lock, and so the name, safe from sweepers until the rename.
  const Fd holder(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
  if (const FsStatus closed = Close(); !closed) {
    return closed;
  }
  if (::rename(path_.c_str(), target.c_str()) != 0) {
    return LastSystemFailure();
  }
  path_.clear();
  return {};
}

int SweepStaleTempFiles(const std::string& dir) {
  DIR* listing = ::opendir(DirArg(dir));
  if (listing == nullptr) {
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (IsTempFileName(entry->d_name) && RemoveIfStale(::dirfd(listing), entry->d_name)) {
      ++removed;
    }
  }
  ::closedir(listing);
  return removed;
}

}  // namespace tarvolin::posix
