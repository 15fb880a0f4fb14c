// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The file system of the host the program runs on, chosen when the program is built.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace tarvolin {

// A file system that also tells the host path of the file a program path names, for handing the
// file to another program (its associated one, say).
class HostFileSystem : public FileSystem {
 public:
  // The host path a program path names, each component found as this file system finds it (in
  // another letter case too); nothing when the program path names no host file.
  virtual std::optional<std::string> HostPathOf(const std::string& path) = 0;
};

std::unique_ptr<HostFileSystem> MakeHostFileSystem();

}  // namespace tarvolin
