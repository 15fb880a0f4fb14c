// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/file_measure.h"

#include "util/path_parts.h"

namespace tarvolin {

// Both functions take sizes from the file system passed in; the total for a mask adds up single
// lengths.
std::int64_t FileLength(FileSystem& fs, const std::string& path) {
  return fs.FileSize(path);
}

std::int64_t FilesLength(FileSystem& fs, const std::string& mask) {
  // Matches are joined to the mask's own directory before each is measured.
  const std::string dir(DirectoryPart(mask));
  std::int64_t sum = 0;
  for (const auto& name : fs.FindFiles(mask)) {
    sum += FileLength(fs, dir + name);
  }
  return sum;
}

}  // namespace tarvolin
