#include "analysis/window_state.h"

#include <algorithm>

namespace tarvolin {

TextLines TextLines::FromText(std::string_view text) {
  TextLines memo;
  const std::size_t size = text.size();
  std::size_t start = 0;
  // The next LF at or after start, or size. Both searches are memchr: a byte loop over a large
  // page is many times slower.
  std::size_t nextLf = std::min(text.find('\n'), size);
  while (start < size) {
    if (nextLf < start) {
      nextLf = std::min(text.find('\n', start), size);
    }
    const std::size_t cr = text.substr(start, nextLf - start).find('\r');
    const std::size_t end = cr == std::string_view::npos ? nextLf : start + cr;
    memo.lines.emplace_back(text.substr(start, end - start));
    if (end == size) {
      return memo;
    }
    start = end + (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n' ? 2 : 1);
  }
  memo.endsWithBreak = !memo.lines.empty();
  return memo;
}

std::size_t TextLines::CountLines(std::string_view text) {
  // Every LF ends a line, and so does every CR that no LF follows; so does the end of a text that
  // does not end in a break.
  std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  for (auto cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', cr + 1)) {
    lines += cr + 1 == text.size() || text[cr + 1] != '\n';
  }
  return lines + (!text.empty() && text.back() != '\n' && text.back() != '\r');
}

std::string TextLines::Join(const std::vector<std::string>& lines, bool endsWithBreak,
                            std::string_view lineBreak) {
  std::size_t size = 0;
  for (const auto& line : lines) {
    size += line.size() + lineBreak.size();
  }
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      text += lineBreak;
    }
    text += lines[i];
  }
  if (endsWithBreak && !lines.empty()) {
    text += lineBreak;
  }
  return text;
}

std::string TextLines::Text() const {
  return Join(lines, endsWithBreak, "\r\n");
}

void TextLines::Add(std::string line) {
  lines.push_back(std::move(line));
  endsWithBreak = true;
}

void TextLines::Clear() {
  lines.clear();
  endsWithBreak = false;
}

Charset CharsetFromIndex(int index) {
  return static_cast<Charset>(
      std::clamp(index, CharsetIndex(Charset::kNone), CharsetIndex(Charset::kKoi8r)));
}

int CharsetIndex(Charset charset) {
  return static_cast<int>(charset);
}

void WindowState::ClearResults() {
  fileInfo.clear();
  fileList.clear();
  links.Clear();
  pageLinks.Clear();
  relativeFiles.reset();
  notes = {};
}

}  // namespace tarvolin
