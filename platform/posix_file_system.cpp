#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/host_path.h"

namespace tarvolin {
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
constexpr std::size_t kMaxResolvedDirectories = 1024;
constexpr std::size_t kCopyBufferSize = 1 << 20;

// A name in upper case as the program compares names.
std::string UpperCaseName(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    c = static_cast<char>(Cp1251UpCase(static_cast<unsigned char>(c)));
  }
  return out;
}

bool HasWildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

// Whether name matches mask, '*' standing for any run of bytes and '?' for one byte.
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

bool IsReadOnly(mode_t mode) {
  return (mode & 0222) == 0;
}

// The directory part of a host path, "." when it has none.
std::string DirectoryOf(const std::string& host) {
  const auto slash = host.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : host.substr(0, slash);
}

// The last component of a host path.
std::string NameOf(const std::string& host) {
  const auto slash = host.rfind('/');
  return slash == std::string::npos ? host : host.substr(slash + 1);
}

// A directory path for the system: the empty path of a relative walk is the current directory.
const char* DirArg(const std::string& dir) {
  return dir.empty() ? "." : dir.c_str();
}

std::string Joined(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (!path.empty() && path.back() != '/') {
    path += '/';
  }
  path += name;
  return path;
}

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
  void Reset() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

 private:
  int fd_;
};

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

// The stat of what a resolved path names, symbolic links followed.
bool StatTarget(const Resolved& path, struct stat& st) {
  if (path.missing) {
    return false;
  }
  if (path.haveEntry && !S_ISLNK(path.entry.st_mode)) {
    st = path.entry;
    return true;
  }
  return ::stat(path.host.c_str(), &st) == 0;
}

// Opens a regular file for reading. The entry is checked before the open so that a FIFO is never
// opened (that could block), and the opened file again, since the entry may have been swapped.
Fd OpenRegularFile(const Resolved& path, struct stat& st) {
  if (!StatTarget(path, st) || !S_ISREG(st.st_mode)) {
    return Fd();
  }
  Fd fd(::open(path.host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))) {
    fd.Reset();
  }
  return fd;
}

bool IsRegularFile(const Resolved& path) {
  struct stat st {};
  return StatTarget(path, st) && S_ISREG(st.st_mode);
}

bool IsRegularFile(const std::string& host) {
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A unique hidden file in a directory, removed again unless it was renamed into place.
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    fd_.Reset();
    if (!path_.empty()) {
      ::unlink(path_.c_str());
    }
  }

  bool Create(const std::string& dir, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string path = Joined(dir, ".~tarvolin-" + RandomHex());
      const int fd =
          ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
      if (fd >= 0) {
        fd_ = Fd(fd);
        path_ = std::move(path);
        return true;
      }
      if (errno != EEXIST) {
        return false;
      }
    }
    return false;
  }

  // An unnamed file in dir, which gets a name only once it is complete (LinkAs): a copy that
  // fails, or is killed half way, leaves nothing behind, and no rename is needed. False where the
  // system offers no such files; Create then does the work.
  bool CreateUnnamed(const std::string& dir, mode_t mode) {
#if defined(__linux__) && defined(O_TMPFILE)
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

  int fd() const {
    return fd_.get();
  }

  // Closes the file; a write error that the system reports only now fails it.
  bool Close() {
    return ::close(fd_.Release()) == 0;
  }

  bool RenameTo(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) {
      return false;
    }
    path_.clear();
    return true;
  }

  // Gives the unnamed file its name; fails when the name exists (it appeared meanwhile).
  bool LinkAs(const std::string& target) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      return false;
    }
    if (!Close()) {
      ::unlink(target.c_str());
      return false;
    }
    return true;
  }

 private:
  // Names need only be unlikely to collide: O_EXCL settles the rest.
  static std::string RandomHex() {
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

  Fd fd_;
  std::string path_;
};

}  // namespace

struct PosixFileSystem::Impl {
  // The entries of one directory by the upper case of their program names.
  struct Listing {
    timespec modified{};
    timespec changed{};
    std::int64_t readAt = 0;  // monotonic clock
    bool racy = false;        // the stamps may hide a change made just after the read
    bool patched = false;     // brought up to date with our own changes since readAt
    // Upper-case program name -> host names in byte order.
    std::unordered_map<std::string, std::vector<std::string>> byKey;

