// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/path_parts.h"

namespace tarvolin {
namespace {

// Scans back from the end, giving 0 when there is no separator; '/' is not one. The functions
// below all cut at this index.
std::size_t FileNameStart(std::string_view path) {
  std::size_t start = path.size();
  while (start > 0 && path[start - 1] != '\\' && path[start - 1] != ':') {
    --start;
  }
  return start;
}

}  // namespace

// The view points into the caller's characters, which must outlive it.
std::string_view DirectoryPart(std::string_view path) {
  return path.substr(0, FileNameStart(path));
}

std::string_view FileNamePart(std::string_view path) {
  return path.substr(FileNameStart(path));
}

std::string_view ExtensionPart(std::string_view path) {
  // Searching only the name keeps a directory's dot out: "a.b\c" has no extension.
  const std::string_view name = FileNamePart(path);
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

std::string DirectoryWithBackslash(std::string_view path) {
  std::string dir(DirectoryPart(path));
  // "C:x" gives "C:\"; a bare name stays empty rather than becoming the root.
  if (!dir.empty() && dir.back() != '\\') {
    dir += '\\';
  }
  return dir;
}

}  // namespace tarvolin
