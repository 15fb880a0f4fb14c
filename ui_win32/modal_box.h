// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The modal boxes of the window (the About box, a message with details): a frame centred on the
// screen whose OK, Enter, Escape and close box end it, and the loop that runs it.
#pragma once

#include "ui_win32/win32_api.h"

#include <functional>

namespace tarvolin::win {

// The box, hidden, for a client area of width by height at dpi, owned by owner.
HWND CreateModalBox(HWND owner, const wchar_t* caption, int width, int height, int dpi);

// A child control of the box in its font.
HWND AddBoxControl(HWND box, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                   RECT at, HFONT font);

// Shows the box and handles its messages until it has gone; meanwhile the owner takes no input.
// focus gets the keyboard, shown the box once it is up.
void RunModalBox(HWND owner, HWND box, HWND focus, const std::function<void(HWND box)>& shown);

}  // namespace tarvolin::win
