// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The line the status bar shows after a page load.
#pragma once

#include <string>

#include "analysis/window_state.h"

namespace tarvolin {

// What the notes of a load tell the user, in one line of Windows-1251 text; empty when there is
// nothing to tell. With web paths off: that the page is UTF-8 or that web paths would list more
// files, and where the switch is. With web paths on: that the page was read as UTF-8 and how many
// names held characters that Windows-1251 lacks.
// The advice names the switch where the reader has it: the check box of the window, or the
// option of tarvolin-cli.
enum class HintReader { kWindow, kCommandLine };

std::string StatusHint(const PageNotes& notes, HintReader reader = HintReader::kWindow);

}  // namespace tarvolin