    // The entry that a component names: itself when it exists as written, else the first match.
    const std::string* Find(std::string_view component) const {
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
  };
  using DirId = std::pair<dev_t, ino_t>;

  // A directory path as written that does not exist, and the directory it was resolved to.
  struct ResolvedDirectory {
    std::string host;
    DirId id;
  };

  std::map<DirId, Listing> listings;
  std::unordered_map<std::string, ResolvedDirectory> resolvedDirectories;
  std::vector<char> buffer;

  void DropCaches() noexcept {
    listings.clear();
    resolvedDirectories.clear();
  }

  static bool SameStamps(const Listing& listing, const struct stat& st) {
    const timespec& m = ModifiedAt(st);
    const timespec& c = ChangedAt(st);
    return listing.modified.tv_sec == m.tv_sec && listing.modified.tv_nsec == m.tv_nsec &&
           listing.changed.tv_sec == c.tv_sec && listing.changed.tv_nsec == c.tv_nsec;
  }

  static void TakeStamps(Listing& listing, const struct stat& st) {
    listing.modified = ModifiedAt(st);
    listing.changed = ChangedAt(st);
    const std::int64_t newest =
        std::max(Nanoseconds(listing.modified), Nanoseconds(listing.changed));
    listing.racy = Now(CLOCK_REALTIME) - newest < kRacyWindowNs;
  }

  static bool StillValid(const Listing& listing, const struct stat& st) {
    if (!SameStamps(listing, st)) {
      return false;
    }
    if (!listing.racy) {
      return true;
    }
    return listing.patched && Now(CLOCK_MONOTONIC) - listing.readAt < kPatchedTrustNs;
  }

  // The listing of a directory, read again when the directory changed since; nullptr when it
  // cannot be read. dirStat is a fresh stat of the directory; a new read updates it.
  const Listing* ListingOf(const std::string& dir, struct stat& dirStat) {
    const auto found = listings.find({dirStat.st_dev, dirStat.st_ino});
    if (found != listings.end()) {
      if (StillValid(found->second, dirStat)) {
        return &found->second;
      }
      listings.erase(found);
    }

    Fd fd(::open(DirArg(dir), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd || ::fstat(fd.get(), &dirStat) != 0) {
      return nullptr;
    }
    DIR* stream = ::fdopendir(fd.get());
    if (stream == nullptr) {
      return nullptr;
    }
    fd.Release();
    struct Closer {
      DIR* d;
      ~Closer() { ::closedir(d); }
    } closer{stream};

    Listing listing;
    TakeStamps(listing, dirStat);
    listing.readAt = Now(CLOCK_MONOTONIC);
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
      return nullptr;
    }
    for (auto& [key, names] : listing.byKey) {
      std::sort(names.begin(), names.end());
    }
    if (listings.size() >= kMaxListings) {
      listings.clear();
    }
    return &(listings[{dirStat.st_dev, dirStat.st_ino}] = std::move(listing));
  }

