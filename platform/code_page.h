// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251, the code page of every string the program holds, and its mapping to Unicode.
// The table is constexpr so that Russian texts can be written in UTF-8 source and turned into
// Windows-1251 bytes at compile time ("Готово !"_w).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolin {

// Unicode code points of the bytes 0x80..0xFF. 0x98 has no character in the code page; it maps to
// U+0098 so that every byte string survives the round trip through Unicode.
inline constexpr std::array<char32_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

constexpr char32_t Cp1251ToUnicode(unsigned char byte) {
  return byte < 0x80 ? char32_t{byte} : kCp1251High[byte - 0x80];
}

// The Windows-1251 byte of a code point, or nothing when the code page lacks it.
constexpr std::optional<unsigned char> UnicodeToCp1251(char32_t cp) {
  if (cp < 0x80) {
    return static_cast<unsigned char>(cp);
  }
  if (cp >= 0x0410 && cp <= 0x044F) {
    return static_cast<unsigned char>(cp - 0x0410 + 0xC0);
  }
  for (std::size_t i = 0; i < 64; ++i) {
    if (kCp1251High[i] == cp) {
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  return std::nullopt;
}

struct Utf8Char {
  char32_t codePoint;
  std::size_t length;
};

// The character that a UTF-8 sequence at the start of text encodes; nothing when the sequence is
// not valid UTF-8, overlong, or four bytes long (no such character is in the code page).
constexpr std::optional<Utf8Char> DecodeUtf8(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    return Utf8Char{lead, 1};
  } else if ((lead & 0xE0) == 0xC0) {
    cp = lead & 0x1F;
    length = 2;
  } else if ((lead & 0xF0) == 0xE0) {
    cp = lead & 0x0F;
    length = 3;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) {
    return std::nullopt;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) {
      return std::nullopt;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  if ((length == 2 && cp < 0x80) || (length == 3 && cp < 0x800)) {
    return std::nullopt;
  }
  return Utf8Char{cp, length};
}

// The upper case of a Windows-1251 byte as the program compares names and text: Latin a-z,
// Russian а-я and ё change; every other byte, the other Cyrillic letters included, stays.
constexpr unsigned char Cp1251UpCase(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || c >= 0xE0) {
    return static_cast<unsigned char>(c - 0x20);
  }
  return c == 0xB8 ? 0xA8 : c;
}

// UTF-8 text of a Windows-1251 byte string.
std::string Cp1251ToUtf8(std::string_view bytes);

// The same, appended to out.
void AppendCp1251AsUtf8(std::string& out, std::string_view bytes);

// Windows-1251 bytes of UTF-8 text; nothing when the text is not valid UTF-8 or holds a
// character the code page lacks.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8);

// Windows-1251 bytes of UTF-8 text that may hold what the code page lacks: every character
// outside it and every byte that is not part of valid UTF-8 becomes one '?'. The positions of
// those '?' in the result are appended to unheld when it is given.
std::string Utf8ToCp1251Replacing(std::string_view utf8, std::vector<std::size_t>* unheld);

// Whether text is valid UTF-8 (four-byte characters included) and holds at least one character
// of more than one byte.
bool IsMultibyteUtf8(std::string_view text);

// Program text: the Windows-1251 bytes of every character the code page holds, and for any other
// character the escape kEscapeByte followed by the kEscapeDigits decimal digits of its code
// point: "café" is "caf\x98" "0000233". U+0098 is a lone 0x98, as in the code page, unless
// seven digits follow that would read as an escape; then it is escaped too. So text of the
// code page alone is its own program text. An escape never stands for a character the code page
// holds (nor U+0098 needlessly), so a
// backslash, a slash, a dot, a colon, a space and every letter the analysis changes are always
// their own byte; digits and 0x98 are not letters, so no letter-case routine changes an escape.
inline constexpr char kEscapeByte = '\x98';
inline constexpr std::size_t kEscapeDigits = 7;
inline constexpr std::size_t kEscapeLength = 1 + kEscapeDigits;

struct ProgramChar {
  char32_t codePoint;
  std::size_t length;
};

// The character at the start of non-empty program text: a byte of the code page, or an escape.
// A 0x98 without a valid escape behind it is U+0098, as in the code page's own mapping.
constexpr ProgramChar DecodeProgramChar(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead != static_cast<unsigned char>(kEscapeByte) || text.size() < kEscapeLength) {
    return {Cp1251ToUnicode(lead), 1};
  }
  char32_t cp = 0;
  for (std::size_t k = 1; k < kEscapeLength; ++k) {
    if (text[k] < '0' || text[k] > '9') {
      return {Cp1251ToUnicode(lead), 1};
    }
    cp = cp * 10 + static_cast<char32_t>(text[k] - '0');
  }
  if (cp > 0x10FFFF || (cp != 0x98 && UnicodeToCp1251(cp))) {
    return {Cp1251ToUnicode(lead), 1};
  }
  return {cp, kEscapeLength};
}

// Appends the program text of one code point (at most 0x10FFFF; a surrogate is escaped too).
void AppendProgramChar(std::string& out, char32_t cp);

// Whether the program text holds an escape, or a 0x98 that reads as U+0098.
constexpr bool MayHoldEscape(std::string_view text) {
  return text.find(kEscapeByte) != std::string_view::npos;
}

// UTF-8 of program text. An escaped surrogate (a lone UTF-16 unit of a Windows name) has no
// UTF-8: it becomes U+FFFD, and exact, when given, is set to false.
std::string Utf8FromProgramText(std::string_view text, bool* exact = nullptr);

// The same, appended to out.
void AppendProgramTextAsUtf8(std::string& out, std::string_view text, bool* exact = nullptr);

// Program text of UTF-8 text, lossless; nothing when the text is not valid UTF-8.
std::optional<std::string> ProgramTextFromUtf8(std::string_view utf8);

// The same for UTF-8 that may be invalid: each byte that is not part of valid UTF-8 becomes one
// '?', whose position in the result is appended to unheld when it is given.
std::string ProgramTextFromUtf8Replacing(std::string_view utf8, std::vector<std::size_t>* unheld);

// UTF-16 of program text, and back; every UTF-16 string, lone surrogates included, comes back.
std::u16string Utf16FromProgramText(std::string_view text);
std::string ProgramTextFromUtf16(std::u16string_view utf16);

namespace detail {

// A UTF-8 string literal converted to Windows-1251 during compilation.
template <std::size_t N>
struct Cp1251Literal {
  std::array<char, N> bytes{};
  std::size_t size = 0;

  consteval Cp1251Literal(const char (&utf8)[N]) {
    std::string_view rest(utf8, N - 1);
    while (!rest.empty()) {
      const auto decoded = DecodeUtf8(rest);
      const auto byte = decoded ? UnicodeToCp1251(decoded->codePoint) : std::nullopt;
      if (!byte) {
        throw "literal holds a character outside Windows-1251";
      }
      bytes[size++] = static_cast<char>(*byte);
      rest.remove_prefix(decoded->length);
    }
  }
};

}  // namespace detail

// "Готово !"_w is the Windows-1251 byte string of the UTF-8 literal.
template <detail::Cp1251Literal L>
std::string operator""_w() {
  return std::string(L.bytes.data(), L.size);
}

}  // namespace tarvolin
