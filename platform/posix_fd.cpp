/*
 * A file is filled out of sight here and then published under its final name, on one of two paths:
 * Create, write, Close and RenameTo, or CreateUnnamed, write and LinkAs, which closes by itself.
 * The destructor unlinks whatever path_ still names, so path_ stays empty for an unnamed file and
 * is cleared after a rename. Failures are taken from errno right after the failing call, before
 * another call can change it.
 */
#include "platform/posix_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "platform/posix_support.h"

namespace tarvolin::posix {
namespace {

// A name for a temporary file: it need only be unlikely to collide, O_EXCL settles the rest.
std::string RandomHex() {
  thread_local std::uint64_t state = static_cast<std::uint64_t>(Now(CLOCK_REALTIME)) ^
                                     (static_cast<std::uint64_t>(::getpid()) << 32);
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);  // splitmix64
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(16, '0');
  for (char& c : hex) {
    c = kDigits[z & 15];
    z >>= 4;
  }
  return hex;
}

}  // namespace

void Fd::Reset() {
  if (fd_ >= 0) {
    ::close(fd_);
    // A second Reset must find nothing to close, since the number may by then belong to another
    // file.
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
    // If 4 of 10 bytes were taken, the next round writes the remaining 6 from data + 4.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

TempFile::~TempFile() {
  fd_.Reset();
  if (!path_.empty()) {
    ::unlink(path_.c_str());
  }
}

FsStatus TempFile::Create(const std::string& dir, mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = Joined(dir, ".~tarvolin-" + RandomHex());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0) {
      fd_ = Fd(fd);
      path_ = std::move(path);
      return {};
    }
    // Only a taken name is worth another try with a new one.
    if (errno != EEXIST) {
      return LastSystemFailure();
    }
  }
  return SystemFailure(EEXIST);
}

bool TempFile::CreateUnnamed(const std::string& dir, mode_t mode) {
#if defined(__linux__) && defined(O_TMPFILE)
  // LinkAs reaches the file through this folder, so without it an unnamed file could never get a
  // name.
  static const bool procFd = ::access("/proc/self/fd", X_OK) == 0;
  const int fd = procFd ? ::open(DirArg(dir), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode) : -1;
  if (fd >= 0) {
    fd_ = Fd(fd);
    return true;
  }
#else
  (void)dir;
  (void)mode;
#endif
  return false;
}

FsStatus TempFile::Close() {
  // Released first, so that the destructor does not close the number again even when close fails.
  if (::close(fd_.Release()) != 0) {
    return LastSystemFailure();
  }
  return {};
}

FsStatus TempFile::RenameTo(const std::string& target) {
  if (::rename(path_.c_str(), target.c_str()) != 0) {
    return LastSystemFailure();
  }
  path_.clear();
  return {};
}

FsStatus TempFile::LinkAs(const std::string& target) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
  // Following the link leads to the open file itself, so this must come before Close.
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    return LastSystemFailure();
  }
  if (const FsStatus closed = Close(); !closed) {
    ::unlink(target.c_str());
    return closed;
  }
  return {};
}

}  // namespace tarvolin::posix