  // Brings a cached listing up to date after this object added or removed name in dir; before is
  // the directory's stat taken before the change. A listing that was already out of date is
  // dropped instead.
  void NoteChange(const std::string& dir, const struct stat& before, const std::string& name,
                  bool added) {
    const auto found = listings.find({before.st_dev, before.st_ino});
    if (found == listings.end()) {
      return;
    }
    Listing& listing = found->second;
    struct stat after {};
    const auto program = ProgramPathFromHost(name);
    if (!SameStamps(listing, before) || ::stat(DirArg(dir), &after) != 0 ||
        after.st_dev != before.st_dev || after.st_ino != before.st_ino) {
      listings.erase(found);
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

  struct Part {
    std::size_t begin;
    std::size_t end;
  };

  static std::vector<Part> Split(const std::string& host) {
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

  // The directory named by the first count components of host, each found with letter case
  // ignored where it does not exist as written; false when there is none. A directory resolved
  // this way is remembered, so that a path spelled in another case (the destination folder of a
  // run of copies is upper-cased) costs two stats: the spelling as written, which still wins once
  // it exists, and the directory found before, which must still be the same one.
  bool ResolveDirectory(const std::string& host, const std::vector<Part>& parts, std::size_t count,
                        std::string& dir, struct stat& dirStat) {
    std::string written = count == 0 ? std::string(host.front() == '/' ? "/" : "")
                                     : host.substr(0, parts[count - 1].end);
    if (::stat(DirArg(written), &dirStat) == 0) {
      dir = std::move(written);
      return S_ISDIR(dirStat.st_mode);
    }
    if (count == 0 || (errno != ENOENT && errno != ENOTDIR)) {
      return false;
    }
    if (const auto known = resolvedDirectories.find(written); known != resolvedDirectories.end()) {
      if (::stat(known->second.host.c_str(), &dirStat) == 0 && S_ISDIR(dirStat.st_mode) &&
          DirId{dirStat.st_dev, dirStat.st_ino} == known->second.id) {
        dir = known->second.host;
        return true;
      }
      resolvedDirectories.erase(known);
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
      const Listing* listing = ListingOf(parent, dirStat);
      const std::string* match = listing ? listing->Find(component) : nullptr;
      if (match == nullptr) {
        return false;
      }
      dir = Joined(parent, *match);
    }
    if (::stat(dir.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode)) {
      return false;
    }
    if (resolvedDirectories.size() >= kMaxResolvedDirectories) {
      resolvedDirectories.clear();
    }
    resolvedDirectories[std::move(written)] = {dir, {dirStat.st_dev, dirStat.st_ino}};
    return true;
  }

  // The host path to use for a host path as the program spelled it: tried as written first (one
  // lstat); otherwise each component that does not exist as written is replaced by its first
  // case-insensitive match, and a last component without a match stays as written.
  Resolved ResolveHost(const std::string& host) {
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
      const Listing* listing = ListingOf(dir, path.dir);
      const std::string* match = listing ? listing->Find(component) : nullptr;
      path.host = Joined(dir, match ? std::string_view(*match) : component);
      path.missing = listing != nullptr && match == nullptr;
    }
    if (host.back() == '/') {
      path.host += '/';
      path.haveDir = false;
    }
    return path;
  }

  std::optional<Resolved> Resolve(std::string_view program) {
    const auto host = HostPathFromProgram(program);
    if (!host) {
      return std::nullopt;
    }
    return ResolveHost(*host);
  }

  // The host names matching a mask whose last component holds wildcards, in byte order, with the
  // resolved directory they lie in.
  std::vector<std::string> Matches(const std::string& mask, std::string& dir) {
    std::vector<std::string> names;
    const std::vector<Part> parts = Split(mask);
    struct stat dirStat {};
    const auto pattern = ProgramPathFromHost(NameOf(mask));
    if (parts.empty() || !pattern ||
        !ResolveDirectory(mask, parts, parts.size() - 1, dir, dirStat)) {
      return names;
    }
    const Listing* listing = ListingOf(dir, dirStat);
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

  // Copies in to out: copy_file_range where the kernel offers it, read and write where it does not
  // (another file system, an old kernel) or where the file holds more than its size told.
  bool CopyData(int in, int out, off_t size) {
    off_t copied = 0;
#if defined(__linux__)
    while (copied < size) {
      const ssize_t n =
          ::copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(size - copied), 0);
      if (n > 0) {
        copied += n;
        continue;
      }
      if (n == 0) {
        return true;  // the file shrank
      }
      if (errno == EINTR) {
        continue;
      }
      if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
        break;
      }
      return false;
    }
    if (copied > 0 && copied == size) {
      return true;
    }
#endif
    (void)copied;
    (void)size;
    buffer.resize(kCopyBufferSize);
    for (;;) {
      const ssize_t n = ::read(in, buffer.data(), buffer.size());
      if (n == 0) {
        return true;
      }
      if (n < 0) {
        if (errno == EINTR) {
          continue;
        }
        return false;
      }
      if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(n))) {
        return false;
      }
    }
  }

