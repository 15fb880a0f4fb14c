// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Lists the first link of a page line.
#pragma once

#include <string_view>

#include "analysis/window_state.h"

namespace tarvolin {

// Adds "<link> -> строка=<lineNo>", with its facts, to the links for the first keyword of the line
// that is followed by a value in double quotation marks, and to the page links as well when the
// link names an HTML page. The line comes with its spaces cut and in upper case.
bool ExtractHref(WindowState& state, std::string_view keyword, std::string_view line, int lineNo);

// The same step for "HREF" on the line with its spaces cut but in its own letter case: the same
// entries, with only the keyword's candidates and the link turned to upper case.
bool ExtractLink(WindowState& state, std::string_view line, int lineNo);

}  // namespace tarvolin
