// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the progress display of an action, in program text, for every window alike.
#pragma once

#include <string>

#include "actions/action_runner.h"

namespace tarvolin {

// The display's title: "Копирование", "Перенос" or "Удаление".
std::string ProgressTitle(Action action);

// "Файлов: 3 из 10" and "Данных: 1,5 КБ из 20 КБ", on two lines; the file in hand is the window's
// to show, cut to its width.
std::string ProgressCounts(const ActionProgress& progress);

// What the display says once "Отмена" has been pressed, until the work has stopped.
std::string ProgressStopping();

}  // namespace tarvolin
