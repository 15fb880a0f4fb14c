// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The extension list a first start begins with.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/window_state.h"

namespace tarvolin {

// The 53 extensions, in the order the list shows them.
const std::vector<std::string>& DefaultExtensions();

// The 16 extensions of the files today's pages use beyond those: scripts, vector pictures and
// newer picture formats, web fonts, video, documents and data.
const std::vector<std::string>& WebExtensions();

// Adds to the extension list, at its end, each of WebExtensions() that it lacks (a line counts
// with its spaces cut, letter case ignored and with or without its dot). Returns how many.
std::size_t AddMissingWebExtensions(TextLines& extensions);

}  // namespace tarvolin
