// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/copy_batch.h"
#include "platform/host_path.h"
#include "platform/posix/fd.h"
#include "platform/posix/name_resolver.h"
#include "platform/posix/support.h"
#include "platform/posix/trash.h"
#include "platform/read_whole_file.h"

namespace tarvolin {
namespace {

using posix::Fd;
using posix::Resolved;

constexpr std::size_t kCopyBufferSize = 1 << 20;

// What a program path that names no host file (a drive colon) fails with.
constexpr FsStatus kNoHostPath{FsError::kNotFound, 0};

// What an entry point fails with when memory runs out.
constexpr FsStatus kOutOfMemory{FsError::kOther, ENOMEM};

// Opens a regular file for reading. The entry is checked before the open so that a FIFO is never
// opened (that could block), and the opened file again, since the entry may have been swapped.
FsStatus OpenRegularFile(const Resolved& path, Fd& fd, struct stat& st) {
  if (const FsStatus target = posix::StatTarget(path, st); !target) {
    return target;
  }
  if (!S_ISREG(st.st_mode)) {
    return {FsError::kNotAFile, 0};
  }
  fd = Fd(::open(path.host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd) {
    return posix::LastSystemFailure();
  }
  if (::fstat(fd.get(), &st) != 0) {
    const FsStatus failure = posix::LastSystemFailure();
    fd.Reset();
    return failure;
  }
  if (!S_ISREG(st.st_mode)) {
    fd.Reset();
    return {FsError::kNotAFile, 0};
  }
  return {};
}

// Whether a file may be written where target, the StatTarget of a resolved path, found old: the
// path names nothing yet (replacing false), or a regular file that is not read-only and, for a
// copy, not the source (replacing true).
FsStatus CheckTarget(const FsStatus& target, const struct stat& old, const struct stat* source,
                     bool& replacing) {
  replacing = static_cast<bool>(target);
  if (!replacing) {
    return target.systemError == ENOENT ? FsStatus{} : target;
  }
  if (source != nullptr && old.st_dev == source->st_dev && old.st_ino == source->st_ino) {
    return {FsError::kSameFile, 0};
  }
  if (!S_ISREG(old.st_mode)) {
    return {FsError::kNotAFile, 0};
  }
  if (posix::IsReadOnly(old.st_mode)) {
    return {FsError::kReadOnly, 0};
  }
  return {};
}

// The stat of the directory that holds a resolved path, taken before this object changes it.
FsStatus DirectoryBefore(const Resolved& path, const std::string& dir, struct stat& st) {
  if (path.haveDir) {
    st = path.dir;
    return {};
  }
  if (::stat(posix::DirArg(dir), &st) != 0) {
    return posix::LastSystemFailure();
  }
  // A file where the directory should be: creating a name inside it fails with ENOTDIR.
  return S_ISDIR(st.st_mode) ? FsStatus{} : posix::SystemFailure(ENOTDIR);
}

// The device and inode of a stat as a key.
std::string IdOf(const struct stat& st) {
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// Whether the regular file at host, of stat st, can be opened for reading by user, the
// effective user. Its owner is bound by the owner's bits alone (an access list never narrows
// them); anyone else is asked of the system, which weighs groups, access lists and privileges.
bool CanRead(const std::string& host, const struct stat& st, uid_t user) {
  if (st.st_uid == user && (st.st_mode & S_IRUSR) != 0) {
    return true;
  }
  return ::faccessat(AT_FDCWD, host.c_str(), R_OK, AT_EACCESS) == 0;
}

}  // namespace

// A copy on its way: its names resolved, then its new contents written to a temporary file beside
// the destination until it takes the destination's name.
struct PendingCopy {
  Resolved from;
  FsStatus present;  // the destination's StatTarget
  struct stat old {};
  posix::TempFile temp;
  std::string dir;     // the destination's folder, a host path
  std::string target;  // the destination, a host path
  struct stat dirBefore {};
  bool replacing = false;  // the destination exists and is replaced
};

struct PosixFileSystem::Impl {
  posix::NameResolver names;
  std::vector<char> buffer;
  std::set<posix::DirId> swept;  // the directories already freed of stale temporary files
  uid_t user = ::geteuid();      // the program never changes its user
  bool copiesAwaitDurable = false;

  // The size the file list shows for one file: its size, or -1 when it cannot be read.
  std::int64_t ShownSize(const std::string& host, const struct stat& st) const {
    return CanRead(host, st, user) ? static_cast<std::int64_t>(st.st_size) : -1;
  }

  // Every entry point runs its body through here: an exception (memory, std::bad_alloc) becomes
  // the fallback result, and the caches, which it may have left half updated, are dropped.
  template <typename Result, typename Body>
  Result Guarded(Result fallback, Body&& body) noexcept {
    try {
      return body();
    } catch (...) {
      names.DropCaches();
      return fallback;
    }
  }

  // Copies in to out: copy_file_range where the kernel offers it, read and write where it does not
  // (another file system, an old kernel) or where the file holds more than its size told.
  static FsStatus CopyData(int in, int out, off_t size, std::vector<char>& buffer) {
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
        return {};  // the file shrank
      }
      if (errno == EINTR) {
        continue;
      }
      if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
        break;
      }
      return posix::LastSystemFailure();
    }
    if (copied > 0 && copied == size) {
      return {};
    }
#endif
    (void)copied;
    (void)size;
    if (buffer.size() < kCopyBufferSize) {
      buffer.resize(kCopyBufferSize);
    }
    for (;;) {
      const ssize_t n = ::read(in, buffer.data(), buffer.size());
      if (n == 0) {
        return {};
      }
      if (n < 0) {
        if (errno == EINTR) {
          continue;
        }
        return posix::LastSystemFailure();
      }
      if (const FsStatus written = posix::WriteAll(out, buffer.data(), static_cast<std::size_t>(n));
          !written) {
        return written;
      }
    }
  }

