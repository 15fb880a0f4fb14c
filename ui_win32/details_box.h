// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The plain message with every entry it leaves unnamed under it: a read-only edit with scroll
// bars, whose lines can be selected and copied, however long the list.
#pragma once

#include "ui_win32/win32_api.h"

#include <functional>
#include <string>

namespace tarvolin::win {

// Control identifiers of the box, for the tests.
inline constexpr int kDetailsTextId = 10;
inline constexpr int kDetailsListId = 11;

// Shows the box modally over owner (or none) with its caption until OK, Escape or the close box
// ends it; text and details are program text, the details one entry a line. shown gets the box
// once it is up.
void RunDetailsBox(HWND owner, const wchar_t* caption, const std::string& text,
                   const std::string& details, const std::function<void(HWND box)>& shown);

}  // namespace tarvolin::win
