// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// File sizes as the file list shows them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace tarvolin {

// Size of the file in bytes, or -1 when it cannot be opened for reading.
std::int64_t FileLength(FileSystem& fs, const std::string& path);

// Sum of FileLength over the files matching the mask; 0 when none matches.
std::int64_t FilesLength(FileSystem& fs, const std::string& mask);

}  // namespace tarvolin
