// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The About box "Краткая информация": the program's name, version and purpose, and the folder of
// its settings.
#pragma once

#include "ui_win32/win32_api.h"

#include <functional>
#include <string>

namespace tarvolin::win {

// Control identifiers of the box's texts, for the tests.
inline constexpr int kAboutProductId = 10;
inline constexpr int kAboutVersionId = 11;
inline constexpr int kAboutCopyrightId = 12;
inline constexpr int kAboutCommentsId = 13;
inline constexpr int kAboutLocalId = 14;
inline constexpr int kAboutRecursionId = 15;
inline constexpr int kAboutFolderId = 16;

// Shows the box modally over owner until OK, Enter, Escape or the close box ends it; shownFolder
// is the settings folder as the user reads it (program text). shown gets the box once it is up.
void RunAboutBox(HWND owner, HFONT font, int dpi, const std::string& shownFolder,
                 const std::function<void(HWND box)>& shown);

}  // namespace tarvolin::win
