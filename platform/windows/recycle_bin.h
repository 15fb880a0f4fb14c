// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Recycle Bin of the Windows shell, from where a file can be restored.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace tarvolin::win {

// Moves the file at the wide path into the Recycle Bin of its volume. kNoTrash when the volume
// has no bin, or the path is too long for the shell; the file then stays where it is. The caller
// has checked that the path names a file that may be removed. A file larger than the bin may
// hold is removed for good by the shell itself, which tells nobody; the bin's size is the user's.
FsStatus MoveToRecycleBin(const std::wstring& path);

}  // namespace tarvolin::win
