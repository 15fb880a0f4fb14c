// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tarvolin-cli check: the missing files of whole folders of pages.
#pragma once

#include "cli/options.h"

namespace tarvolin::cli {

// Runs check on the folders and pages of options.pages and tells the result; the exit status: 0
// nothing missing, 1 something missing or unread, 2 a folder or page that is not there.
int RunCheck(const Options& options);

}  // namespace tarvolin::cli