  // Resolves a path that is about to be written. The first time a directory is written, the
  // temporary files that killed writers left in it go; when some did, the caches forget what
  // they knew of it and the path is resolved again.
  std::optional<Resolved> ResolveForWriting(const std::string& path) {
    auto resolved = names.Resolve(path);
    if (!resolved) {
      return resolved;
    }
    const std::string dir = posix::DirectoryOf(resolved->host);
    struct stat st {};
    if (resolved->haveDir) {
      st = resolved->dir;  // the resolution stated it already
    } else if (::stat(posix::DirArg(dir), &st) != 0) {
      return resolved;
    }
    if (!S_ISDIR(st.st_mode) || !swept.insert({st.st_dev, st.st_ino}).second) {
      return resolved;
    }
    if (posix::SweepStaleTempFiles(dir) > 0) {
      names.DropCaches();
      resolved = names.Resolve(path);
    }
    return resolved;
  }

  // Into a std::string or a ByteBuffer.
  template <typename Buffer>
  FsStatus Read(const std::string& path, Buffer& contents, std::uint64_t maxBytes) {
    const auto resolved = names.Resolve(path);
    if (!resolved) {
      return kNoHostPath;
    }
    Fd fd;
    struct stat st {};
    if (const FsStatus opened = OpenRegularFile(*resolved, fd, st); !opened) {
      return opened;
    }
    const auto readSome = [&fd](char* into, std::size_t room, std::size_t& got) -> FsStatus {
      for (;;) {
        const ssize_t n = ::read(fd.get(), into, room);
        if (n >= 0) {
          got = static_cast<std::size_t>(n);
          return {};
        }
        if (errno != EINTR) {
          return posix::LastSystemFailure();
        }
      }
    };
    if constexpr (std::is_same_v<Buffer, ByteBuffer>) {
      return ReadWholeFileWith(static_cast<std::uint64_t>(st.st_size), maxBytes, readSome, contents,
                               posix::MapInAhead);
    } else {
      return ReadWholeFileWith(static_cast<std::uint64_t>(st.st_size), maxBytes, readSome, contents,
                               posix::ReserveMapped);
    }
  }

  // The copy; keep, when given, is asked about an existing destination by its id, and kept tells
  // that it answered true and nothing was written.
  FsStatus Copy(const std::string& source, const std::string& destination,
                const std::function<bool(const std::string&)>* keep, bool& kept) {
    PendingCopy copy;
    if (const FsStatus prepared = PrepareCopy(source, destination, keep, kept, copy);
        !prepared || kept) {
      return prepared;
    }
    if (const FsStatus written = WriteCopy(copy, buffer, copiesAwaitDurable); !written) {
      return written;
    }
    // New contents go on the disk before they replace a file (a batch syncs them all at once).
    if (copy.replacing && ::fdatasync(copy.temp.fd()) != 0) {
      return posix::LastSystemFailure();
    }
    return PlaceCopy(copy);
  }

