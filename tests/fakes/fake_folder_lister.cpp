// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/fakes/fake_folder_lister.h"

#include <algorithm>

#include "util/text.h"

namespace tarvolin::testing {

// Derives the folders directly inside dir from the paths of the files, so a folder with no file
// anywhere below it is not reported. Refused calls are recorded too.
bool FakeFolderLister::ListFolders(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  listed.push_back(dir);
  const std::string prefix = UpCased(dir);
  for (const std::string& blocked : unlistable) {
    if (UpCased(blocked) == prefix) {
      return false;
    }
  }
  if (!fs_.DirectoryExists(dir)) {
    return false;
  }
  std::set<std::string> seen;
  for (const std::string& file : fs_.AllFiles()) {
    if (!UpCased(file).starts_with(prefix)) {
      continue;
    }
    const std::string rest = file.substr(prefix.size());
    const auto slash = rest.find('\\');
    // With dir "C:\Site\", the file "C:\Site\Pics\B.gif" leaves "Pics\B.gif" and gives Pics once.
    // A file directly in dir has no backslash left.
    if (slash != std::string::npos && slash != 0 &&
        seen.insert(UpCased(rest.substr(0, slash))).second) {
      names.push_back(rest.substr(0, slash));
    }
  }
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace tarvolin::testing
