// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/ini_file.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "util/text.h"

namespace tarvolin {
namespace {

// Keeps an INI text as a list of lines, each with its own line break, so that Text() gives
// untouched lines back byte for byte. There is no index: each lookup classifies the lines again
// from the top, and reading and writing both go through FindKey and so settle on the same line.
// Integer and boolean reads pass through Value and ParseIniInteger, while their writes end in
// WriteString, which quotes a value that a read would otherwise alter. Changes stay in memory
// until the caller takes Text().
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kLineBreak = "\r\n";

std::string_view TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool IsQuote(char c) {
  return c == '"' || c == '\'';
}

// The length test keeps a lone quote from counting as a pair, since its front and back are the
// same character.
bool EnclosedInQuotes(std::string_view s) {
  return s.size() >= 2 && IsQuote(s.front()) && s.front() == s.back();
}

// Ignores case as UpCaseChar defines it. The casts keep bytes above 127 from turning negative
// where char is signed.
bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpCaseChar(static_cast<unsigned char>(a[i])) !=
        UpCaseChar(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// What a line means to a reader. Comments, blank lines, lines without '=' and keys without a name
// are kOther: kept, never read.
struct Entry {
  enum Kind { kOther, kSection, kKey };
  Kind kind = kOther;
  std::string_view name;
  std::string_view value;  // a key's raw value, blanks cut
};

Entry Classify(std::string_view line) {
  const std::string_view body = TrimBlanks(line);
  if (body.empty() || body.front() == ';') {
    return {};
  }
  // Tested before '=', so "[a=b]" is a heading. Text behind the first ']' is ignored: "[ Main ] x"
  // names the section "Main".
  if (body.front() == '[') {
    const auto close = body.find(']');
    if (close == std::string_view::npos) {
      return {};
    }
    return {Entry::kSection, TrimBlanks(body.substr(1, close - 1)), {}};
  }
  // The first '=' divides the line: "a=b=c" has the name "a" and the value "b=c".
  const auto equals = body.find('=');
  if (equals == std::string_view::npos) {
    return {};
  }
  const std::string_view name = TrimBlanks(body.substr(0, equals));
  if (name.empty()) {
    return {};
  }
  return {Entry::kKey, name, TrimBlanks(body.substr(equals + 1))};
}

// The form in which a value reads back unchanged.
std::string EncodeValue(std::string_view value) {
  // A line break inside the value would start a new line in the file, so the value ends in front
  // of it.
  value = value.substr(0, value.find_first_of(kLineBreak));
  // A read trims outer blanks and strips one pair of quotes. An extra pair makes up for that: "a"
  // with its quotes is stored as ""a"" and comes back as "a", quotes included.
  const bool changedByRead =
      !value.empty() &&
      (kBlanks.find(value.front()) != std::string_view::npos ||
       kBlanks.find(value.back()) != std::string_view::npos || EnclosedInQuotes(value));
  if (changedByRead) {
    return std::string("\"").append(value).append("\"");
  }
  return std::string(value);
}

}  // namespace

IniFile::IniFile(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find_first_of(kLineBreak, start);
    if (end == std::string_view::npos) {
      lines_.push_back({std::string(text.substr(start)), {}});
      break;
    }
    // CR LF counts as one break, a lone CR or LF as one each. In "a\r\nb" the break is two long
    // and the next line starts at 3.
    const std::size_t breakLength =
        text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
    lines_.push_back(
        {std::string(text.substr(start, end - start)), std::string(text.substr(end, breakLength))});
    start = end + breakLength;
  }
}

// The first match wins. Each heading sets inSection anew, so keys in a later section of the same
// name are found too, and keys above the first heading never match.
std::optional<std::size_t> IniFile::FindKey(std::string_view section, std::string_view key) const {
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Entry entry = Classify(lines_[i].text);
    if (entry.kind == Entry::kSection) {
      inSection = NamesEqual(entry.name, section);
    } else if (entry.kind == Entry::kKey && inSection && NamesEqual(entry.name, key)) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
  const auto at = FindKey(section, key);
  if (!at) {
    return std::nullopt;
  }
  std::string_view value = Classify(lines_[*at].text).value;
  if (EnclosedInQuotes(value)) {
    value = value.substr(1, value.size() - 2);
  }
  // The length limit applies after the quotes are gone, so they don't count towards it.
  return std::string(value.substr(0, kIniValueMaxLength));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  auto value = Value(section, key);
  return value ? std::move(*value) : std::string(fallback);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  const auto value = Value(section, key);
  if (!value) {
    return fallback;
  }
  return ParseIniInteger(*value).value_or(fallback);
}

// Any number but 0 is true; a word such as "true" doesn't parse and gives the fallback.
bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::InsertLine(std::size_t at, std::string text) {
  // A last line without a break gets one, so that the new line stays a line of its own.
  if (at > 0 && lines_[at - 1].ending.empty()) {
    lines_[at - 1].ending = kLineBreak;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                Line{std::move(text), std::string(kLineBreak)});
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string encoded = EncodeValue(value);
  if (const auto at = FindKey(section, key)) {
    Line& line = lines_[*at];
    // The name is a view into line.text, so the new text is built in full before it replaces the
    // old. The key keeps its spelling, but blanks around it are dropped.
    line.text = std::string(Classify(line.text).name) + "=" + encoded;
    line.ending = kLineBreak;
    return;
  }
  // Behind the last key of the first section of that name, or behind its heading when it has
  // none: blank lines and comments that lead into the next section stay in front of it.
  std::optional<std::size_t> last;
  // With "[A]", "x=1", a blank line and "[B]", last ends at 1 and a new key for A goes in at index
  // 2.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Entry entry = Classify(lines_[i].text);
    if (entry.kind == Entry::kSection) {
      if (last) {
        break;
      }
      if (NamesEqual(entry.name, section)) {
        last = i;
      }
    } else if (entry.kind == Entry::kKey && last) {
      last = i;
    }
  }
  std::string keyLine = std::string(key) + "=" + encoded;
  if (last) {
    InsertLine(*last + 1, std::move(keyLine));
    return;
  }
  // The heading goes in first; the second call reads the size again and so lands right behind it.
  InsertLine(lines_.size(), std::string("[").append(section).append("]"));
  InsertLine(lines_.size(), std::move(keyLine));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::string IniFile::Text() const {
  std::size_t size = 0;
  for (const auto& line : lines_) {
    size += line.text.size() + line.ending.size();
  }
  std::string text;
  text.reserve(size);
  for (const auto& line : lines_) {
    text += line.text;
    text += line.ending;
  }
  return text;
}

std::optional<int> ParseIniInteger(std::string_view value) {
  const bool negative = value.starts_with('-');
  if (negative) {
    value.remove_prefix(1);
  }
  // The sign is already off, so "-$10" is read as hexadecimal 10 and gives -16.
  int base = 10;
  if (value.starts_with("0x") || value.starts_with("0X")) {
    base = 16;
    value.remove_prefix(2);
  } else if (value.starts_with('$')) {
    base = 16;
    value.remove_prefix(1);
  }
  // An unsigned parse takes no sign of its own, so "--1" and "$-1" fail here.
  std::uint64_t magnitude = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, magnitude, base);
  // The whole text must be digits: "12a" stops early, and a bare "0x" leaves nothing to parse.
  if (value.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  // The negative range reaches one further: with a 32-bit int, 2147483648 passes only behind a
  // minus sign. The negation is done in 64 bits because int can't hold that magnitude.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                      : std::numeric_limits<int>::max();
  if (magnitude > static_cast<std::uint64_t>(limit)) {
    return std::nullopt;
  }
  const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
  return static_cast<int>(negative ? -signedMagnitude : signedMagnitude);
}

}  // namespace tarvolin
