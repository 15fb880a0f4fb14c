// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tarvolin-cli copy, move and delete of several pages (or of the pages --from FILE lists) as one
// action.
#pragma once

#include "cli/options.h"

namespace tarvolin::cli {

// Runs the action of options on its set of pages and tells the result; the exit status: 0 every
// entry handled, 1 some not (or a page could not be read), 2 a page or folder that is not there.
int RunSet(const Options& options);

}  // namespace tarvolin::cli
