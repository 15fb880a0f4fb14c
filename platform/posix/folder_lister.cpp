// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folder_lister.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/host_path.h"

namespace tarvolin {
namespace {

// Lists the folders directly inside one program path: the file system object resolves the path to
// a host directory, whose entries are filtered by type, sorted and turned back into program names.
// The object keeps only a reference to that file system, which must outlive it.
class PosixFolderLister : public FolderLister {
 public:
  explicit PosixFolderLister(HostFileSystem& fs) : fs_(fs) {}

  bool ListFolders(const std::string& dir, std::vector<std::string>& names) override {
    names.clear();
    const auto host = fs_.HostPathOf(dir);
    if (!host) {
      return false;
    }
    // opendir fails on an empty string, so an empty host path is read as the current directory.
    DIR* const listing = ::opendir(host->empty() ? "." : host->c_str());
    if (listing == nullptr) {
      return false;
    }
    std::vector<std::string> hostNames;
    while (const dirent* entry = ::readdir(listing)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") {
        continue;
      }
      // A link or a file system that does not tell the type is asked with the link followed.
      bool folder = entry->d_type == DT_DIR;
      if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
        struct stat st {};
        // A dangling link fails here and is left out.
        folder = ::fstatat(::dirfd(listing), name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
      }
      if (folder) {
        hostNames.push_back(name);
      }
    }
    ::closedir(listing);
    // readdir promises no order; sorting the host names by byte makes the result repeatable.
    std::sort(hostNames.begin(), hostNames.end());
    for (const std::string& name : hostNames) {
      // A name with no program form, such as one holding a backslash, is skipped without failing
      // the listing.
      if (auto program = ProgramPathFromHost(name)) {
        names.push_back(std::move(*program));
      }
    }
    return true;
  }

 private:
  HostFileSystem& fs_;
};

}  // namespace

std::unique_ptr<FolderLister> MakeHostFolderLister(HostFileSystem& fs) {
  return std::make_unique<PosixFolderLister>(fs);
}

}  // namespace tarvolin
