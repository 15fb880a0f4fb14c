// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The file system of a Windows host, reached through its wide-character calls.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/host_file_system.h"

namespace tarvolin {

// Program paths are Windows paths already: their Windows-1251 bytes become UTF-16 at each call,
// and the system ignores letter case and expands the wildcards itself. A file is an entry that is
// not a directory (a link counts as what it points to); a device is never read. Read-only is the
// attribute. Names the code page cannot spell are not listed. The trash is the Recycle Bin.
class WindowsFileSystem : public HostFileSystem {
 public:
  WindowsFileSystem();
  ~WindowsFileSystem() override;

  bool FileExists(const std::string& path) override;
  FsStatus ReadWholeFile(const std::string& path, std::string& contents,
                         std::uint64_t maxBytes) override;
  FsStatus ReadWholeFileBytes(const std::string& path, ByteBuffer& contents,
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
  // Letter case ignored, every link followed; "." and ".." are taken away as the system does it
  // for every path, before any link is followed.
  std::string FolderKey(const std::string& path) override;
  // The Recycle Bin of the file's volume.
  FsStatus TrashFile(const std::string& path) override;
  // The program path itself: the system finds its names in any letter case.
  std::optional<std::string> HostPathOf(const std::string& path) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarvolin
