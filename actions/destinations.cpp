// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/destinations.h"

#include <algorithm>

#include "analysis/web_paths.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {
namespace {

// The length of the root of a resolved path: "C:\", "\" or nothing for a relative one.
std::size_t RootLength(std::string_view path) {
  std::size_t length = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  if (length < path.size() && path[length] == '\\') {
    return length + 1;
  }
  return 0;
}

// The lengths of the folder prefixes of a resolved path that end in a backslash, root included.
std::vector<std::size_t> FolderEnds(std::string_view path) {
  std::vector<std::size_t> ends;
  const std::size_t root = RootLength(path);
  if (root == 0) {
    return ends;
  }
  ends.push_back(root);
  for (std::size_t at = path.find('\\', root); at != std::string_view::npos;
       at = path.find('\\', at + 1)) {
    ends.push_back(at + 1);
  }
  return ends;
}

}  // namespace

std::string CommonFolder(const std::vector<std::string>& paths) {
  if (paths.empty()) {
    return {};
  }
  const std::string first = ResolveDotSegments(paths.front());
  const std::string firstKey = UpCased(first);
  std::vector<std::size_t> ends = FolderEnds(first);
  for (std::size_t k = 1; k < paths.size() && !ends.empty(); ++k) {
    const std::string key = UpCased(ResolveDotSegments(paths[k]));
    // The prefixes end at backslashes, so a prefix shared in full is a folder of both.
    while (!ends.empty() && key.compare(0, ends.back(), firstKey, 0, ends.back()) != 0) {
      ends.pop_back();
    }
  }
  return ends.empty() ? std::string() : first.substr(0, ends.back());
}

bool LiesBelow(std::string_view path, std::string_view folder) {
  const std::string key = UpCased(ResolveDotSegments(path));
  return !folder.empty() && folder.back() == '\\' && key.size() > folder.size() &&
         key.compare(0, folder.size(), UpCased(folder)) == 0;
}

Placement FlatPlacement(const std::string& chosenDir, std::string_view source, bool lowerCase) {
  std::string name(FileNamePart(source));
  if (lowerCase) {
    LoCaseText(name);
  }
  Placement placement;
  placement.target = chosenDir + name;
  placement.key = UpCased(placement.target);
  return placement;
}

Placement KeptPlacement(const std::string& chosenDir, const std::string& folder,
                        std::string_view source) {
  const std::string resolved = ResolveDotSegments(source);
  Placement placement;
  placement.target = chosenDir + resolved.substr(std::min(folder.size(), resolved.size()));
  placement.key = UpCased(placement.target);
  return placement;
}

std::vector<std::string> FoldersOnTheWay(const std::string& chosenDir, const std::string& target) {
  std::vector<std::string> folders;
  const std::string_view dir = DirectoryPart(target);
  for (std::size_t at = dir.find('\\', chosenDir.size()); at != std::string_view::npos;
       at = dir.find('\\', at + 1)) {
    folders.emplace_back(dir.substr(0, at));
  }
  return folders;
}

}  // namespace tarvolin
