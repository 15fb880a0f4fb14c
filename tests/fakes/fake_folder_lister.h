// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The folders of the in-memory file system, as the folders that hold its files.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/folder_lister.h"
#include "tests/fakes/fake_file_system.h"

namespace tarvolin::testing {

class FakeFolderLister : public FolderLister {
 public:
  explicit FakeFolderLister(FakeFileSystem& fs) : fs_(fs) {}

  // Names in the letter case of the first file created inside, sorted by byte.
  bool ListFolders(const std::string& dir, std::vector<std::string>& names) override;

  std::set<std::string> unlistable;  // by path as given, letter case ignored
  std::vector<std::string> listed;   // the folders asked about, in order

 private:
  FakeFileSystem& fs_;
};

}  // namespace tarvolin::testing
