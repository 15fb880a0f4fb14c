// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/fakes/fake_file_system.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin::testing {
namespace {

// Keeps files and directories in two maps ordered by normalized key and answers file operations
// from them with no disk access. A path goes through Key before it is looked up, so different
// spellings of one path reach the same entry. Operations that change or read a file first record
// themselves in calls, then let checks such as CanWrite and CanRemove consult the failure sets,
// and touch the maps only once those pass. Tests set up state through AddFile, AddDirectory and
// Remove, which skip those checks and are not recorded.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) {
    return name.empty();
  }
  if (pattern.front() == '*') {
    // The star takes i characters and the rest of the pattern must match what is left. The bound
    // includes name.size() so that a star can also match nothing or everything: "A*" matches "A"
    // with i = 0.
    for (std::size_t i = 0; i <= name.size(); ++i) {
      if (WildcardMatch(pattern.substr(1), name.substr(i))) {
        return true;
      }
    }
    return false;
  }
  // The empty test must come first, since front() and substr(1) need at least one character.
  // Letter case counts here, so callers pass both sides in upper case.
  return !name.empty() && (pattern.front() == '?' || pattern.front() == name.front()) &&
         WildcardMatch(pattern.substr(1), name.substr(1));
}

// Drops the trailing backslash because keys made by Key don't end in one; otherwise the result
// would not be found in dirs_.
std::string ParentKey(const std::string& key) {
  std::string dir(DirectoryPart(key));
  if (!dir.empty() && dir.back() == '\\') {
    dir.pop_back();
  }
  return dir;
}

constexpr FsStatus kMissing{FsError::kNotFound, ENOENT};
constexpr FsStatus kNotAFile{FsError::kNotAFile, 0};
constexpr FsStatus kReadOnly{FsError::kReadOnly, 0};
constexpr FsStatus kDenied{FsError::kNoPermission, EACCES};
constexpr FsStatus kFull{FsError::kNoSpace, ENOSPC};

}  // namespace

// Upper case, with "." and ".." taken away as Windows does, before the system sees the path.
std::string FakeFileSystem::Key(const std::string& path) {
  const std::string upper = UpCased(path);
  std::vector<std::string> parts;
  // The bound includes upper.size() so that an empty path still yields one empty part. Only
  // backslashes separate parts.
  for (std::size_t begin = 0; begin <= upper.size();) {
    const std::size_t end = std::min(upper.find('\\', begin), upper.size());
    const std::string part = upper.substr(begin, end - begin);
    // The first part is never popped, so ".." cannot climb above the root: "c:\a\..\..\b" becomes
    // "C:\B". An empty part is kept only at the front, which drops doubled and trailing
    // backslashes: "c:\a\\b\" becomes "C:\A\B".
    if (part == ".." && parts.size() > 1) {
      parts.pop_back();
    } else if (part != "." && part != ".." && (!part.empty() || parts.empty())) {
      parts.push_back(part);
    }
    begin = end + 1;
  }
  std::string key;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    key += (i == 0 ? "" : "\\") + parts[i];
  }
  return key;
}

void FakeFileSystem::AddDirectory(const std::string& path) {
  std::string key = Key(path);
  // Stops at the first directory already present. Its ancestors are there too, because
  // CreateDirectory demands a parent and RemoveEmptyDirectory refuses a directory with entries.
  while (!key.empty() && dirs_.insert(key).second) {
    const std::string parent = ParentKey(key);
    if (parent == key) {
      break;
    }
    key = parent;
  }
}

void FakeFileSystem::AddFile(const std::string& path, const std::string& contents, bool readOnly,
                             std::int64_t mtime) {
  AddDirectory(ParentKey(Key(path)));
  files_[Key(path)] = File{path, contents, readOnly, mtime};
  // The counter is shared by all files, so a version is never reused, even when a file is removed
  // and added again under the same key.
  files_[Key(path)].version = ++writes_;
}

void FakeFileSystem::Remove(const std::string& path) {
  files_.erase(Key(path));
}

// The pointer refers into files_ and stays valid while other entries are added, but not after this
// one is erased.
const FakeFileSystem::File* FakeFileSystem::Find(const std::string& path) const {
  const auto it = files_.find(Key(path));
  return it == files_.end() ? nullptr : &it->second;
}

bool FakeFileSystem::Has(const std::string& path) const {
  return Find(path) != nullptr;
}

const FakeFileSystem::File& FakeFileSystem::Get(const std::string& path) const {
  const File* file = Find(path);
  if (file == nullptr) {
    throw std::logic_error("no fake file " + path);
  }
  return *file;
}

std::vector<std::string> FakeFileSystem::AllFiles() const {
  std::vector<std::string> names;
  for (const auto& [key, file] : files_) {
    names.push_back(file.name);
  }
  return names;
}

bool FakeFileSystem::Fails(const std::set<std::string>& paths, const std::string& path) const {
  for (const auto& failing : paths) {
    // Both sides are normalized, so tests may fill the sets with any spelling, and callers may
    // pass a path or a key.
    if (Key(failing) == Key(path)) {
      return true;
    }
  }
  return false;
}

// Looks at the immediate parent only: locking "C:\A" does not lock files in "C:\A\B".
bool FakeFileSystem::Locked(const std::string& path) const {
  return Fails(lockedDirs, ParentKey(Key(path)));
}

FsStatus FakeFileSystem::CanCreateIn(const std::string& path) const {
  const std::string dir = ParentKey(Key(path));
  if (dirs_.count(dir) == 0) {
    return kMissing;
  }
  return Fails(readOnlyDirs, dir) ? kDenied : FsStatus{};
}

// Whether size bytes can be written at path, replacing a file there.
FsStatus FakeFileSystem::CanWrite(const std::string& path, std::size_t size) const {
  const File* onto = Find(path);
  if (dirs_.count(Key(path)) != 0) {
    return kNotAFile;
  }
  if (const FsStatus dir = CanCreateIn(path); !dir) {
    return dir;
  }
  if (Fails(unwritable, path)) {
    return kDenied;
  }
  if (onto != nullptr && onto->readOnly) {
    return kReadOnly;
  }
  // A negative limit turns this off. With a limit of 10, 10 bytes fit and 11 are refused; 0 lets
  // only empty files through.
  if (failAfterBytes >= 0 && static_cast<std::int64_t>(size) > failAfterBytes) {
    return kFull;
  }
  return {};
}

bool FakeFileSystem::FileExists(const std::string& path) {
  ++lookups;
  if (Locked(path)) {
    return false;
  }
  if (path.find_first_of("*?") == std::string::npos) {
    return Has(path);
  }
  return !FindFiles(path).empty();
}

FsStatus FakeFileSystem::ReadWholeFile(const std::string& path, std::string& contents,
                                       std::uint64_t /*maxBytes*/) {
  calls.push_back("read " + path);
  // Tested before the lookup, so a locked folder gives kDenied even for a file that is not there.
  // On failure, contents is left as it was.
  if (Locked(path)) {
    return kDenied;
  }
  const File* file = Find(path);
  if (file == nullptr) {
    return DirectoryExists(path) ? kNotAFile : kMissing;
  }
  if (Fails(unreadable, path)) {
    return kDenied;
  }
  if (Fails(tooLarge, path)) {
    return {FsError::kTooLarge, 0};
  }
  contents = file->contents;
  return {};
}

std::int64_t FakeFileSystem::FileSize(const std::string& path) {
  const File* file = Find(path);
  if (file == nullptr || Fails(unreadable, path) || Locked(path)) {
    return -1;
  }
  return static_cast<std::int64_t>(file->contents.size());
}

std::vector<std::string> FakeFileSystem::FindFiles(const std::string& mask) {
  const std::string dir = ParentKey(Key(mask));
  if (Fails(unlistable, dir)) {
    return {};
  }
  const std::string pattern = UpCased(FileNamePart(mask));
  std::vector<std::string> names;
  for (const auto& [key, file] : files_) {
    // Matches against the key but returns the name as created, without its folder. Only files
    // directly in the folder are found, not directories, and they come in key order.
    if (ParentKey(key) == dir && WildcardMatch(pattern, FileNamePart(key))) {
      names.emplace_back(FileNamePart(file.name));
    }
  }
  return names;
}

FsStatus FakeFileSystem::CopyFile(const std::string& source, const std::string& destination) {
  calls.push_back("copy " + source + " -> " + destination);
  const File* from = Find(source);
  if (from == nullptr) {
    return DirectoryExists(source) ? kNotAFile : kMissing;
  }
  if (Fails(unreadable, source)) {
    return kDenied;
  }
  // Compares keys, so copying "a.txt" onto "A.TXT" in one folder is refused as the same file.
  if (Key(source) == Key(destination)) {
    return {FsError::kSameFile, 0};
  }
  if (const FsStatus writable = CanWrite(destination, from->contents.size()); !writable) {
    return writable;
  }
  const File* onto = Find(destination);
  // An existing target keeps the spelling it was created with; contents, read-only flag and time
  // come from the source.
  const std::string name = onto != nullptr ? onto->name : destination;
  files_[Key(destination)] = File{name, from->contents, from->readOnly, from->mtime};
  files_[Key(destination)].version = ++writes_;
  return {};
}