  // The first step of a copy, on the caller's thread: the names resolved and the destination
  // looked at, which asks the caches.
  FsStatus PrepareCopy(const std::string& source, const std::string& destination,
                       const std::function<bool(const std::string&)>* keep, bool& kept,
                       PendingCopy& copy) {
    kept = false;
    auto from = names.Resolve(source);
    const auto to = ResolveForWriting(destination);
    if (!from || !to) {
      return kNoHostPath;
    }
    copy.present = posix::StatTarget(*to, copy.old);
    if (keep != nullptr && copy.present && S_ISREG(copy.old.st_mode) && (*keep)(IdOf(copy.old))) {
      kept = true;
      return {};
    }
    copy.from = std::move(*from);
    copy.dir = posix::DirectoryOf(to->host);
    copy.target = to->host;
    return DirectoryBefore(*to, copy.dir, copy.dirBefore);
  }

  // The rest of the copy but its placing, on any thread: the source opened, the destination
  // checked against it, and the data, mode and times written to a temporary file beside it. When
  // the copy is to be made durable, the file starts on its way to the disk at once.
  static FsStatus WriteCopy(PendingCopy& copy, std::vector<char>& buffer, bool durable,
                            int dirFd = -1) {
    Fd in;
    struct stat sourceStat {};
    if (const FsStatus opened = OpenRegularFile(copy.from, in, sourceStat); !opened) {
      return opened;
    }
    // The same file under another name, a directory, a device or a read-only file stays.
    if (const FsStatus target = CheckTarget(copy.present, copy.old, &sourceStat, copy.replacing);
        !target) {
      return target;
    }
    if (const FsStatus created = copy.temp.Create(copy.dir, 0600, dirFd); !created) {
      return created;
    }
    if (const FsStatus copied = CopyData(in.get(), copy.temp.fd(), sourceStat.st_size, buffer);
        !copied) {
      return copied;
    }
    // The read-only state travels with the copy, as on Windows, and so do the times.
    const timespec times[2] = {posix::AccessedAt(sourceStat), posix::ModifiedAt(sourceStat)};
    if (::fchmod(copy.temp.fd(), sourceStat.st_mode & 0777) != 0 ||
        ::futimens(copy.temp.fd(), times) != 0) {
      return posix::LastSystemFailure();
    }
    if (durable || copy.replacing) {
      StartWriteBack(copy.temp.fd());
    }
    return {};
  }

  // The written copy put in place as its destination, and the caches told.
  FsStatus PlaceCopy(PendingCopy& copy) {
    if (const FsStatus placed = copy.temp.PlaceAs(copy.target, copy.replacing); !placed) {
      return placed;
    }
    NoteCopied(copy);
    return {};
  }

  void NoteCopied(const PendingCopy& copy) {
    names.NoteChange(copy.dir, copy.dirBefore, posix::NameOf(copy.target), true);
  }

  // Starts writing the file to the disk without waiting for it, so that the sync before a move
  // deletes its sources finds little left to do.
  static void StartWriteBack(int fd) {
#if defined(__linux__)
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
#endif
  }

  // Removes a regular file that is not read-only, with remove; unlink for a delete, the trash
  // for a move into it.
  template <typename Remove>
  FsStatus RemoveFile(const std::string& path, Remove&& remove) {
    const auto resolved = names.Resolve(path);
    if (!resolved) {
      return kNoHostPath;
    }
    struct stat st {};
    if (const FsStatus target = posix::StatTarget(*resolved, st); !target) {
      return target;
    }
    if (!S_ISREG(st.st_mode)) {
      return {FsError::kNotAFile, 0};
    }
    if (posix::IsReadOnly(st.st_mode)) {
      return {FsError::kReadOnly, 0};
    }
    const std::string dir = posix::DirectoryOf(resolved->host);
    struct stat dirBefore {};
    if (const FsStatus found = DirectoryBefore(*resolved, dir, dirBefore); !found) {
      return found;
    }
    if (const FsStatus removed = remove(resolved->host); !removed) {
      return removed;
    }
    names.NoteChange(dir, dirBefore, posix::NameOf(resolved->host), false);
    return {};
  }

  FsStatus Delete(const std::string& path) {
    return RemoveFile(path, [](const std::string& host) {
      return ::unlink(host.c_str()) == 0 ? FsStatus{} : posix::LastSystemFailure();
    });
  }

  FsStatus Trash(const std::string& path) {
    return RemoveFile(path, posix::MoveToTrash);
  }

