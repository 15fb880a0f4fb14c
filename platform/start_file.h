// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file with the program the host associates with it, without a window of our own.
#pragma once

#include <string>

namespace tarvolin {

// The system's codes for a start.
inline constexpr int kStartOk = 33;             // 32 or more: started
inline constexpr int kStartFileNotFound = 2;    // no such file
inline constexpr int kStartNoAssociation = 31;  // no program for the file

// Opens the file at a program path with its associated program; the path is one argument and
// never reaches a shell. The system's code: 32 or more when the program started.
int StartFile(const std::string& path);

}  // namespace tarvolin
