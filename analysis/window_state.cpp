// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/window_state.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "util/byte_scan.h"

namespace tarvolin {

namespace {

// Calls onEnd with every LF and CR of [at, end), in order, until it returns false; when endsAtNul,
// the text ends at its first NUL, and onEnd is called with that too. One sweep finds them all.
template <bool endsAtNul, typename OnEnd>
void ForEachLineEnd(const char* at, const char* end, OnEnd&& onEnd) {
  const std::string_view text(at, static_cast<std::size_t>(end - at));
  const auto call = [&](std::size_t i) { return onEnd(at + i) && (!endsAtNul || at[i] != '\0'); };
  if constexpr (endsAtNul) {
    ForEachByteOf<'\n', '\r', '\0'>(text, call);
  } else {
    ForEachByteOf<'\n', '\r'>(text, call);
  }
}

// How many lines the text up to end makes, as the split below counts them.
std::size_t CountLineEnds(const char* begin, const char* end) {
  std::size_t ends = 0;
  ForEachLineEnd<false>(begin, end, [&](const char* c) {
    ends += *c == '\n' ? 1 : c + 1 == end || c[1] != '\n';
    return true;
  });
  return ends + 1;
}

// Line starts for a text: every byte may end a line, but no more than the most lines a view
// takes need be held. A large text is not given four bytes of index for each of its bytes: its
// first megabyte is counted and the rest taken to be alike, with a quarter more room; a text
// whose lines are shorter further on has its index grow.
std::size_t StartsToReserve(std::string_view text, std::size_t maxLines) {
  constexpr std::size_t kSample = std::size_t{1} << 20;
  if (text.size() < kSample) {
    return std::min(text.size(), maxLines) + 2;
  }
  const std::size_t sampled = CountLineEnds(text.data(), text.data() + kSample);
  const std::size_t estimate = sampled * (text.size() / kSample + 1);
  return std::min(estimate + estimate / 4, maxLines) + 2;
}

}  // namespace

TextLines::TextLines(const std::vector<std::string>& lines, bool endsWithBreak) {
  for (const auto& line : lines) {
    Add(line);
  }
  SetEndsWithBreak(endsWithBreak);
}

TextLines::TextLines(std::initializer_list<std::string_view> lines, bool endsWithBreak)
    : TextLines(std::vector<std::string>(lines.begin(), lines.end()), endsWithBreak) {}

void TextLines::RefuseBeyondOffsets(std::size_t size) {
  if (size > std::numeric_limits<Offset>::max()) {
    throw std::length_error("a text of more than 4 GiB");
  }
}

template <bool endsAtNul>
std::optional<TextLines> TextLines::Split(ByteBuffer text, std::size_t maxLines) {
  RefuseBeyondOffsets(text.Size());
  TextLines memo;
  memo.buffer_ = std::move(text);
  const char* const begin = memo.buffer_.Data();
  const char* const end = begin + memo.buffer_.Size();
  memo.starts_.reserve(StartsToReserve(memo.buffer_.View(), std::min(maxLines, kMaxTextLines)));
  const char* lineStart = begin;
  const char* textEnd = end;
  const char* lfOfCrLf = nullptr;
  bool tooMany = false;
  ForEachLineEnd<endsAtNul>(begin, end, [&](const char* c) {
    if (c == lfOfCrLf) {
      return true;
    }
    if (endsAtNul && *c == '\0') {
      textEnd = c;
      return false;
    }
    if (memo.starts_.size() == maxLines) {
      tooMany = true;
      return false;
    }
    memo.starts_.push_back(static_cast<Offset>(lineStart - begin));
    lineStart = c + 1;
    if (*c == '\r' && lineStart != end && *lineStart == '\n') {
      lfOfCrLf = lineStart++;
    }
    return true;
  });
  if (tooMany || (lineStart != textEnd && memo.starts_.size() == maxLines)) {
    return std::nullopt;
  }
  if (lineStart != textEnd) {
    memo.starts_.push_back(static_cast<Offset>(lineStart - begin));
  } else {
    memo.endsWithBreak_ = !memo.starts_.empty();
  }
  memo.buffer_.ResizeForOverwrite(static_cast<std::size_t>(textEnd - begin));
  if (!memo.starts_.empty()) {
    memo.starts_.push_back(static_cast<Offset>(memo.buffer_.Size()));
  }
  return memo;
}

std::optional<TextLines> TextLines::FromFileText(std::string text, std::size_t maxLines) {
  return Split<true>(ByteBuffer(text), maxLines);
}

std::optional<TextLines> TextLines::FromFileText(ByteBuffer text, std::size_t maxLines) {
  return Split<true>(std::move(text), maxLines);
}

TextLines TextLines::FromText(std::string_view text) {
  return *Split<false>(ByteBuffer(text), std::numeric_limits<std::size_t>::max());
}

ByteBuffer TextLines::TakeBuffer() {
  starts_.clear();
  endsWithBreak_ = false;
  return std::move(buffer_);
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

std::string_view TextLines::operator[](std::size_t i) const {
  const std::size_t begin = starts_[i];
  std::size_t end = starts_[i + 1];
  // The break behind the line, when there is one: LF, CR, or CR LF.
  if (i + 2 < starts_.size() || endsWithBreak_) {
    --end;
    if (buffer_[end] == '\n' && end > begin && buffer_[end - 1] == '\r') {
      --end;
    }
  }
  return buffer_.View().substr(begin, end - begin);
}

std::size_t TextLines::LineAt(std::size_t offset, std::size_t from) const {
  // The next few lines first: a caller walking through the text usually finds it there.
  constexpr std::size_t kNear = 16;
  const auto first = starts_.begin() + static_cast<std::ptrdiff_t>(from) + 1;
  const auto last = starts_.end() - 1;
  const auto near = last - first > static_cast<std::ptrdiff_t>(kNear)
                        ? first + static_cast<std::ptrdiff_t>(kNear)
                        : last;
  auto after = std::upper_bound(first, near, offset);
  if (after == near) {
    after = std::upper_bound(near, last, offset);
  }
  return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

std::vector<std::string> TextLines::Lines() const {
  return {begin(), end()};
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

std::string TextLines::Joined(std::string_view lineBreak) const {
  const std::size_t breaks = Count() - (Empty() || endsWithBreak_ ? 0 : 1);
  std::string text;
  text.reserve(buffer_.Size() + breaks * lineBreak.size());
  for (std::size_t i = 0; i < Count(); ++i) {
    text += (*this)[i];
    if (i < breaks) {
      text += lineBreak;
    }
  }
  return text;
}

void TextLines::Add(std::string_view line) {
  RefuseBeyondOffsets(buffer_.Size() + line.size() + 4);
  if (starts_.empty()) {
    starts_.push_back(0);
  } else if (!endsWithBreak_) {
    buffer_.Append("\r\n");
    starts_.back() = static_cast<Offset>(buffer_.Size());
  }
  buffer_.Append(line);
  buffer_.Append("\r\n");
  starts_.push_back(static_cast<Offset>(buffer_.Size()));
  endsWithBreak_ = true;
}

void TextLines::SetEndsWithBreak(bool endsWithBreak) {
  if (Empty() || endsWithBreak == endsWithBreak_) {
    return;
  }
  if (endsWithBreak) {
    RefuseBeyondOffsets(buffer_.Size() + 2);
    buffer_.Append("\r\n");
  } else {
    buffer_.ResizeForOverwrite(starts_[Count() - 1] + Back().size());
  }
  starts_.back() = static_cast<Offset>(buffer_.Size());
  endsWithBreak_ = endsWithBreak;
}

void TextLines::Clear() {
  buffer_.Clear();
  starts_.clear();
  endsWithBreak_ = false;
}

bool TextLines::operator==(const TextLines& other) const {
  return Count() == other.Count() && endsWithBreak_ == other.endsWithBreak_ &&
         std::equal(begin(), end(), other.begin());
}

Charset CharsetFromIndex(int index) {
  return static_cast<Charset>(
      std::clamp(index, CharsetIndex(Charset::kNone), CharsetIndex(Charset::kKoi8r)));
}

int CharsetIndex(Charset charset) {
  return static_cast<int>(charset);
}

WindowState WindowState::CopyWithoutPage() {
  TextLines text = std::exchange(pageText, {});
  TextLines allLinks = std::exchange(links, {});
  TextLines htmlLinks = std::exchange(pageLinks, {});
  std::vector<std::string> files = std::exchange(fileList, {});
  std::vector<std::string> infos = std::exchange(fileInfo, {});
  std::vector<FileFacts> ofFiles = std::exchange(fileFacts, {});
  std::vector<LinkFacts> ofLinks = std::exchange(linkFacts, {});
  auto relative = std::exchange(relativeFiles, std::nullopt);
  auto via = std::exchange(namedVia, {});
  WindowState copy = *this;
  copy.notes = {};
  pageText = std::move(text);
  links = std::move(allLinks);
  pageLinks = std::move(htmlLinks);
  fileList = std::move(files);
  fileInfo = std::move(infos);
  fileFacts = std::move(ofFiles);
  linkFacts = std::move(ofLinks);
  relativeFiles = std::move(relative);
  namedVia = std::move(via);
  return copy;
}

void WindowState::ClearResults() {
  fileInfo.clear();
  fileList.clear();
  fileFacts.clear();
  links.Clear();
  linkFacts.clear();
  pageLinks.Clear();
  relativeFiles.reset();
  namedVia.clear();
  baseDir.clear();
  notes = {};
}

void WindowState::RemoveFileEntry(std::size_t i) {
  // The lists may differ in length when they came from their files.
  const auto remove = [i](auto& list) {
    if (i < list.size()) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
  };
  remove(fileList);
  remove(fileInfo);
  remove(fileFacts);
}

}  // namespace tarvolin
