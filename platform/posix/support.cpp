// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/support.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdint>

namespace tarvolin::posix {
namespace {

struct ErrorKind {
  int systemError;
  FsError error;
};

// A file size beyond the process's limit (EFBIG) counts as no space: the destination cannot take
// the file, as with a full disk.
constexpr ErrorKind kErrorKinds[] = {
    {ENOENT, FsError::kNotFound}, {ENOTDIR, FsError::kNotFound},    {EISDIR, FsError::kNotAFile},
    {EROFS, FsError::kReadOnly},  {EACCES, FsError::kNoPermission}, {EPERM, FsError::kNoPermission},
    {ENOSPC, FsError::kNoSpace},  {EDQUOT, FsError::kNoSpace},      {EFBIG, FsError::kNoSpace},
    {EEXIST, FsError::kExists},
};

}  // namespace

FsStatus SystemFailure(int systemError) {
  for (const auto& kind : kErrorKinds) {
    if (kind.systemError == systemError) {
      return {kind.error, systemError};
    }
  }
  return {FsError::kOther, systemError};
}

FsStatus LastSystemFailure() {
  return SystemFailure(errno);
}

void ReserveMapped(std::string& text, std::size_t size) {
  text.reserve(size);
  MapInAhead(text.data(), size);
}

void MapInAhead(char* data, std::size_t size) {
  // Below this the faults cost little and the buffer may not be a mapping of its own at all.
  constexpr std::size_t kWorthIt = std::size_t{1} << 22;
  [[maybe_unused]] constexpr std::uintptr_t kPage = 4096;
  [[maybe_unused]] constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
  if (size < kWorthIt) {
    return;
  }
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t end = begin + size;
  [[maybe_unused]] const auto inner = [begin, end](std::uintptr_t unit, int advice) {
    const std::uintptr_t first = (begin + unit - 1) & ~(unit - 1);
    const std::uintptr_t last = end & ~(unit - 1);
    // Advice only: where the system refuses it the pages come on demand as before.
    if (last > first) {
      ::madvise(reinterpret_cast<void*>(first), last - first, advice);
    }
  };
#if defined(MADV_HUGEPAGE)
  inner(kHugePage, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
  inner(kPage, MADV_POPULATE_WRITE);
#endif
}

std::string DirectoryOf(const std::string& host) {
  const auto slash = host.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : host.substr(0, slash);
}

std::string NameOf(const std::string& host) {
  const auto slash = host.rfind('/');
  return slash == std::string::npos ? host : host.substr(slash + 1);
}

std::string Joined(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (!path.empty() && path.back() != '/') {
    path += '/';
  }
  path += name;
  return path;
}

#if defined(__APPLE__)
const timespec& ModifiedAt(const struct stat& st) {
  return st.st_mtimespec;
}
const timespec& ChangedAt(const struct stat& st) {
  return st.st_ctimespec;
}
const timespec& AccessedAt(const struct stat& st) {
  return st.st_atimespec;
}
#else
const timespec& ModifiedAt(const struct stat& st) {
  return st.st_mtim;
}
const timespec& ChangedAt(const struct stat& st) {
  return st.st_ctim;
}
const timespec& AccessedAt(const struct stat& st) {
  return st.st_atim;
}
#endif

std::int64_t Nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::int64_t Now(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return Nanoseconds(t);
}

}  // namespace tarvolin::posix
