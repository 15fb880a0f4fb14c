// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/listing_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#if defined(__linux__)
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#endif

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "platform/posix/fd.h"
#include "platform/posix/support.h"
#include "platform/unicode_case.h"

namespace tarvolin::posix {
namespace {

// A listing read less than this after its directory changed may miss a change made in the same
// time-stamp tick, so it is read again on its next use. Two seconds covers the coarsest stamps
// (FAT); local Linux file systems tick far finer.
constexpr std::int64_t kRacyWindowNs = 2'000'000'000;

// A listing kept up to date with this object's own changes is trusted this long after it was last
// read from the disk. Without it a run of copies into one folder would read the folder once per
// copy; with it a change made behind our back in the very tick of our own change is seen at most
// this late.
constexpr std::int64_t kPatchedTrustNs = 100'000'000;

constexpr std::size_t kMaxListings = 256;

bool SameStamps(const Listing& listing, const struct stat& st) {
  const timespec& m = ModifiedAt(st);
  const timespec& c = ChangedAt(st);
  return listing.modified.tv_sec == m.tv_sec && listing.modified.tv_nsec == m.tv_nsec &&
         listing.changed.tv_sec == c.tv_sec && listing.changed.tv_nsec == c.tv_nsec;
}

void TakeStamps(Listing& listing, const struct stat& st) {
  listing.modified = ModifiedAt(st);
  listing.changed = ChangedAt(st);
  const std::int64_t newest = std::max(Nanoseconds(listing.modified), Nanoseconds(listing.changed));
  listing.racy = Now(CLOCK_REALTIME) - newest < kRacyWindowNs;
}

bool StillValid(const Listing& listing, const struct stat& st) {
  if (!SameStamps(listing, st)) {
    return false;
  }
  if (!listing.racy) {
    return true;
  }
  return listing.patched && Now(CLOCK_MONOTONIC) - listing.readAt < kPatchedTrustNs;
}

// Reads the entries of the directory open as fd into listing; false when reading fails.
bool ReadEntries(Fd fd, Listing& listing) {
  DIR* stream = ::fdopendir(fd.get());
  if (stream == nullptr) {
    return false;
  }
  fd.Release();
  struct Closer {
    DIR* d;
    ~Closer() { ::closedir(d); }
  } closer{stream};

  errno = 0;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    // A name holding a backslash or invalid UTF-8 has no program name and never matches.
    if (auto program = ProgramPathFromHost(name)) {
      listing.byKey[UpperCaseName(*program)].emplace_back(name);
    }
  }
  if (errno != 0) {
    return false;
  }
  for (auto& [key, names] : listing.byKey) {
    std::sort(names.begin(), names.end());
  }
  return true;
}

// Adds or removes one host name of a listing.
void Patch(Listing& listing, std::string_view name, bool added) {
  const auto program = ProgramPathFromHost(name);
  if (!program) {
    return;
  }
  const std::string key = UpperCaseName(*program);
  auto& names = listing.byKey[key];
  const auto at = std::lower_bound(names.begin(), names.end(), name);
  const bool present = at != names.end() && *at == name;
  if (added && !present) {
    names.emplace(at, name);
  } else if (!added && present) {
    names.erase(at);
  }
  if (names.empty()) {
    listing.byKey.erase(key);
  }
}

#if defined(__linux__)
// The file systems whose every change passes through this kernel, so that inotify reports it. A
// network file system changed from another machine reports nothing, and is left to the stamps.
bool ReportsEveryChange(int dirFd) {
  struct statfs fs {};
  if (::fstatfs(dirFd, &fs) != 0) {
    return false;
  }
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

constexpr std::uint32_t kWatchedChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;
#endif

}  // namespace

std::string UpperCaseName(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if (byte < 0x80) {
      out += static_cast<char>(Cp1251UpCase(byte));
      ++i;
      continue;
    }
    // Beyond ASCII as Windows folds it, whether the code page holds the letter or it is escaped.
    const ProgramChar c = DecodeProgramChar(s.substr(i));
    AppendProgramChar(out, SimpleUpperCase(c.codePoint));
    i += c.length;
  }
  return out;
}

const std::string* Listing::Find(std::string_view component) const {
  const auto program = ProgramPathFromHost(component);
  if (!program) {
    return nullptr;
  }
  const auto found = byKey.find(UpperCaseName(*program));
  if (found == byKey.end()) {
    return nullptr;
  }
  const auto& names = found->second;
  const auto exact = std::lower_bound(names.begin(), names.end(), component);
  return exact != names.end() && *exact == component ? &*exact : &names.front();
}

ListingCache::ListingCache() = default;

