// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/host_file_system.h"
#include "platform/windows/file_system.h"

namespace tarvolin {

std::unique_ptr<HostFileSystem> MakeHostFileSystem() {
  return std::make_unique<WindowsFileSystem>();
}

}  // namespace tarvolin
