// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tarvolin-cli check: the missing files of whole folders of pages.
#pragma once

#include <string>
#include <vector>

namespace tarvolin::cli {

// Whether the command of the arguments is check.
bool IsCheckCommand(const std::vector<std::string>& args);

// Runs check with the arguments and tells the result; the exit status: 0 nothing missing, 1
// something missing or unread, 2 a usage error.
int RunCheckCommand(const std::vector<std::string>& args);

extern const char* const kCheckUsage;

}  // namespace tarvolin::cli
