// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a folder as the window shows it: the pages with missing files, then the summary,
// in program text.
#pragma once

#include <string>

#include "actions/action_runner.h"
#include "analysis/folder_check.h"

namespace tarvolin {

// "Папка: <folder>", then for each page that could not be read or names a missing file the page
// and under it the reason or each missing file with its line (and the style sheet that named
// it), then the folders that could not be listed and the counts; one line each.
std::string CheckReportText(const std::string& folder, const CheckReport& report);

// The progress display of the check: its title "Проверка", the pages done of all
// ("Страниц: 3 из 10", done and total as filesDone and filesTotal), and what it says once
// "Отмена" has been pressed.
std::string CheckProgressTitle();
std::string CheckProgressCounts(const ActionProgress& progress);
std::string CheckProgressStopping();

}  // namespace tarvolin
