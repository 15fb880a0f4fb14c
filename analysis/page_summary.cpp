// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/page_summary.h"

#include <array>

#include "analysis/entry_texts.h"
#include "platform/code_page.h"

namespace tarvolin {

PageSummary SummarizePage(const WindowState& state) {
  PageSummary summary;
  summary.files = state.fileList.size();
  summary.anyPage = !state.pagePath.empty() || !state.fileList.empty();
  for (const std::string& entry : state.fileList) {
    summary.marked += IsMarked(entry) ? 1 : 0;
  }
  // Every info entry counts, when the lists that came from their files differ in length too.
  for (std::size_t i = 0; i < state.fileInfo.size(); ++i) {
    const FileFacts facts = FactsOfFile(state, i);
    summary.missing += facts.exists ? 0 : 1;
    // A file that could not be measured (a negative size) adds nothing.
    summary.bytes += facts.bytes > 0 ? static_cast<std::uint64_t>(facts.bytes) : 0;
  }
  return summary;
}

std::string SizeInUnits(std::uint64_t bytes) {
  if (bytes < 1000) {
    return std::to_string(bytes) + " байт"_w;
  }
  const std::array<std::string, 3> units = {"КБ"_w, "МБ"_w, "ГБ"_w};
  // One decimal, rounded half up; a value that rounds to 1000 goes on to the next unit.
  std::uint64_t scale = 1000;
  std::size_t unit = 0;
  const auto tenthsAt = [bytes](std::uint64_t by) { return (bytes * 10 + by / 2) / by; };
  while (unit + 1 < units.size() && tenthsAt(scale) >= 10000) {
    scale *= 1000;
    ++unit;
  }
  const std::uint64_t tenths = tenthsAt(scale);
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " " + units[unit];
}

std::string PageSummaryText(const PageSummary& summary) {
  if (!summary.anyPage) {
    return {};
  }
  const std::string dot = " · "_w;
  return "Файлов: "_w + std::to_string(summary.files) + dot + "нет на диске: "_w +
         std::to_string(summary.missing) + dot + SizeInUnits(summary.bytes) + dot +
         "отмечено «*»: "_w + std::to_string(summary.marked);
}

}  // namespace tarvolin
