#include "analysis/page_summary.h"

#include <array>
#include <cctype>
#include <string_view>

#include "analysis/entry_texts.h"
#include "platform/code_page.h"

namespace tarvolin {
namespace {

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The bytes of an info entry "1234.567   -> [n]" or "? 0.000   -> [n]": kilobytes with three
// decimals; an entry that reads otherwise (a damaged state file) counts nothing.
std::uint64_t EntryBytes(std::string_view info) {
  if (StartsWith(info, "? ")) {
    info.remove_prefix(2);
  }
  std::uint64_t kilobytes = 0;
  std::size_t i = 0;
  for (; i < info.size() && std::isdigit(static_cast<unsigned char>(info[i])) != 0; ++i) {
    kilobytes = kilobytes * 10 + static_cast<std::uint64_t>(info[i] - '0');
  }
  if (i == 0 || i + 4 > info.size() || info[i] != '.') {
    return 0;
  }
  std::uint64_t fraction = 0;
  for (std::size_t k = i + 1; k < i + 4; ++k) {
    if (std::isdigit(static_cast<unsigned char>(info[k])) == 0) {
      return 0;
    }
    fraction = fraction * 10 + static_cast<std::uint64_t>(info[k] - '0');
  }
  return kilobytes * 1000 + fraction;
}

}  // namespace

PageSummary SummarizePage(const WindowState& state) {
  PageSummary summary;
  summary.files = state.fileList.size();
  summary.anyPage = !state.pagePath.empty() || !state.fileList.empty();
  for (const std::string& entry : state.fileList) {
    summary.marked += IsMarked(entry) ? 1 : 0;
  }
  for (const std::string& info : state.fileInfo) {
    if (StartsWith(info, "? ")) {
      ++summary.missing;
    }
    summary.bytes += EntryBytes(info);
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
