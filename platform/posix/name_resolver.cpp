// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/name_resolver.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/host_path.h"
#include "platform/posix/support.h"

namespace tarvolin::posix {
namespace {

constexpr std::size_t kMaxResolvedDirectories = 1024;

}  // namespace

FsStatus StatTarget(const Resolved& path, struct stat& st) {
  if (path.missing) {
    return SystemFailure(ENOENT);
  }
  if (path.haveEntry && !S_ISLNK(path.entry.st_mode)) {
    st = path.entry;
    return {};
  }
  if (::stat(path.host.c_str(), &st) != 0) {
    return LastSystemFailure();
  }
  return {};
}

bool IsRegularFile(const Resolved& path) {
  struct stat st {};
  return StatTarget(path, st) && S_ISREG(st.st_mode);
}

bool IsRegularFile(const std::string& host) {
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HasWildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

bool MatchesMask(std::string_view mask, std::string_view name) {
  std::size_t m = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') {
    ++m;
  }
  return m == mask.size();
}

std::vector<NameResolver::Part> NameResolver::Split(const std::string& host) {
  std::vector<Part> parts;
  for (std::size_t i = 0; i < host.size();) {
    const std::size_t end = std::min(host.find('/', i), host.size());
    if (end > i) {
      parts.push_back({i, end});
    }
    i = end + 1;
  }
  return parts;
}

// The directory named by the first count components of host, each found with letter case ignored
// where it does not exist as written; false when there is none. A directory resolved this way is
// remembered, so that a path spelled in another case (the destination folder of a run of copies
// is upper-cased) costs two stats: the spelling as written, which still wins once it exists, and
// the directory found before, which must still be the same one.
bool NameResolver::ResolveDirectory(const std::string& host, const std::vector<Part>& parts,
                                    std::size_t count, std::string& dir, struct stat& dirStat) {
  std::string written = count == 0 ? std::string(host.front() == '/' ? "/" : "")
                                   : host.substr(0, parts[count - 1].end);
  if (::stat(DirArg(written), &dirStat) == 0) {
    dir = std::move(written);
    return S_ISDIR(dirStat.st_mode);
  }
  if (count == 0 || (errno != ENOENT && errno != ENOTDIR)) {
    return false;
  }
  if (const auto known = resolvedDirectories_.find(written); known != resolvedDirectories_.end()) {
    if (::stat(known->second.host.c_str(), &dirStat) == 0 && S_ISDIR(dirStat.st_mode) &&
        DirId{dirStat.st_dev, dirStat.st_ino} == known->second.id) {
      dir = known->second.host;
      return true;
    }
    resolvedDirectories_.erase(known);
  }

  std::string parent;
  if (!ResolveDirectory(host, parts, count - 1, parent, dirStat)) {
    return false;
  }
  const Part& part = parts[count - 1];
  const std::string_view component(host.data() + part.begin, part.end - part.begin);
  if (component == "." || component == "..") {
    dir = Joined(parent, component);
  } else {
    const Listing* listing = listings_.ListingOf(parent, dirStat);
    const std::string* match = listing ? listing->Find(component) : nullptr;
    if (match == nullptr) {
      return false;
    }
    dir = Joined(parent, *match);
  }
  if (::stat(dir.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode)) {
    return false;
  }
  if (resolvedDirectories_.size() >= kMaxResolvedDirectories) {
    resolvedDirectories_.clear();
  }
  resolvedDirectories_[std::move(written)] = {dir, {dirStat.st_dev, dirStat.st_ino}};
  return true;
}

namespace {

// Where the last component of a host path begins; npos when the path ends in a slash or its last
// component is "." or "..", which name directories.
std::size_t LastComponentAt(std::string_view host) {
  const std::size_t at = host.rfind('/') + 1;
  const std::string_view last = host.substr(at);
  return last.empty() || last == "." || last == ".." ? std::string_view::npos : at;
}

}  // namespace

// The answer of the listing of a trusted directory; nothing when the path's directory has none.
std::optional<Resolved> NameResolver::ResolveInTrustedListing(const std::string& host) {
  const std::size_t at = LastComponentAt(host);
  if (at == std::string::npos) {
    return std::nullopt;
  }
  const auto trusted = trustedDirs_.find(std::string_view(host).substr(0, at));
  if (trusted == trustedDirs_.end()) {
    return std::nullopt;
  }
  const TrustedDirectory& dir = trusted->second;
  const Listing* listing = listings_.Kept({dir.dir.st_dev, dir.dir.st_ino});
  if (listing == nullptr) {
    return std::nullopt;
  }
  const std::string_view component = std::string_view(host).substr(at);
  const std::string* match = listing->Find(component);
  Resolved path;
  path.host = Joined(dir.host, match ? std::string_view(*match) : component);
  path.missing = match == nullptr;
  // A listing that the change reports keep is known by the directory's identity alone; one kept
  // by the time stamps needs them fresh.
  path.haveDir = listing->watched;
  path.dir = dir.dir;
  return path;
}

// Trusts the listing of dir, the directory that the directory part of host resolved to.
void NameResolver::Trust(const std::string& host, const std::string& dir,
                         const struct stat& dirStat) {
  const std::size_t at = LastComponentAt(host);
  if (at != std::string::npos) {
    trustedDirs_.try_emplace(host.substr(0, at), TrustedDirectory{dir, dirStat});
  }
}

Resolved NameResolver::ResolveHost(const std::string& host) {
  if (trusting_) {
    if (auto trusted = ResolveInTrustedListing(host)) {
      return std::move(*trusted);
    }
  }
  Resolved path;
  path.host = host;
  if (::lstat(host.c_str(), &path.entry) == 0) {
    path.haveEntry = true;
    return path;
  }
  if (errno != ENOENT && errno != ENOTDIR) {
    return path;
  }
  const std::vector<Part> parts = Split(host);
  if (parts.empty()) {
    return path;
  }
  std::string dir;
  if (!ResolveDirectory(host, parts, parts.size() - 1, dir, path.dir)) {
    path.missing = true;
    return path;
  }
  const Part& last = parts.back();
  const std::string_view component(host.data() + last.begin, last.end - last.begin);
  if (component == "." || component == "..") {
    path.host = Joined(dir, component);
  } else {
    path.haveDir = true;
    const Listing* listing = listings_.ListingOf(dir, path.dir);
    const std::string* match = listing ? listing->Find(component) : nullptr;
    if (listing != nullptr && trusting_) {
      Trust(host, dir, path.dir);
    }
    path.host = Joined(dir, match ? std::string_view(*match) : component);
    path.missing = listing != nullptr && match == nullptr;
  }
  if (host.back() == '/') {
    path.host += '/';
    path.haveDir = false;
  }
  return path;
}

std::optional<Resolved> NameResolver::Resolve(std::string_view program) {
  const auto host = HostPathFromProgram(program);
  if (!host) {
    return std::nullopt;
  }
  return ResolveHost(*host);
}

std::vector<std::string> NameResolver::Matches(const std::string& mask, std::string& dir) {
  std::vector<std::string> names;
  const std::vector<Part> parts = Split(mask);
  struct stat dirStat {};
  const auto pattern = ProgramPathFromHost(NameOf(mask));
  if (parts.empty() || !pattern || !ResolveDirectory(mask, parts, parts.size() - 1, dir, dirStat)) {
    return names;
  }
  const Listing* listing = listings_.ListingOf(dir, dirStat);
  if (listing == nullptr) {
    return names;
  }
  const std::string upperPattern = UpperCaseName(*pattern);
  for (const auto& [key, hosts] : listing->byKey) {
    if (MatchesMask(upperPattern, key)) {
      names.insert(names.end(), hosts.begin(), hosts.end());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tarvolin::posix
