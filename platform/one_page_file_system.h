// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A file system that holds one page and nothing else, kept in memory: the page loader reads the
// page from it and finds none of the files the page names, which it then need not measure. Every
// change is refused. For analysing a page whose bytes are already read, and for measuring the
// analysis alone.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace tarvolin {

class OnePageFileSystem : public FileSystem {
 public:
  OnePageFileSystem(std::string path, std::string contents)
      : path_(std::move(path)), contents_(std::move(contents)) {}

  bool FileExists(const std::string& path) override { return path == path_; }
  FsStatus ReadWholeFile(const std::string& path, std::string& contents,
                         std::uint64_t maxBytes) override {
    if (path != path_) {
      return {FsError::kNotFound, 0};
    }
    if (contents_.size() > maxBytes) {
      return {FsError::kTooLarge, 0};
    }
    contents = contents_;
    return {};
  }
  std::int64_t FileSize(const std::string& /*path*/) override { return -1; }
  std::vector<std::string> FindFiles(const std::string& /*mask*/) override { return {}; }
  FsStatus CopyFile(const std::string& /*source*/, const std::string& /*destination*/) override {
    return kRefused;
  }
  FsStatus DeleteFile(const std::string& /*path*/) override { return kRefused; }
  FsStatus WriteWholeFile(const std::string& /*path*/, const std::string& /*contents*/) override {
    return kRefused;
  }
  bool DirectoryExists(const std::string& /*path*/) override { return false; }
  FsStatus CreateDirectory(const std::string& /*path*/) override { return kRefused; }
  FsStatus RemoveEmptyDirectory(const std::string& /*path*/) override { return kRefused; }
  std::string FileId(const std::string& /*path*/) override { return {}; }
  std::string FileStamp(const std::string& /*path*/) override { return {}; }
  std::string DirectoryId(const std::string& /*path*/) override { return {}; }
  FsStatus MakeDurable(const std::string& /*dir*/) override { return kRefused; }
  std::string FolderKey(const std::string& /*path*/) override { return {}; }
  FsStatus TrashFile(const std::string& /*path*/) override { return kRefused; }

 private:
  static constexpr FsStatus kRefused{FsError::kNoPermission, 0};
  std::string path_;
  std::string contents_;
};

}  // namespace tarvolin
