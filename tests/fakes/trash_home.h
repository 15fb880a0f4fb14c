// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A home folder of the test program's own, made on first use and removed when the program ends.
// GIO reads the home and data folders once per process: call TrashHome() before the first use of
// the trash, and both point into this folder on the file system of the temporary sites, so that
// the home trash, TrashHome() / "data" / "Trash", takes their files. Made lazily, so that merely
// listing the tests leaves nothing behind.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarvolin::testing {

inline const std::filesystem::path& TrashHome() {
  static const std::filesystem::path home = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "tarvolin-trash-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
      std::abort();
    }
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (std::filesystem::path(dir) / "data").c_str(), 1);
    return std::filesystem::path(dir);
  }();
  static const int cleanup = std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  });
  static_cast<void>(cleanup);
  return home;
}

}  // namespace tarvolin::testing