  // The folder's absolute path with every link resolved, ending in a slash.
  std::string CanonicalFolder(const std::string& path) {
    const auto resolved = names.Resolve(path);
    if (!resolved) {
      return {};
    }
    char* canonical = ::realpath(posix::DirArg(resolved->host), nullptr);
    if (canonical == nullptr) {
      return {};
    }
    std::string key = canonical;
    std::free(canonical);
    struct stat st {};
    if (::stat(key.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      return {};
    }
    if (key.back() != '/') {
      key += '/';
    }
    return key;
  }

  FsStatus Write(const std::string& path, const std::string& contents) {
    const auto resolved = ResolveForWriting(path);
    if (!resolved) {
      return kNoHostPath;
    }
    bool replacing = false;
    struct stat old {};
    const FsStatus present = posix::StatTarget(*resolved, old);
    if (const FsStatus target = CheckTarget(present, old, nullptr, replacing); !target) {
      return target;
    }
    const std::string dir = posix::DirectoryOf(resolved->host);
    struct stat dirBefore {};
    if (const FsStatus found = DirectoryBefore(*resolved, dir, dirBefore); !found) {
      return found;
    }
    if (const FsStatus written = WriteReplacement(dir, resolved->host, contents, replacing, old);
        !written) {
      return written;
    }
    names.NoteChange(dir, dirBefore, posix::NameOf(resolved->host), true);
    return {};
  }

  // Writes contents to a temporary file of dir, puts it on the disk, then in place as target, and
  // puts the directory on the disk too: after a crash the file is wholly old or wholly new.
  static FsStatus WriteReplacement(const std::string& dir, const std::string& target,
                                   const std::string& contents, bool replacing,
                                   const struct stat& old) {
    posix::TempFile temp;
    // A new file gets 0666 less the umask from open; a replaced one keeps its permissions (the
    // owner of the directory may not own the file, so that part is best effort).
    if (const FsStatus created = temp.Create(dir, 0666); !created) {
      return created;
    }
    if (replacing) {
      (void)::fchmod(temp.fd(), old.st_mode & 0777);
    }
    if (const FsStatus written = posix::WriteAll(temp.fd(), contents.data(), contents.size());
        !written) {
      return written;
    }
    if (::fsync(temp.fd()) != 0) {
      return posix::LastSystemFailure();
    }
    if (const FsStatus placed = temp.PlaceAs(target, replacing); !placed) {
      return placed;
    }
    return SyncDirectory(dir);
  }

  // Puts a directory's entries on the disk. A directory that cannot be opened for it (no read
  // permission), or a file system that cannot sync one, is left as it is; a failed write is not.
  static FsStatus SyncDirectory(const std::string& dir) {
    const Fd dirFd(::open(posix::DirArg(dir), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd && ::fsync(dirFd.get()) != 0 && errno != EINVAL && errno != EROFS) {
      return posix::LastSystemFailure();
    }
    return {};
  }

  FsStatus Sync(const std::string& dir) {
    const auto resolved = names.Resolve(dir);
    if (!resolved) {
      return kNoHostPath;
    }
    struct stat st {};
    if (const FsStatus target = posix::StatTarget(*resolved, st); !target) {
      return target;
    }
    if (!S_ISDIR(st.st_mode)) {
      return posix::SystemFailure(ENOTDIR);
    }
    return SyncFileSystemOf(resolved->host);
  }

  // One sync of the whole file system that holds the host directory: far cheaper than one per
  // file of a large move.
  static FsStatus SyncFileSystemOf(const std::string& hostDir) {
    const Fd dirFd(::open(posix::DirArg(hostDir), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd) {
      return posix::LastSystemFailure();
    }
#if defined(__linux__)
    if (::syncfs(dirFd.get()) != 0) {
      return posix::LastSystemFailure();
    }
#else
    ::sync();
#endif
    return {};
  }

  FsStatus MakeDirectory(const std::string& path) {
    const auto resolved = names.Resolve(path);
    if (!resolved) {
      return kNoHostPath;
    }
    struct stat st {};
    if (::lstat(resolved->host.c_str(), &st) == 0) {
      return {FsError::kExists, EEXIST};
    }
    const std::string dir = posix::DirectoryOf(resolved->host);
    struct stat dirBefore {};
    if (const FsStatus found = DirectoryBefore(*resolved, dir, dirBefore); !found) {
      return found;
    }
    // 0777 less the umask, as a folder made by any other program.
    if (::mkdir(resolved->host.c_str(), 0777) != 0) {
      return posix::LastSystemFailure();
    }
    names.NoteChange(dir, dirBefore, posix::NameOf(resolved->host), true);
    return {};
  }

  FsStatus RemoveDirectory(const std::string& path) {
    const auto resolved = names.Resolve(path);
    if (!resolved) {
      return kNoHostPath;
    }
    // The entry itself: a symbolic link to a folder is not the folder.
    struct stat st {};
    if (::lstat(resolved->host.c_str(), &st) != 0) {
      return posix::LastSystemFailure();
    }
    if (!S_ISDIR(st.st_mode)) {
      return {FsError::kNotAFile, ENOTDIR};
    }
    const std::string dir = posix::DirectoryOf(resolved->host);
    struct stat dirBefore {};
    if (const FsStatus found = DirectoryBefore(*resolved, dir, dirBefore); !found) {
      return found;
    }
    // rmdir removes nothing but an empty folder, so another program's new file keeps it.
    if (::rmdir(resolved->host.c_str()) != 0) {
      return posix::LastSystemFailure();
    }
    names.NoteChange(dir, dirBefore, posix::NameOf(resolved->host), false);
    return {};
  }

  bool Exists(const std::string& path) {
    const auto host = HostPathFromProgram(path);
    if (!host) {
      return false;
    }
    if (posix::HasWildcards(posix::NameOf(*host))) {
      std::string dir;
      const auto found = names.Matches(*host, dir);
      return !found.empty() && posix::IsRegularFile(posix::Joined(dir, found.front()));
    }
    return posix::IsRegularFile(names.ResolveHost(*host));
  }

  // One resolution and one stat of the file for all answers; with wildcards, one stat of each
  // match.
  FileProbe Probe(const std::string& path) {
    const auto host = HostPathFromProgram(path);
    if (!host) {
      return {};
    }
    if (posix::HasWildcards(posix::NameOf(*host))) {
      return ProbeMatches(path, *host);
    }
    const Resolved resolved = names.ResolveHost(*host);
    struct stat st {};
    if (!posix::StatTarget(resolved, st) || !S_ISREG(st.st_mode)) {
      return {};
    }
    return {true, ShownSize(resolved.host, st), IdOf(st)};
  }

  // The first match tells whether the mask names a file; every regular match adds its size.
  FileProbe ProbeMatches(const std::string& path, const std::string& mask) {
    FileProbe probe;
    std::string dir;
    const auto found = names.Matches(mask, dir);
    for (std::size_t i = 0; i < found.size(); ++i) {
      const std::string host = posix::Joined(dir, found[i]);
      struct stat st {};
      if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        continue;
      }
      probe.exists = probe.exists || i == 0;
      probe.size += ShownSize(host, st);
    }
    if (!probe.exists) {
      return {};
    }
    const auto resolved = names.Resolve(path);
    struct stat st {};
    if (resolved && posix::StatTarget(*resolved, st) && S_ISREG(st.st_mode)) {
      probe.id = IdOf(st);
    }
    return probe;
  }

  std::vector<std::string> Find(const std::string& mask) {
    std::vector<std::string> found;
    const auto host = HostPathFromProgram(mask);
    if (!host) {
      return found;
    }
    if (!posix::HasWildcards(posix::NameOf(*host))) {
      const Resolved resolved = names.ResolveHost(*host);
      if (posix::IsRegularFile(resolved)) {
        if (auto program = ProgramPathFromHost(posix::NameOf(resolved.host))) {
          found.push_back(std::move(*program));
        }
      }
      return found;
    }
    std::string dir;
    for (const auto& name : names.Matches(*host, dir)) {
      if (posix::IsRegularFile(posix::Joined(dir, name))) {
        if (auto program = ProgramPathFromHost(name)) {
          found.push_back(std::move(*program));
        }
      }
    }
    return found;
  }
};

PosixFileSystem::PosixFileSystem() : impl_(std::make_unique<Impl>()) {}

PosixFileSystem::~PosixFileSystem() = default;

bool PosixFileSystem::FileExists(const std::string& path) {
  return impl_->Guarded(false, [&] { return impl_->Exists(path); });
}

FsStatus PosixFileSystem::ReadWholeFile(const std::string& path, std::string& contents,
                                        std::uint64_t maxBytes) {
  return impl_->Guarded(kOutOfMemory, [&] { return impl_->Read(path, contents, maxBytes); });
}

FsStatus PosixFileSystem::ReadWholeFileBytes(const std::string& path, ByteBuffer& contents,
                                             std::uint64_t maxBytes) {
  return impl_->Guarded(kOutOfMemory, [&] { return impl_->Read(path, contents, maxBytes); });
}

std::int64_t PosixFileSystem::FileSize(const std::string& path) {
  return impl_->Guarded(std::int64_t{-1}, [&]() -> std::int64_t {
    const auto resolved = impl_->names.Resolve(path);
    Fd fd;
    struct stat st {};
    return resolved && OpenRegularFile(*resolved, fd, st) ? static_cast<std::int64_t>(st.st_size)
                                                          : -1;
  });
}

FileProbe PosixFileSystem::Probe(const std::string& path) {
  return impl_->Guarded(FileProbe(), [&] { return impl_->Probe(path); });
}

std::vector<std::string> PosixFileSystem::FindFiles(const std::string& mask) {
  return impl_->Guarded(std::vector<std::string>(), [&] { return impl_->Find(mask); });
}

namespace {

// The number of threads that write the data of a batch: half the machine's cores, two to eight
// (more mostly wait for the file system's locks), and two onto a spinning disk, which seeks between
// files.
unsigned CopyWorkers(const std::string& hostDir) {
  unsigned workers = std::clamp(std::thread::hardware_concurrency() / 2, 2U, 8U);
  struct stat st {};
  if (::stat(posix::DirArg(hostDir), &st) == 0) {
    const std::string device = "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ':' +
                               std::to_string(minor(st.st_dev));
    for (const char* queue : {"/queue/rotational", "/../queue/rotational"}) {
      const Fd flag(::open((device + queue).c_str(), O_RDONLY | O_CLOEXEC));
      char first = 0;
      if (flag && ::read(flag.get(), &first, 1) == 1) {
        if (first == '1') {
          workers = 2;
        }
        break;
      }
    }
  }
  return workers;
}

// How many replacing copies may wait for their sync at once, each holding its temporary file
// open: a share of the descriptors the process may have.
std::size_t StagedLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return 4096;
  }
  const auto room = static_cast<std::size_t>(limit.rlim_cur);
  return std::clamp<std::size_t>(room > 256 ? (room - 256) / 2 : 16, 16, 8192);
}

}  // namespace

