// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The file system of a POSIX host, reached through program paths.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/host_file_system.h"

namespace tarvolin {

// Program paths map onto host paths as Windows-1251 -> UTF-8 and backslash -> slash. A path
// component that does not exist as written is found among its directory's entries with letter
// case ignored (UpCaseText), the first match in byte order of host names winning. Only regular
// files count as files; a FIFO or device is never opened. The first write into a directory
// removes the temporary files that killed writers left there (SweepStaleTempFiles). Probe tells
// whether a file can be read without opening it: by the permission bits for a file of the
// effective user (taken when the object is made), by faccessat for any other.
class PosixFileSystem : public HostFileSystem {
 public:
  PosixFileSystem();
  ~PosixFileSystem() override;

  bool FileExists(const std::string& path) override;
  FileProbe Probe(const std::string& path) override;
  FsStatus ReadWholeFile(const std::string& path, std::string& contents,
                         std::uint64_t maxBytes) override;
  FsStatus ReadWholeFileBytes(const std::string& path, ByteBuffer& contents,
                              std::uint64_t maxBytes) override;
  std::int64_t FileSize(const std::string& path) override;
  std::vector<std::string> FindFiles(const std::string& mask) override;
  FsStatus CopyFile(const std::string& source, const std::string& destination) override;
  FsStatus CopyFileUnlessKept(const std::string& source, const std::string& destination,
                              const std::function<bool(const std::string&)>& keep,
                              bool& kept) override;
  std::unique_ptr<CopyBatch> BeginCopies() override;
  FsStatus DeleteFile(const std::string& path) override;
  FsStatus WriteWholeFile(const std::string& path, const std::string& contents) override;
  bool DirectoryExists(const std::string& path) override;
  FsStatus CreateDirectory(const std::string& path) override;
  FsStatus RemoveEmptyDirectory(const std::string& path) override;
  std::string FileId(const std::string& path) override;
  std::string FileStamp(const std::string& path) override;
  std::string DirectoryId(const std::string& path) override;
  FsStatus MakeDurable(const std::string& dir) override;
  void BeginLookups() override;
  void EndLookups() override;
  void SetCopiesAwaitDurable(bool await) override;
  std::string FolderKey(const std::string& path) override;
  FsStatus TrashFile(const std::string& path) override;

  // Each component found with letter case ignored as above.
  std::optional<std::string> HostPathOf(const std::string& path) override;

 private:
  friend class PosixCopyBatch;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarvolin
