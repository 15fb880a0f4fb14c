// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An INI file read and written the way the Windows profile functions treat one: sections and keys
// found without regard to letter case, values freed of surrounding blanks and of one pair of
// enclosing quotes. The file is held as its lines, so a rewrite changes only the lines written and
// keeps comments, unknown keys, unknown sections and unreadable lines byte for byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolin {

// The longest value a read gives back; the rest of a longer value is dropped.
inline constexpr std::size_t kIniValueMaxLength = 2047;

class IniFile {
 public:
  // Lines end at CR LF, a lone CR or a lone LF.
  explicit IniFile(std::string_view text = {});

  // The value of the first such key in a section of that name, or nothing when there is none.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // A value that is not wholly a number (see ParseIniInteger) gives the fallback.
  int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
  // Read as an integer: not 0 is true.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  // Replaces the key's value where it stands, or adds the key at the end of its section, or adds
  // the section at the end of the file. A value that a read would change (blanks or quotes at its
  // ends) is written in quotes; a line break ends the value, since a line cannot hold one.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // The whole file; written lines end in CR LF, the others as they ended when read.
  std::string Text() const;

 private:
  struct Line {
    std::string text;
    std::string ending;  // "\r\n", "\r", "\n", or empty for a last line without a break
  };

  std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const;
  void InsertLine(std::size_t at, std::string text);

  std::vector<Line> lines_;
};

// A whole decimal number, or hexadecimal after 0x, 0X or $, with an optional leading minus, that
// fits an int; nothing for anything else ("12abc", "+5", "0x", an overflow).
std::optional<int> ParseIniInteger(std::string_view value);

}  // namespace tarvolin