// The batch of this host: the caller's thread resolves, checks and creates each temporary file;
// workers write the data and give new files their names; replacing copies wait, complete, until
// one sync of their file system has put them on the disk, and are renamed into place then.
class PosixCopyBatch final : public CopyBatch {
 public:
  PosixCopyBatch(PosixFileSystem::Impl& fs, bool durable) : fs_(fs), durable_(durable) {}

  ~PosixCopyBatch() override {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
      worker.join();
    }
  }

  void Add(std::size_t tag, const std::string& source, const std::string& destination,
           const std::function<bool(const std::string&)>& keep) override {
    auto job = std::make_unique<Job>();
    job->tag = tag;
    bool kept = false;
    const FsStatus prepared = fs_.PrepareCopy(source, destination, &keep, kept, job->copy);
    if (!prepared || kept) {
      done_.push_back({tag, prepared, kept});
      return;
    }
    StartWorkers(job->copy.dir);
    Queue(std::move(job));
  }

  std::vector<Done> TakeDone() override {
    TakeWritten();
    return std::exchange(done_, {});
  }

  std::vector<Done> Settle() override {
    WaitForAll();
    return TakeDone();
  }

  std::vector<Done> Finish() override {
    std::vector<Done> done = Settle();
    PlaceStaged();
    for (Done& placed : std::exchange(done_, {})) {
      done.push_back(std::move(placed));
    }
    return done;
  }

  void Cancel() override {
    std::deque<std::unique_ptr<Job>> dropped;
    {
      const std::lock_guard lock(mutex_);
      dropped.swap(queue_);
      inFlight_ -= dropped.size();
    }
    for (const auto& job : dropped) {
      done_.push_back({job->tag, {}, false, true});
    }
  }

 private:
  struct Job {
    std::size_t tag = 0;
    PendingCopy copy;
    FsStatus status;
    bool synced = false;  // a replacing copy on the disk, to be renamed into place
  };

  // How many copies each worker may have waiting or in hand: enough that the workers still find
  // work while this thread waits to be scheduled again, few enough that a cancel (which drops
  // the waiting ones) and the memory of the jobs stay small.
  static constexpr std::size_t kQueuedPerWorker = 16;

  // Hands the job to the workers once there is room for it. A full queue is refilled from half
  // full: the worker that takes it there wakes this thread, so it is woken once for many jobs.
  void Queue(std::unique_ptr<Job> job) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return inFlight_ < limit_; });
    ++inFlight_;
    queue_.push_back(std::move(job));
    lock.unlock();
    wake_.notify_one();
  }

  void WaitForAll() {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return inFlight_ == 0; });
  }

  void StartWorkers(const std::string& hostDir) {
    if (!workers_.empty()) {
      return;
    }
    const unsigned count = CopyWorkers(hostDir);
    limit_ = kQueuedPerWorker * count;
    for (unsigned i = 0; i < count; ++i) {
      workers_.emplace_back([this] { Work(); });
    }
  }

  // A descriptor of the destination's folder, held from one copy to the next: the folder the
  // caller looked at (dirBefore), or none when its path now names another one.
  class HeldDirectory {
   public:
    int For(const PendingCopy& copy) {
#if defined(O_PATH)
      if (copy.dir != path_) {
        path_ = copy.dir;
        fd_ = Fd(::open(posix::DirArg(path_), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (fd_ && ::fstat(fd_.get(), &st_) != 0) {
          fd_.Reset();
        }
      }
      if (fd_ && st_.st_dev == copy.dirBefore.st_dev && st_.st_ino == copy.dirBefore.st_ino) {
        return fd_.get();
      }
      path_.clear();  // asked again by the next copy
#else
      (void)copy;
#endif
      return -1;
    }

   private:
    std::string path_;
    Fd fd_;
    struct stat st_ {};
  };

  void Work() {
    std::vector<char> buffer;
    HeldDirectory held;
    for (;;) {
      std::unique_ptr<Job> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
          return;
        }
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      // The folder's descriptor is this worker's, good for this job only: a replacing copy is
      // named by whichever worker takes it after the sync.
      const int dirFd = held.For(job->copy);
      if (job->synced) {
        job->status = job->copy.temp.PlaceAs(job->copy.target, true, dirFd);
      } else {
        job->status = PosixFileSystem::Impl::WriteCopy(job->copy, buffer, durable_, dirFd);
        if (job->status && !job->copy.replacing) {
          job->status = job->copy.temp.PlaceAs(job->copy.target, false, dirFd);
        }
      }
      bool wake = false;
      {
        const std::lock_guard lock(mutex_);
        written_.push_back(std::move(job));
        --inFlight_;
        wake = inFlight_ == 0 || inFlight_ == limit_ / 2;
      }
      if (wake) {
        room_.notify_all();
      }
    }
  }

  // A written copy: a new file is in place, a replacing one waits for the sync.
  void Collect(std::unique_ptr<Job> job) {
    if (!job->status) {
      done_.push_back({job->tag, job->status, false});
    } else if (job->copy.replacing && !job->synced) {
      staged_.push_back(std::move(job));
      if (staged_.size() >= stagedLimit_) {
        PlaceStaged();
      }
    } else {
      fs_.NoteCopied(job->copy);
      done_.push_back({job->tag, {}, false});
    }
  }

  // Every waiting replacement on the disk, one sync for each file system, then renamed into
  // place by the workers (a rename that replaces a file frees the old one, which takes a while);
  // where the sync fails, the files they would have replaced stay as they were.
  void PlaceStaged() {
    if (staged_.empty()) {
      return;
    }
    std::map<dev_t, FsStatus> synced;
    for (auto& job : std::exchange(staged_, {})) {
      const dev_t device = job->copy.dirBefore.st_dev;
      auto found = synced.find(device);
      if (found == synced.end()) {
        found =
            synced.emplace(device, PosixFileSystem::Impl::SyncFileSystemOf(job->copy.dir)).first;
      }
      if (!found->second) {
        done_.push_back({job->tag, found->second, false});
        continue;
      }
      job->synced = true;
      Queue(std::move(job));
    }
    WaitForAll();
    TakeWritten();
  }

  // The jobs the workers have ended, collected.
  void TakeWritten() {
    std::vector<std::unique_ptr<Job>> written;
    {
      const std::lock_guard lock(mutex_);
      written.swap(written_);
    }
    for (auto& job : written) {
      Collect(std::move(job));
    }
  }

  PosixFileSystem::Impl& fs_;
  const bool durable_;
  const std::size_t stagedLimit_ = StagedLimit();
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a job for the workers, or the end
  std::condition_variable room_;  // a job done
  std::deque<std::unique_ptr<Job>> queue_;
  std::vector<std::unique_ptr<Job>> written_;  // by the workers, not collected yet
  std::size_t inFlight_ = 0;                   // queued or being written
  std::size_t limit_ = 0;                      // of inFlight_, set before the workers start
  bool stopping_ = false;
  std::vector<std::unique_ptr<Job>> staged_;  // replacing copies written, awaiting the sync
  std::vector<Done> done_;
};