ListingCache::~ListingCache() = default;

void ListingCache::Clear() noexcept {
  listings_.clear();
  watches_.clear();
  events_.Reset();  // drops every watch with the instance
  eventsTried_ = false;
}

bool ListingCache::Watch(int dirFd, DirId dir) {
#if defined(__linux__)
  if (!eventsTried_) {
    eventsTried_ = true;
    events_ = Fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  }
  if (!events_ || !ReportsEveryChange(dirFd)) {
    return false;
  }
  // Through the open descriptor, so that the watch is on the directory that is read, whatever
  // its path names meanwhile.
  const std::string self = "/proc/self/fd/" + std::to_string(dirFd);
  const int watch = ::inotify_add_watch(events_.get(), self.c_str(), kWatchedChanges);
  if (watch < 0) {
    return false;
  }
  watches_[watch] = dir;
  return true;
#else
  (void)dirFd;
  (void)dir;
  return false;
#endif
}

void ListingCache::TakeEvents() {
#if defined(__linux__)
  if (!events_) {
    return;
  }
  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(events_.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return;  // EAGAIN: nothing more
    }
    for (ssize_t at = 0; at < n;) {
      inotify_event event{};
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof event;
      TakeEvent(
          event.wd, event.mask,
          event.len > 0 ? std::string_view(name, ::strnlen(name, event.len)) : std::string_view());
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
    // A read hands over every queued event that fits: with room left for the largest one, the
    // queue was empty behind them, and asking again would only hear so.
    if (static_cast<std::size_t>(n) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buffer) {
      return;
    }
  }
#endif
}

void ListingCache::TakeEvent(int watch, std::uint32_t mask, std::string_view name) {
#if defined(__linux__)
  if ((mask & IN_Q_OVERFLOW) != 0) {
    // Reports were lost: no watched listing can be trusted.
    std::erase_if(listings_, [](const auto& entry) { return entry.second.watched; });
    return;
  }
  const auto watched = watches_.find(watch);
  if (watched == watches_.end()) {
    return;
  }
  const auto listing = listings_.find(watched->second);
  if ((mask & IN_IGNORED) != 0) {
    if (listing != listings_.end() && listing->second.watched) {
      listings_.erase(listing);
    }
    watches_.erase(watched);
    return;
  }
  if (listing == listings_.end() || !listing->second.watched || name.empty()) {
    return;
  }
  if ((mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
    Patch(listing->second, name, true);
  } else if ((mask & (IN_DELETE | IN_MOVED_FROM)) != 0) {
    Patch(listing->second, name, false);
  }
#else
  (void)watch;
  (void)mask;
  (void)name;
#endif
}

const Listing* ListingCache::ListingOf(const std::string& dir, struct stat& dirStat) {
  TakeEvents();
  const auto found = listings_.find({dirStat.st_dev, dirStat.st_ino});
  if (found != listings_.end()) {
    if (found->second.watched || StillValid(found->second, dirStat)) {
      return &found->second;
    }
    listings_.erase(found);
  }

  if (listings_.size() >= kMaxListings) {
    Clear();
  }
  Fd fd(::open(DirArg(dir), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd || ::fstat(fd.get(), &dirStat) != 0) {
    return nullptr;
  }
  Listing listing;
  TakeStamps(listing, dirStat);
  listing.readAt = Now(CLOCK_MONOTONIC);
  // The watch comes before the read: a change made while the entries are read is reported too.
  listing.watched = Watch(fd.get(), {dirStat.st_dev, dirStat.st_ino});
  ++reads_;
  if (!ReadEntries(std::move(fd), listing)) {
    return nullptr;
  }
  return &(listings_[{dirStat.st_dev, dirStat.st_ino}] = std::move(listing));
}

const Listing* ListingCache::Kept(DirId dir) const {
  const auto found = listings_.find(dir);
  return found == listings_.end() ? nullptr : &found->second;
}

void ListingCache::NoteChange(const std::string& dir, const struct stat& before,
                              const std::string& name, bool added) {
  const auto found = listings_.find({before.st_dev, before.st_ino});
  if (found == listings_.end()) {
    return;
  }
  Listing& listing = found->second;
  if (listing.watched) {
    // The report of the change comes later and finds it made already.
    Patch(listing, name, added);
    return;
  }
  struct stat after {};
  if (!SameStamps(listing, before) || ::stat(DirArg(dir), &after) != 0 ||
      after.st_dev != before.st_dev || after.st_ino != before.st_ino) {
    listings_.erase(found);
    return;
  }
  Patch(listing, name, added);
  TakeStamps(listing, after);
  listing.patched = true;
}

}  // namespace tarvolin::posix
