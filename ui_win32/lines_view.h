// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The light view of long texts: a line of hundreds of thousands of characters, or a page of
// hundreds of megabytes, which an edit control lays out for seconds. It draws only the rows and
// columns in sight, in a fixed-pitch font, without wrapping; the lines are read where they are.
#pragma once

#include "ui_win32/win32_api.h"

#include <cstddef>

#include "analysis/window_state.h"

namespace tarvolin::win {

// A text with a line longer than this, or larger than this, goes to the light view.
inline constexpr std::size_t kLongLineChars = 10'000;
inline constexpr std::size_t kLargeTextBytes = std::size_t{16} << 20;

bool NeedsLightView(const TextLines& text);

// Creates the view as a child of parent, hidden.
HWND CreateLinesView(HWND parent, int id);
// The view shows lines, which must stay where they are until the next call; nullptr shows
// nothing.
void SetViewLines(HWND view, const TextLines* lines);
// The longest line's length, in bytes.
std::size_t LongestViewLine(HWND view);
// The view's font for a DPI.
void SetViewDpi(HWND view, int dpi);

}  // namespace tarvolin::win
