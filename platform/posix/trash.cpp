// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/trash.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>

#include "platform/posix/fd.h"
#include "platform/posix/support.h"

namespace tarvolin::posix {
namespace {

constexpr FsStatus kNoTrash{FsError::kNoTrash, 0};

// A trash: its folder, and the folder its records name paths relative to (empty: absolute).
struct TrashFolder {
  std::string root;
  std::string topdir;
};

// Creates the folder unless it is there; it must be a real folder of this user then.
FsStatus MadeOwnFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return LastSystemFailure();
  }
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    return LastSystemFailure();
  }
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() ? FsStatus{} : kNoTrash;
}

// Creates each missing folder of the path, outermost first.
FsStatus MadeFolders(const std::string& path) {
  for (std::size_t end = 0; end < path.size();) {
    end = std::min(path.find('/', end + 1), path.size());
    if (::mkdir(path.substr(0, end).c_str(), 0700) != 0 && errno != EEXIST) {
      return LastSystemFailure();
    }
  }
  return {};
}

FsStatus HasItsFolders(const std::string& root) {
  FsStatus made = MadeOwnFolder(root);
  if (made) {
    made = MadeOwnFolder(root + "/files");
  }
  return made ? MadeOwnFolder(root + "/info") : made;
}

std::string DataHome() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
    return data;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    return std::string(home) + "/.local/share";
  }
  return {};
}

// The device of the data folder, or of the nearest folder above it that exists.
std::optional<dev_t> DeviceOf(std::string folder) {
  struct stat st {};
  while (::stat(folder.c_str(), &st) != 0) {
    if (errno != ENOENT || folder == "/") {
      return std::nullopt;
    }
    folder = DirectoryOf(folder);
  }
  return st.st_dev;
}

// The home trash, for a file on its file system; its folders made as needed.
FsStatus HomeTrash(const std::string& data, TrashFolder& trash) {
  FsStatus made = MadeFolders(data);
  if (made) {
    made = HasItsFolders(data + "/Trash");
  }
  trash = {data + "/Trash", {}};
  return made;
}

// The top folder of the mount that holds the absolute path of a file on device dev.
std::string TopFolder(const std::string& file, dev_t dev) {
  std::string folder = DirectoryOf(file);
  while (folder != "/") {
    const std::string parent = DirectoryOf(folder);
    struct stat st {};
    if (::stat(parent.c_str(), &st) != 0 || st.st_dev != dev) {
      break;
    }
    folder = parent;
  }
  return folder;
}

// The trash at the top of the mount: the user's folder in a shared .Trash that is a real folder
// with the sticky bit, otherwise .Trash-$uid of the user's own.
std::optional<TrashFolder> TopTrash(const std::string& file, dev_t dev) {
  const std::string top = TopFolder(file, dev);
  const std::string base = top == "/" ? "" : top;
  const std::string uid = std::to_string(::geteuid());
  struct stat shared {};
  const std::string sharedPath = base + "/.Trash";
  if (::lstat(sharedPath.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
      (shared.st_mode & S_ISVTX) != 0 && HasItsFolders(sharedPath + "/" + uid)) {
    return TrashFolder{sharedPath + "/" + uid, top};
  }
  if (const std::string own = base + "/.Trash-" + uid; HasItsFolders(own)) {
    return TrashFolder{own, top};
  }
  return std::nullopt;
}

// A path as the record holds it: every byte but the unreserved ones of a URI and the slash
// escaped.
std::string Escaped(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                       c == '~' || c == '/';
    if (plain) {
      escaped += c;
    } else {
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 15];
    }
  }
  return escaped;
}

std::string Record(const TrashFolder& trash, const std::string& file) {
  std::string_view path = file;
  if (!trash.topdir.empty()) {
    path.remove_prefix(trash.topdir == "/" ? 1 : trash.topdir.size() + 1);
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char date[32] = "";
  if (::localtime_r(&now, &local) != nullptr) {
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  }
  return "[Trash Info]\nPath=" + Escaped(path) + "\nDeletionDate=" + date + "\n";
}

// The name in the trash for the n-th try: the file's own name, then "name.2.ext", "name.3.ext".
std::string NameInTrash(const std::string& name, int n) {
  if (n == 1) {
    return name;
  }
  const std::size_t dot = name.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot > 0;
  const std::string stem = hasExtension ? name.substr(0, dot) : name;
  const std::string extension = hasExtension ? name.substr(dot) : "";
  return stem + "." + std::to_string(n) + extension;
}

// Writes the whole record into the new file and puts it on the disk, the folder's entry too.
FsStatus WriteRecord(int fd, const std::string& record, const std::string& infoFolder) {
  if (const FsStatus written = WriteAll(fd, record.data(), record.size()); !written) {
    return written;
  }
  if (::fsync(fd) != 0) {
    return LastSystemFailure();
  }
  const Fd folder(::open(infoFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder || ::fsync(folder.get()) != 0) {
    return LastSystemFailure();
  }
  return {};
}

// Renames the file into the trash under a name nothing holds there.
FsStatus RenameInto(const std::string& file, const std::string& target) {
#if defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return {};
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return LastSystemFailure();
  }
#endif
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) {
    return SystemFailure(EEXIST);
  }
  return ::rename(file.c_str(), target.c_str()) == 0 ? FsStatus{} : LastSystemFailure();
}

// Writes the record first, then moves the file in; on a failure nothing of it stays.
FsStatus TrashInto(const TrashFolder& trash, const std::string& file) {
  const std::string name = NameOf(file);
  const std::string record = Record(trash, file);
  for (int n = 1; n < 10000; ++n) {
    const std::string inTrash = NameInTrash(name, n);
    const std::string info = trash.root + "/info/" + inTrash + ".trashinfo";
    const std::string kept = trash.root + "/files/" + inTrash;
    Fd fd(::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd) {
      if (errno == EEXIST) {
        continue;
      }
      return LastSystemFailure();
    }
    FsStatus status = WriteRecord(fd.get(), record, trash.root + "/info");
    if (status && ::close(fd.Release()) != 0) {
      status = LastSystemFailure();
    }
    if (status) {
      status = RenameInto(file, kept);
    }
    if (status) {
      return {};
    }
    ::unlink(info.c_str());
    if (status.systemError != EEXIST) {
      return status.systemError == EXDEV ? kNoTrash : status;
    }
  }
  return kNoTrash;
}

std::string Absolute(const std::string& host) {
  if (!host.empty() && host.front() == '/') {
    return host;
  }
  char* current = ::getcwd(nullptr, 0);
  if (current == nullptr) {
    return {};
  }
  std::string absolute = Joined(current, host);
  std::free(current);
  return absolute;
}

}  // namespace

FsStatus MoveToTrash(const std::string& host) {
  const std::string file = Absolute(host);
  struct stat st {};
  if (file.empty() || ::lstat(file.c_str(), &st) != 0) {
    return file.empty() ? kNoTrash : LastSystemFailure();
  }
  // A file on the file system of the home trash goes there, and only there: the trash at the top
  // of the mount is for the files of other file systems.
  const std::string data = DataHome();
  if (const auto home = data.empty() ? std::nullopt : DeviceOf(data); home && *home == st.st_dev) {
    TrashFolder trash;
    const FsStatus found = HomeTrash(data, trash);
    return found ? TrashInto(trash, file) : found;
  }
  const std::optional<TrashFolder> trash = TopTrash(file, st.st_dev);
  return trash ? TrashInto(*trash, file) : kNoTrash;
}

}  // namespace tarvolin::posix