std::unique_ptr<CopyBatch> PosixFileSystem::BeginCopies() {
  return std::make_unique<PosixCopyBatch>(*impl_, impl_->copiesAwaitDurable);
}

FsStatus PosixFileSystem::CopyFile(const std::string& source, const std::string& destination) {
  return impl_->Guarded(kOutOfMemory, [&] {
    bool kept = false;
    return impl_->Copy(source, destination, nullptr, kept);
  });
}

FsStatus PosixFileSystem::CopyFileUnlessKept(const std::string& source,
                                             const std::string& destination,
                                             const std::function<bool(const std::string&)>& keep,
                                             bool& kept) {
  kept = false;
  return impl_->Guarded(kOutOfMemory,
                        [&] { return impl_->Copy(source, destination, &keep, kept); });
}

FsStatus PosixFileSystem::DeleteFile(const std::string& path) {
  return impl_->Guarded(kOutOfMemory, [&] { return impl_->Delete(path); });
}

FsStatus PosixFileSystem::WriteWholeFile(const std::string& path, const std::string& contents) {
  return impl_->Guarded(kOutOfMemory, [&] { return impl_->Write(path, contents); });
}

bool PosixFileSystem::DirectoryExists(const std::string& path) {
  return impl_->Guarded(false, [&] {
    const auto resolved = impl_->names.Resolve(path);
    struct stat st {};
    return resolved && posix::StatTarget(*resolved, st) && S_ISDIR(st.st_mode);
  });
}

