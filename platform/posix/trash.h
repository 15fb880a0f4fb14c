// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's trash as freedesktop.org lays it out, the one the file
// managers keep: a folder of files and a folder of records that tell where each file was and
// when it was trashed.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace tarvolin::posix {

// Moves the file at the host path into the trash of its own file system: the home trash
// ($XDG_DATA_HOME/Trash, by default ~/.local/share/Trash) when the file lies on the same file
// system, else the trash at the top of the file's mount ($topdir/.Trash/$uid when the shared
// folder is fit for it, otherwise $topdir/.Trash-$uid). The record is written and put on the disk
// before the file goes in, so that no file is ever in the trash without it; when anything fails
// the record goes again and the file stays where it is. kNoTrash when no trash can take the file.
FsStatus MoveToTrash(const std::string& host);

}  // namespace tarvolin::posix
