// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/entry_texts.h"

#include <cctype>
#include <charconv>
#include <iterator>
#include <system_error>

#include "platform/code_page.h"
#include "util/path_parts.h"

namespace tarvolin {
namespace {

// Writes the facts of listed files and links as entry texts and reads them back from such texts.
// Writers and readers share the constants here and the line label, so a change of layout has to
// suit both. The lookups by index prefer the facts held beside the lists and parse the text only
// when the counts disagree.
constexpr std::string_view kMissing = "? ";
constexpr std::string_view kLineOpening = "   -> [";

// Appends the decimal digits of n.
void AppendNumber(std::string& out, std::uint64_t n) {
  // The largest 64-bit number has 20 digits, so the conversion always fits and its error code
  // needs no check.
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
  out.append(digits, end);
}

// Appends bytes / 1000 with three decimals.
void AppendSize(std::string& out, std::int64_t bytes) {
  // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in the signed
  // type.
  const std::uint64_t magnitude =
      bytes < 0 ? 0 - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
  if (bytes < 0) {
    out += '-';
  }
  AppendNumber(out, magnitude / 1000);
  const auto fraction = static_cast<unsigned>(magnitude % 1000);
  // Each digit is written by itself to keep leading zeros: 5 bytes give "0.005", 1234 give
  // "1.234".
  const char decimals[] = {'.', static_cast<char>('0' + fraction / 100),
                           static_cast<char>('0' + fraction / 10 % 10),
                           static_cast<char>('0' + fraction % 10)};
  out.append(decimals, sizeof decimals);
}

bool IsDigit(char c) {
  // The cast matters for bytes above 127, such as Cyrillic letters: isdigit is undefined for
  // negative values.
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The bytes of a size text "[-]<kilobytes>.<three decimals>" that leads the text, as AppendSize
// writes it; 0 when none does.
std::int64_t LeadingSize(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative) {
    text.remove_prefix(1);
  }
  std::uint64_t kilobytes = 0;
  std::size_t i = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    kilobytes = kilobytes * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  // The dot and three digits must still fit behind the digits read: "12.34" has i = 2 and needs 6
  // characters, so it counts as 0.
  if (i == 0 || i + 4 > text.size() || text[i] != '.') {
    return 0;
  }
  std::uint64_t fraction = 0;
  for (std::size_t k = i + 1; k < i + 4; ++k) {
    if (!IsDigit(text[k])) {
      return 0;
    }
    fraction = fraction * 10 + static_cast<std::uint64_t>(text[k] - '0');
  }
  // The sign is applied last, since "-0.500" has zero kilobytes and would lose it there.
  const std::uint64_t magnitude = kilobytes * 1000 + fraction;
  return static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
}

// The number that digits holds, all of it.
std::optional<int> WholeNumber(std::string_view digits) {
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Parsing stops at the first character that does not fit, so "12a" is refused by the comparison
  // with the end. A leading minus is accepted, as InfoText may write one.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return number;
}

const std::string& LineLabel() {
  static const std::string kLineLabel = " -> строка="_w;
  return kLineLabel;
}

}  // namespace

bool IsMarked(std::string_view entry) {
  return !entry.empty() && entry.front() == kHandledMark;
}

void Mark(std::string& entry) {
  // An existing mark is not looked for: marking twice leaves two, and Unmarked takes off one.
  entry.insert(0, 1, kHandledMark);
}

std::string_view Unmarked(std::string_view entry) {
  return IsMarked(entry) ? entry.substr(1) : entry;
}

std::string SizeText(std::int64_t bytes) {
  std::string text;
  AppendSize(text, bytes);
  return text;
}

std::string InfoText(bool exists, std::int64_t bytes, int line) {
  std::string info;
  info.reserve(32);
  if (!exists) {
    info += kMissing;
  }
  AppendSize(info, bytes);
  info += kLineOpening;
  if (line < 0) {
    info += '-';
  }
  AppendNumber(info,
               line < 0 ? 0 - static_cast<std::uint64_t>(line) : static_cast<std::uint64_t>(line));
  info += ']';
  return info;
}

std::string SheetSuffix(const std::string& sheet, int line) {
  return " в "_w + std::string(FileNamePart(sheet)) + " [" + std::to_string(line) + "]";
}

FileFacts ReadInfoText(std::string_view info) {
  FileFacts facts;
  facts.exists = !info.starts_with(kMissing);
  facts.bytes = LeadingSize(facts.exists ? info : info.substr(2));
  // The first "-> [" opens the line; a sheet's suffix may follow its "]".
  constexpr std::string_view kOpening = kLineOpening.substr(3);
  if (const auto at = info.find(kOpening); at != std::string_view::npos) {
    const std::string_view rest = info.substr(at + kOpening.size());
    if (const auto close = rest.find(']'); close != std::string_view::npos) {
      // In "1.500   -> [3] в basic.css [12]" the first "]" ends the number, so the line is 3 and
      // not the sheet's 12.
      facts.line = WholeNumber(rest.substr(0, close));
    }
  }
  return facts;
}

std::string LinkText(std::string_view url, int line) {
  return std::string(url) + LineLabel() + std::to_string(line);
}

LinkFacts ReadLinkText(std::string_view entry) {
  // The last label counts, so a url that itself contains the label stays whole.
  const auto at = entry.rfind(LineLabel());
  if (at == std::string_view::npos) {
    return {entry.size(), std::nullopt};
  }
  // When no whole number follows the label, the url is still cut there and the line is none.
  return {at, WholeNumber(entry.substr(at + LineLabel().size()))};
}

bool FileFactsInStep(const WindowState& state) {
  // Only counts are compared, so code that reorders entries must move all three lists together.
  return state.fileFacts.size() == state.fileList.size() &&
         state.fileInfo.size() == state.fileList.size();
}

FileFacts FactsOfFile(const WindowState& state, std::size_t i) {
  if (FileFactsInStep(state)) {
    return state.fileFacts[i];
  }
  // An index past the info list reads as empty text: the file exists, with 0 bytes and no line.
  return ReadInfoText(i < state.fileInfo.size() ? std::string_view(state.fileInfo[i]) : "");
}

LinkFacts FactsOfLink(const WindowState& state, std::size_t i) {
  if (state.linkFacts.size() == state.links.Count()) {
    return state.linkFacts[i];
  }
  return ReadLinkText(state.links[i]);
}

std::string_view LinkUrl(const WindowState& state, std::size_t i) {
  // The view points into the text of state.links and holds only until that changes.
  return state.links[i].substr(0, FactsOfLink(state, i).urlSize);
}

}  // namespace tarvolin