FsStatus PosixFileSystem::CreateDirectory(const std::string& path) {
  return impl_->Guarded(kOutOfMemory, [&] { return impl_->MakeDirectory(path); });
}

FsStatus PosixFileSystem::RemoveEmptyDirectory(const std::string& path) {
  return impl_->Guarded(kOutOfMemory, [&] { return impl_->RemoveDirectory(path); });
}

std::string PosixFileSystem::FileId(const std::string& path) {
  return impl_->Guarded(std::string(), [&]() -> std::string {
    const auto resolved = impl_->names.Resolve(path);
    struct stat st {};
    if (!resolved || !posix::StatTarget(*resolved, st) || !S_ISREG(st.st_mode)) {
      return {};
    }
    return IdOf(st);
  });
}

std::string PosixFileSystem::FileStamp(const std::string& path) {
  return impl_->Guarded(std::string(), [&]() -> std::string {
    const auto resolved = impl_->names.Resolve(path);
    struct stat st {};
    if (!resolved || !posix::StatTarget(*resolved, st) || !S_ISREG(st.st_mode)) {
      return {};
    }
    return IdOf(st) + ':' + std::to_string(st.st_size) + ':' + std::to_string(st.st_ctim.tv_sec) +
           '.' + std::to_string(st.st_ctim.tv_nsec) + ':' + std::to_string(st.st_mtim.tv_sec) +
           '.' + std::to_string(st.st_mtim.tv_nsec);
  });
}