// Shared by DeleteFile and TrashFile, so both refuse for the same reasons, with the read-only flag
// reported before a denied folder.
FsStatus FakeFileSystem::CanRemove(const std::string& path) const {
  const File* file = Find(path);
  if (file == nullptr) {
    return dirs_.count(Key(path)) != 0 ? kNotAFile : kMissing;
  }
  if (file->readOnly) {
    return kReadOnly;
  }
  if (Fails(undeletable, path) || Fails(readOnlyDirs, ParentKey(Key(path)))) {
    return kDenied;
  }
  return {};
}

FsStatus FakeFileSystem::DeleteFile(const std::string& path) {
  calls.push_back("delete " + path);
  if (const FsStatus removable = CanRemove(path); !removable) {
    return removable;
  }
  files_.erase(Key(path));
  return {};
}

FsStatus FakeFileSystem::TrashFile(const std::string& path) {
  calls.push_back("trash " + path);
  if (const FsStatus removable = CanRemove(path); !removable) {
    return removable;
  }
  if (Fails(untrashable, path)) {
    return {FsError::kNoTrash, 0};
  }
  // The copy into trash must be made before the erase, which destroys the entry Get refers to.
  trash.push_back(Get(path));
  files_.erase(Key(path));
  return {};
}

FsStatus FakeFileSystem::WriteWholeFile(const std::string& path, const std::string& contents) {
  calls.push_back("write " + path);
  if (const FsStatus writable = CanWrite(path, contents.size()); !writable) {
    return writable;
  }
  const File* onto = Find(path);
  // The time is the same fixed value AddFile uses by default, so a rewrite shows in the version
  // rather than in mtime.
  files_[Key(path)] = File{onto != nullptr ? onto->name : path, contents, false, 1000};
  files_[Key(path)].version = ++writes_;
  return {};
}

bool FakeFileSystem::DirectoryExists(const std::string& path) {
  return dirs_.count(Key(path)) != 0;
}

FsStatus FakeFileSystem::CreateDirectory(const std::string& path) {
  calls.push_back("mkdir " + path);
  const std::string key = Key(path);
  if (files_.count(key) != 0 || dirs_.count(key) != 0) {
    return {FsError::kExists, EEXIST};
  }
  // Unlike AddDirectory, this makes one level only; the parent must already exist.
  if (const FsStatus allowed = CanCreateIn(path); !allowed) {
    return allowed;
  }
  dirs_.insert(key);
  return {};
}

FsStatus FakeFileSystem::RemoveEmptyDirectory(const std::string& path) {
  calls.push_back("rmdir " + path);
  const std::string key = Key(path);
  if (dirs_.count(key) == 0) {
    return files_.count(key) != 0 ? kNotAFile : kMissing;
  }
  // Looking at direct children is enough, since anything deeper has its own parent directory in
  // dirs_.
  const auto inside = [&](const std::string& entry) { return ParentKey(entry) == key; };
  if (std::any_of(dirs_.begin(), dirs_.end(), inside) ||
      std::any_of(files_.begin(), files_.end(),
                  [&](const auto& file) { return inside(file.first); })) {
    return {FsError::kOther, ENOTEMPTY};
  }
  if (Fails(readOnlyDirs, ParentKey(key))) {
    return kDenied;
  }
  dirs_.erase(key);
  return {};
}

std::vector<std::string> FakeFileSystem::AllDirectories() const {
  return {dirs_.begin(), dirs_.end()};
}

std::string FakeFileSystem::FileId(const std::string& path) {
  return Has(path) ? Key(path) : std::string();
}

// Changes with each write, even one of equal size: a 3-byte "C:\A.TXT" may go from "C:\A.TXT:3:1"
// to "C:\A.TXT:3:2".
std::string FakeFileSystem::FileStamp(const std::string& path) {
  const File* file = Find(path);
  return file == nullptr ? std::string()
                         : Key(path) + ":" + std::to_string(file->contents.size()) + ":" +
                               std::to_string(file->version);
}

std::string FakeFileSystem::DirectoryId(const std::string& path) {
  // The prefix keeps a directory's id distinct from the id of a file, which is the bare key.
  return DirectoryExists(path) ? "dir " + Key(path) : std::string();
}

FsStatus FakeFileSystem::MakeDurable(const std::string& dir) {
  calls.push_back("sync " + dir);
  // The hook runs before the checks, so it can remove the folder or add it to unsyncable and
  // change the result of this very call.
  if (beforeSync) {
    beforeSync(dir);
  }
  if (!DirectoryExists(dir)) {
    return kMissing;
  }
  return Fails(unsyncable, dir) ? FsStatus{FsError::kOther, EIO} : FsStatus{};
}

std::string FakeFileSystem::FolderKey(const std::string& path) {
  const std::string key = Key(path);
  // With the closing backslash, "C:\A\" is not a prefix of anything under "C:\AB".
  return dirs_.count(key) != 0 ? key + "\\" : std::string();
}

}  // namespace tarvolin::testing
