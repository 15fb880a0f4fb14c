#include "platform/posix_listing_cache.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "platform/posix_fd.h"
#include "platform/posix_support.h"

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
    // A name outside Windows-1251 or holding a backslash has no program name and never matches.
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

}  // namespace

std::string UpperCaseName(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    c = static_cast<char>(Cp1251UpCase(static_cast<unsigned char>(c)));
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

const Listing* ListingCache::ListingOf(const std::string& dir, struct stat& dirStat) {
  const auto found = listings_.find({dirStat.st_dev, dirStat.st_ino});
  if (found != listings_.end()) {
    if (StillValid(found->second, dirStat)) {
      return &found->second;
    }
    listings_.erase(found);
  }

  Fd fd(::open(DirArg(dir), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd || ::fstat(fd.get(), &dirStat) != 0) {
    return nullptr;
  }
  Listing listing;
  TakeStamps(listing, dirStat);
  listing.readAt = Now(CLOCK_MONOTONIC);
  if (!ReadEntries(std::move(fd), listing)) {
    return nullptr;
  }
  if (listings_.size() >= kMaxListings) {
    listings_.clear();
  }
  return &(listings_[{dirStat.st_dev, dirStat.st_ino}] = std::move(listing));
}

void ListingCache::NoteChange(const std::string& dir, const struct stat& before,
                              const std::string& name, bool added) {
  const auto found = listings_.find({before.st_dev, before.st_ino});
  if (found == listings_.end()) {
    return;
  }
  Listing& listing = found->second;
  struct stat after {};
  const auto program = ProgramPathFromHost(name);
  if (!SameStamps(listing, before) || ::stat(DirArg(dir), &after) != 0 ||
      after.st_dev != before.st_dev || after.st_ino != before.st_ino) {
    listings_.erase(found);
    return;
  }
  if (program) {
    const std::string key = UpperCaseName(*program);
    auto& names = listing.byKey[key];
    const auto at = std::lower_bound(names.begin(), names.end(), name);
    const bool present = at != names.end() && *at == name;
    if (added && !present) {
      names.insert(at, name);
    } else if (!added && present) {
      names.erase(at);
    }
    if (names.empty()) {
      listing.byKey.erase(key);
    }
  }
  TakeStamps(listing, after);
  listing.patched = true;
}

}  // namespace tarvolin::posix