std::string PosixFileSystem::DirectoryId(const std::string& path) {
  return impl_->Guarded(std::string(), [&]() -> std::string {
    const auto resolved = impl_->names.Resolve(path);
    struct stat st {};
    if (!resolved || !posix::StatTarget(*resolved, st) || !S_ISDIR(st.st_mode)) {
      return {};
    }
    return IdOf(st);
  });
}

FsStatus PosixFileSystem::MakeDurable(const std::string& dir) {
  return impl_->Guarded(kOutOfMemory, [&] { return impl_->Sync(dir); });
}

void PosixFileSystem::BeginLookups() {
  impl_->names.TrustListings(true);
}

void PosixFileSystem::EndLookups() {
  impl_->names.TrustListings(false);
}

void PosixFileSystem::SetCopiesAwaitDurable(bool await) {
  impl_->copiesAwaitDurable = await;
}

std::string PosixFileSystem::FolderKey(const std::string& path) {
  return impl_->Guarded(std::string(), [&] { return impl_->CanonicalFolder(path); });
}

FsStatus PosixFileSystem::TrashFile(const std::string& path) {
  return impl_->Guarded(kOutOfMemory, [&] { return impl_->Trash(path); });
}

std::optional<std::string> PosixFileSystem::HostPathOf(const std::string& path) {
  return impl_->Guarded(std::optional<std::string>(), [&]() -> std::optional<std::string> {
    const auto resolved = impl_->names.Resolve(path);
    if (!resolved) {
      return std::nullopt;
    }
    return resolved->host;
  });
}

}  // namespace tarvolin
