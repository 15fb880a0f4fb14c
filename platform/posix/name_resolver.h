// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Program paths resolved to host paths with letter case emulated: a component that does not exist
// as written is found among its directory's entries with letter case ignored, and wildcards in
// the last component are matched the same way.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "platform/posix/listing_cache.h"

namespace tarvolin::posix {

// What resolving a program path learned on the way, so that callers need not ask the system
// again.
struct Resolved {
  std::string host;
  bool missing = false;    // nothing of that name exists
  bool haveEntry = false;  // entry holds the lstat of host
  struct stat entry {};
  bool haveDir = false;  // dir holds a stat of the directory that holds the last component
  struct stat dir {};
};

// The stat of what a resolved path names, symbolic links followed; a missing path fails with
// ENOENT.
FsStatus StatTarget(const Resolved& path, struct stat& st);

bool IsRegularFile(const Resolved& path);
bool IsRegularFile(const std::string& host);

bool HasWildcards(std::string_view s);

// Whether name matches mask, '*' standing for any run of bytes and '?' for one byte.
bool MatchesMask(std::string_view mask, std::string_view name);

class NameResolver {
 public:
  // The host path to use for a program path; nothing when the program path names no host file.
  std::optional<Resolved> Resolve(std::string_view program);

  // The host path to use for a host path as the program spelled it: tried as written first (one
  // lstat); otherwise each component that does not exist as written is replaced by its first
  // case-insensitive match, and a last component without a match stays as written.
  Resolved ResolveHost(const std::string& host);

  // The host names matching a mask whose last component holds wildcards, in byte order, with the
  // resolved directory they lie in.
  std::vector<std::string> Matches(const std::string& mask, std::string& dir);

  // See ListingCache::NoteChange.
  void NoteChange(const std::string& dir, const struct stat& before, const std::string& name,
                  bool added) {
    listings_.NoteChange(dir, before, name, added);
  }

  // While trusted, every directory whose listing was read is taken as changed by this object's
  // own calls alone (NoteChange): a name in it is found in that listing, and only what it finds
  // there is asked of the system.
  void TrustListings(bool trust) noexcept {
    trusting_ = trust;
    trustedDirs_.clear();
  }

  void DropCaches() noexcept {
    listings_.Clear();
    resolvedDirectories_.clear();
    trustedDirs_.clear();
  }

 private:
  // A directory path as written that does not exist, and the directory it was resolved to.
  struct ResolvedDirectory {
    std::string host;
    DirId id;
  };

  struct Part {
    std::size_t begin;
    std::size_t end;
  };

  static std::vector<Part> Split(const std::string& host);

  bool ResolveDirectory(const std::string& host, const std::vector<Part>& parts, std::size_t count,
                        std::string& dir, struct stat& dirStat);

  // Hashes a std::string key and a string_view alike, so that a part of a path looks it up.
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>()(s);
    }
  };

  std::optional<Resolved> ResolveInTrustedListing(const std::string& host);
  void Trust(const std::string& host, const std::string& dir, const struct stat& dirStat);

  ListingCache listings_;
  std::unordered_map<std::string, ResolvedDirectory> resolvedDirectories_;
  bool trusting_ = false;
  // A directory whose listing is trusted: its path and its stat when the listing was trusted.
  struct TrustedDirectory {
    std::string host;
    struct stat dir {};
  };
  // The directory part of a host path as written -> the directory it was resolved to.
  std::unordered_map<std::string, TrustedDirectory, StringHash, std::equal_to<>> trustedDirs_;
};

}  // namespace tarvolin::posix
