// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The folders inside a folder, for walking a tree of pages: the file system lists files alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/host_file_system.h"

namespace tarvolin {

class FolderLister {
 public:
  virtual ~FolderLister() = default;

  // The names (without directory) of the folders directly inside dir, a program path ending in
  // its backslash, in host byte order; folders reached by symbolic links included. A name that
  // has no program form is left out. False when dir cannot be listed.
  virtual bool ListFolders(const std::string& dir, std::vector<std::string>& names) = 0;
};

// Lists the folders of the host, finding dir as fs finds it (in another letter case too).
std::unique_ptr<FolderLister> MakeHostFolderLister(HostFileSystem& fs);

}  // namespace tarvolin
