// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tarvolin-cli copy, move and delete of several pages (or of the pages --from FILE lists) as one
// action.
#pragma once

#include <string>
#include <vector>

namespace tarvolin::cli {

// Whether the arguments ask for copy, move or delete of more than one page, or of --from FILE.
bool IsSetCommand(const std::vector<std::string>& args);

// Runs the action and tells the result; the exit status: 0 every entry handled, 1 some not (or
// a page could not be read), 2 a usage error.
int RunSetCommand(const std::vector<std::string>& args);

extern const char* const kSetUsage;

}  // namespace tarvolin::cli