  ReadResult Read(const std::string& path, std::string& contents, std::uint64_t maxBytes) {
    const auto resolved = Resolve(path);
    struct stat st {};
    const Fd fd = resolved ? OpenRegularFile(*resolved, st) : Fd();
    if (!fd) {
      return ReadResult::kCannotOpen;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
      return ReadResult::kTooLarge;
    }
    // Never more than one byte past the limit, however the file changes while it is read.
    const std::uint64_t limit = maxBytes == UINT64_MAX ? maxBytes : maxBytes + 1;
    std::string data;
    data.resize(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size) + 1, limit));
    std::size_t size = 0;
    for (;;) {
      if (size == data.size()) {
        if (data.size() >= limit) {
          break;
        }
        data.resize(std::min<std::uint64_t>(std::max<std::size_t>(data.size() * 2, 4096), limit));
      }
      const ssize_t n = ::read(fd.get(), data.data() + size, data.size() - size);
      if (n == 0) {
        break;
      }
      if (n < 0) {
        if (errno == EINTR) {
          continue;
        }
        return ReadResult::kCannotOpen;
      }
      size += static_cast<std::size_t>(n);
    }
    if (size > maxBytes) {
      return ReadResult::kTooLarge;
    }
    data.resize(size);
    contents = std::move(data);
    return ReadResult::kOk;
  }

  // The stat of the directory that holds a resolved path, taken before this object changes it.
  static bool DirectoryBefore(const Resolved& path, const std::string& dir, struct stat& st) {
    if (path.haveDir) {
      st = path.dir;
      return true;
    }
    return ::stat(DirArg(dir), &st) == 0 && S_ISDIR(st.st_mode);
  }

  bool Copy(const std::string& source, const std::string& destination) {
    const auto from = Resolve(source);
    const auto to = Resolve(destination);
    if (!from || !to) {
      return false;
    }
    struct stat sourceStat {};
    const Fd in = OpenRegularFile(*from, sourceStat);
    if (!in) {
      return false;
    }
    struct stat st {};
    const bool replacing = StatTarget(*to, st);
    if (replacing) {
      // The same file under another name, a directory, a device or a read-only file stays.
      if (!S_ISREG(st.st_mode) || IsReadOnly(st.st_mode) ||
          (st.st_dev == sourceStat.st_dev && st.st_ino == sourceStat.st_ino)) {
        return false;
      }
    } else if (!to->missing && errno != ENOENT) {
      return false;
    }

    const std::string dir = DirectoryOf(to->host);
    struct stat dirBefore {};
    if (!DirectoryBefore(*to, dir, dirBefore)) {
      return false;
    }
    // A new file is written unnamed and linked into place; a file that is replaced gets a named
    // temporary file renamed over it, since a link cannot replace.
    TempFile temp;
    const bool unnamed = !replacing && temp.CreateUnnamed(dir, 0600);
    if ((!unnamed && !temp.Create(dir, 0600)) ||
        !CopyData(in.get(), temp.fd(), sourceStat.st_size)) {
      return false;
    }
    // The read-only state travels with the copy, as on Windows, and so do the times.
    const timespec times[2] = {AccessedAt(sourceStat), ModifiedAt(sourceStat)};
    if (::fchmod(temp.fd(), sourceStat.st_mode & 0777) != 0 || ::futimens(temp.fd(), times) != 0) {
      return false;
    }
    if (unnamed ? !temp.LinkAs(to->host) : !temp.Close() || !temp.RenameTo(to->host)) {
      return false;
    }
    NoteChange(dir, dirBefore, NameOf(to->host), true);
    return true;
  }

  bool Delete(const std::string& path) {
    const auto resolved = Resolve(path);
    struct stat st {};
    if (!resolved || !StatTarget(*resolved, st) || !S_ISREG(st.st_mode) || IsReadOnly(st.st_mode)) {
      return false;
    }
    const std::string dir = DirectoryOf(resolved->host);
    struct stat dirBefore {};
    if (!DirectoryBefore(*resolved, dir, dirBefore) || ::unlink(resolved->host.c_str()) != 0) {
      return false;
    }
    NoteChange(dir, dirBefore, NameOf(resolved->host), false);
    return true;
  }

  bool Write(const std::string& path, const std::string& contents) {
    const auto resolved = Resolve(path);
    if (!resolved) {
      return false;
    }
    struct stat old {};
    const bool replacing = StatTarget(*resolved, old);
    if (replacing ? !S_ISREG(old.st_mode) || IsReadOnly(old.st_mode)
                  : !resolved->missing && errno != ENOENT) {
      return false;
    }
    const std::string dir = DirectoryOf(resolved->host);
    struct stat dirBefore {};
    if (!DirectoryBefore(*resolved, dir, dirBefore)) {
      return false;
    }
    TempFile temp;
    // A new file gets 0666 less the umask from open; a replaced one keeps its permissions (the
    // owner of the directory may not own the file, so that part is best effort).
    if (!temp.Create(dir, 0666)) {
      return false;
    }
    if (replacing) {
      (void)::fchmod(temp.fd(), old.st_mode & 0777);
    }
    if (!WriteAll(temp.fd(), contents.data(), contents.size()) || ::fsync(temp.fd()) != 0 ||
        !temp.Close() || !temp.RenameTo(resolved->host)) {
      return false;
    }
    // The rename itself lasts only once the directory is on the disk too.
    if (const Fd dirFd(::open(DirArg(dir), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dirFd) {
      (void)::fsync(dirFd.get());
    }
    NoteChange(dir, dirBefore, NameOf(resolved->host), true);
    return true;
  }
};

PosixFileSystem::PosixFileSystem() : impl_(std::make_unique<Impl>()) {}

PosixFileSystem::~PosixFileSystem() = default;

// Every entry point turns an exception (memory) into a failure; the caches may then be half
// updated, so they are dropped.

bool PosixFileSystem::FileExists(const std::string& path) {
  try {
    const auto host = HostPathFromProgram(path);
    if (!host) {
      return false;
    }
    if (HasWildcards(NameOf(*host))) {
      std::string dir;
      const auto names = impl_->Matches(*host, dir);
      return !names.empty() && IsRegularFile(Joined(dir, names.front()));
    }
    return IsRegularFile(impl_->ResolveHost(*host));
  } catch (...) {
    impl_->DropCaches();
    return false;
  }
}

ReadResult PosixFileSystem::ReadWholeFile(const std::string& path, std::string& contents,
                                          std::uint64_t maxBytes) {
  try {
    return impl_->Read(path, contents, maxBytes);
  } catch (...) {
    impl_->DropCaches();
    return ReadResult::kCannotOpen;
  }
}

std::int64_t PosixFileSystem::FileSize(const std::string& path) {
  try {
    const auto resolved = impl_->Resolve(path);
    struct stat st {};
    return resolved && OpenRegularFile(*resolved, st) ? static_cast<std::int64_t>(st.st_size) : -1;
  } catch (...) {
    impl_->DropCaches();
    return -1;
  }
}

std::vector<std::string> PosixFileSystem::FindFiles(const std::string& mask) {
  try {
    std::vector<std::string> found;
    const auto host = HostPathFromProgram(mask);
    if (!host) {
      return found;
    }
    if (!HasWildcards(NameOf(*host))) {
      const Resolved resolved = impl_->ResolveHost(*host);
      if (IsRegularFile(resolved)) {
        if (auto program = ProgramPathFromHost(NameOf(resolved.host))) {
          found.push_back(std::move(*program));
        }
      }
      return found;
    }
    std::string dir;
    for (const auto& name : impl_->Matches(*host, dir)) {
      if (IsRegularFile(Joined(dir, name))) {
        if (auto program = ProgramPathFromHost(name)) {
          found.push_back(std::move(*program));
        }
      }
    }
    return found;
  } catch (...) {
    impl_->DropCaches();
    return {};
  }
}

bool PosixFileSystem::CopyFile(const std::string& source, const std::string& destination) {
  try {
    return impl_->Copy(source, destination);
  } catch (...) {
    impl_->DropCaches();
    return false;
  }
}

bool PosixFileSystem::DeleteFile(const std::string& path) {
  try {
    return impl_->Delete(path);
  } catch (...) {
    impl_->DropCaches();
    return false;
  }
}

bool PosixFileSystem::WriteWholeFile(const std::string& path, const std::string& contents) {
  try {
    return impl_->Write(path, contents);
  } catch (...) {
    impl_->DropCaches();
    return false;
  }
}

bool PosixFileSystem::DirectoryExists(const std::string& path) {
  try {
    const auto resolved = impl_->Resolve(path);
    struct stat st {};
    return resolved && StatTarget(*resolved, st) && S_ISDIR(st.st_mode);
  } catch (...) {
    impl_->DropCaches();
    return false;
  }
}

std::string PosixFileSystem::FileId(const std::string& path) {
  try {
    const auto resolved = impl_->Resolve(path);
    struct stat st {};
    if (!resolved || !StatTarget(*resolved, st) || !S_ISREG(st.st_mode)) {
      return {};
    }
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  } catch (...) {
    impl_->DropCaches();
    return {};
  }
}

std::optional<std::string> PosixFileSystem::HostPathOf(const std::string& path) {
  try {
    const auto resolved = impl_->Resolve(path);
    if (!resolved) {
      return std::nullopt;
    }
    return resolved->host;
  } catch (...) {
    impl_->DropCaches();
    return std::nullopt;
  }
}

}  // namespace tarvolin
