// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the status bar tells of the page in the window: its files, the missing ones, their size
// and the handled ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/window_state.h"

namespace tarvolin {

struct PageSummary {
  std::size_t files = 0;    // entries of the file list
  std::size_t missing = 0;  // of them, no file at load time ("?" in the info list)
  std::size_t marked = 0;   // of them, handled by an action ("*")
  std::uint64_t bytes = 0;  // the sizes of the info list added up
  bool anyPage = false;     // a page path or a file list to tell of
};

// Read from the lists and their facts, without the file system: the sizes are those the info list
// shows.
PageSummary SummarizePage(const WindowState& state);

// "Файлов: 6 · нет на диске: 1 · 7,2 МБ · отмечено «*»: 2" in Windows-1251; empty when there is
// no page.
std::string PageSummaryText(const PageSummary& summary);

// 999 байт, 1,5 КБ, 7,2 МБ, 3,0 ГБ: thousands, as the info list counts kilobytes.
std::string SizeInUnits(std::uint64_t bytes);

}  // namespace tarvolin
