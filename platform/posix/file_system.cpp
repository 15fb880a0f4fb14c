#include "platform/posix/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <type_traits>
#include <utility>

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
  FsStatus CopyData(int in, int out, off_t size) {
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
    buffer.resize(kCopyBufferSize);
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
    kept = false;
    const auto from = names.Resolve(source);
    const auto to = ResolveForWriting(destination);
    if (!from || !to) {
      return kNoHostPath;
    }
    struct stat old {};
    const FsStatus present = posix::StatTarget(*to, old);
    if (keep != nullptr && present && S_ISREG(old.st_mode) && (*keep)(IdOf(old))) {
      kept = true;
      return {};
    }
    Fd in;
    struct stat sourceStat {};
    if (const FsStatus opened = OpenRegularFile(*from, in, sourceStat); !opened) {
      return opened;
    }
    // The same file under another name, a directory, a device or a read-only file stays.
    bool replacing = false;
    if (const FsStatus target = CheckTarget(present, old, &sourceStat, replacing); !target) {
      return target;
    }
    const std::string dir = posix::DirectoryOf(to->host);
    struct stat dirBefore {};
    if (const FsStatus found = DirectoryBefore(*to, dir, dirBefore); !found) {
      return found;
    }
    if (const FsStatus written = WriteCopy(in.get(), sourceStat, dir, to->host, replacing);
        !written) {
      return written;
    }
    names.NoteChange(dir, dirBefore, posix::NameOf(to->host), true);
    return {};
  }

  // Writes the copy of the open source in a temporary file of dir and puts it in place as target.
  FsStatus WriteCopy(int in, const struct stat& sourceStat, const std::string& dir,
                     const std::string& target, bool replacing) {
    posix::TempFile temp;
    if (const FsStatus created = temp.Create(dir, 0600); !created) {
      return created;
    }
    if (const FsStatus copied = CopyData(in, temp.fd(), sourceStat.st_size); !copied) {
      return copied;
    }
    // The read-only state travels with the copy, as on Windows, and so do the times.
    const timespec times[2] = {posix::AccessedAt(sourceStat), posix::ModifiedAt(sourceStat)};
    if (::fchmod(temp.fd(), sourceStat.st_mode & 0777) != 0 || ::futimens(temp.fd(), times) != 0) {
      return posix::LastSystemFailure();
    }
    if (copiesAwaitDurable) {
      StartWriteBack(temp.fd());
    }
    return temp.PlaceAs(target, replacing);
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
    const Fd dirFd(::open(resolved->host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd) {
      return posix::LastSystemFailure();
    }
#if defined(__linux__)
    // One sync of the whole file system: far cheaper than one per file of a large move.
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
