// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An in-memory file system for tests. Names are found with letter case ignored (UpCaseText) and
// "." and ".." taken away, as on Windows, and every operation can be made to fail on demand, with
// the reason the real one gives.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tarvolin::testing {

class FakeFileSystem : public FileSystem {
 public:
  struct File {
    std::string name;  // the path as it was created
    std::string contents;
    bool readOnly = false;
    std::int64_t mtime = 0;
    int version = 0;  // one more each time the file is written
  };

  // Adds a file and its parent directories.
  void AddFile(const std::string& path, const std::string& contents, bool readOnly = false,
               std::int64_t mtime = 1000);
  void AddDirectory(const std::string& path);
  void Remove(const std::string& path);

  bool Has(const std::string& path) const;
  const File& Get(const std::string& path) const;  // the file must exist
  std::string Contents(const std::string& path) const { return Get(path).contents; }
  std::vector<std::string> AllFiles() const;        // names as created, sorted by key
  std::vector<std::string> AllDirectories() const;  // keys, sorted

  // Failures on demand, by path (letter case ignored), and the reasons they report.
  std::set<std::string> unreadable;    // cannot be opened: kNoPermission
  std::set<std::string> tooLarge;      // read reports kTooLarge
  std::set<std::string> undeletable;   // delete fails: kNoPermission
  std::set<std::string> unwritable;    // copy onto it or writing it fails: kNoPermission
  std::set<std::string> readOnlyDirs;  // nothing can be created or replaced inside: kNoPermission
  std::set<std::string> lockedDirs;    // what is inside cannot be reached: no file is there, and
                                       // reading one is refused (kNoPermission)
  std::set<std::string> unlistable;    // FindFiles finds nothing inside, as for a folder that
                                       // cannot be listed
  std::function<void(const std::string&)> beforeSync;  // called by MakeDurable with its folder
  std::set<std::string> unsyncable;   // MakeDurable fails for these directories: kOther (EIO)
  std::set<std::string> untrashable;  // no trash takes it: kNoTrash
  std::int64_t failAfterBytes = -1;   // a copy or write of more bytes fails half way: kNoSpace
  std::vector<std::string> calls;     // "copy a -> b", "delete a", "trash a", "write a", "read a",
                                      // "mkdir a", "rmdir a", "sync a"
  std::vector<File> trash;            // the files moved into the trash, in their order
  int lookups = 0;                    // FileExists calls

  bool FileExists(const std::string& path) override;
  FsStatus ReadWholeFile(const std::string& path, std::string& contents,
                         std::uint64_t maxBytes) override;
  std::int64_t FileSize(const std::string& path) override;
  std::vector<std::string> FindFiles(const std::string& mask) override;
  FsStatus CopyFile(const std::string& source, const std::string& destination) override;
  FsStatus DeleteFile(const std::string& path) override;
  FsStatus WriteWholeFile(const std::string& path, const std::string& contents) override;
  bool DirectoryExists(const std::string& path) override;
  FsStatus CreateDirectory(const std::string& path) override;
  FsStatus RemoveEmptyDirectory(const std::string& path) override;
  std::string FileId(const std::string& path) override;
  std::string FileStamp(const std::string& path) override;
  std::string DirectoryId(const std::string& path) override;
  FsStatus MakeDurable(const std::string& dir) override;
  // The key of the folder, ending in a backslash.
  std::string FolderKey(const std::string& path) override;
  FsStatus TrashFile(const std::string& path) override;

 private:
  static std::string Key(const std::string& path);
  bool Fails(const std::set<std::string>& paths, const std::string& path) const;
  bool Locked(const std::string& path) const;
  FsStatus CanCreateIn(const std::string& path) const;
  FsStatus CanWrite(const std::string& path, std::size_t size) const;
  FsStatus CanRemove(const std::string& path) const;
  const File* Find(const std::string& path) const;

  std::map<std::string, File> files_;
  int writes_ = 0;
  std::set<std::string> dirs_;
};

}  // namespace tarvolin::testing
