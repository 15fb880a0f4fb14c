#include "analysis/window_state.h"

namespace tarvolin {

MemoLines MemoLines::FromText(std::string_view text) {
  MemoLines memo;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      memo.lines.emplace_back(text.substr(start));
      return memo;
    }
    memo.lines.emplace_back(text.substr(start, end - start));
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  memo.endsWithBreak = !memo.lines.empty();
  return memo;
}

std::string MemoLines::Text() const {
  std::size_t size = 0;
  for (const auto& line : lines) {
    size += line.size() + 2;
  }
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      text += "\r\n";
    }
    text += lines[i];
  }
  if (endsWithBreak && !lines.empty()) {
    text += "\r\n";
  }
  return text;
}

void MemoLines::Add(std::string line) {
  lines.push_back(std::move(line));
  endsWithBreak = true;
}

void MemoLines::Clear() {
  lines.clear();
  endsWithBreak = false;
}

}  // namespace tarvolin
