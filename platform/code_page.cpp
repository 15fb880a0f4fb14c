// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/code_page.h"

namespace tarvolin {

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  AppendCp1251AsUtf8(out, bytes);
  return out;
}

void AppendCp1251AsUtf8(std::string& out, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    // ASCII is its own UTF-8: a run of it is taken at once.
    std::size_t ascii = i;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) {
      ++ascii;
    }
    out.append(bytes.substr(i, ascii - i));
    if (ascii == bytes.size()) {
      return;
    }
    const char32_t cp = Cp1251ToUnicode(static_cast<unsigned char>(bytes[ascii]));
    if (cp < 0x800) {
      const char pair[] = {static_cast<char>(0xC0 | (cp >> 6)),
                           static_cast<char>(0x80 | (cp & 0x3F))};
      out.append(pair, 2);
    } else {
      const char triple[] = {static_cast<char>(0xE0 | (cp >> 12)),
                             static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                             static_cast<char>(0x80 | (cp & 0x3F))};
      out.append(triple, 3);
    }
    i = ascii + 1;
  }
}

std::optional<std::string> Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    // ASCII is the same in both: a run of it is taken at once.
    std::size_t ascii = 0;
    while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) {
      ++ascii;
    }
    out.append(utf8.substr(0, ascii));
    utf8.remove_prefix(ascii);
    if (utf8.empty()) {
      break;
    }
    const auto decoded = DecodeUtf8(utf8);
    const auto byte = decoded ? UnicodeToCp1251(decoded->codePoint) : std::nullopt;
    if (!byte) {
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
    utf8.remove_prefix(decoded->length);
  }
  return out;
}

namespace {

// The length of the valid UTF-8 sequence at the start of text, four-byte ones included, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    return 1;
  }
  if (const auto decoded = DecodeUtf8(text)) {
    return decoded->length;
  }
  // DecodeUtf8 leaves out four-byte sequences: U+10000..U+10FFFF, none of them in the code page.
  if (lead < 0xF0 || lead > 0xF4 || text.size() < 4) {
    return 0;
  }
  for (std::size_t k = 1; k < 4; ++k) {
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) {
      return 0;
    }
  }
  const auto second = static_cast<unsigned char>(text[1]);
  if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
    return 0;  // overlong, or beyond U+10FFFF
  }
  return 4;
}

// The length of the run of ASCII bytes at the start of text.
std::size_t AsciiRun(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && static_cast<unsigned char>(text[n]) < 0x80) {
    ++n;
  }
  return n;
}

}  // namespace

std::string Utf8ToCp1251Replacing(std::string_view utf8, std::vector<std::size_t>* unheld) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::size_t ascii = AsciiRun(utf8);
    out.append(utf8.substr(0, ascii));
    utf8.remove_prefix(ascii);
    if (utf8.empty()) {
      break;
    }
    const std::size_t length = Utf8SequenceLength(utf8);
    const auto decoded = length == 2 || length == 3 ? DecodeUtf8(utf8) : std::nullopt;
    const auto byte = decoded ? UnicodeToCp1251(decoded->codePoint) : std::nullopt;
    if (byte) {
      out += static_cast<char>(*byte);
    } else {
      if (unheld != nullptr) {
        unheld->push_back(out.size());
      }
      out += '?';
    }
    utf8.remove_prefix(length == 0 ? 1 : length);
  }
  return out;
}

bool IsMultibyteUtf8(std::string_view text) {
  bool multibyte = false;
  while (!text.empty()) {
    const std::size_t ascii = AsciiRun(text);
    text.remove_prefix(ascii);
    if (text.empty()) {
      break;
    }
    const std::size_t length = Utf8SequenceLength(text);
    if (length == 0) {
      return false;
    }
    multibyte = true;
    text.remove_prefix(length);
  }
  return multibyte;
}

void AppendProgramChar(std::string& out, char32_t cp) {
  if (cp != 0x98) {
    if (const auto byte = UnicodeToCp1251(cp)) {
      out += static_cast<char>(*byte);
      return;
    }
  }
  char escape[kEscapeLength] = {kEscapeByte};
  for (std::size_t k = kEscapeDigits; k > 0; --k) {
    escape[k] = static_cast<char>('0' + cp % 10);
    cp /= 10;
  }
  out.append(escape, kEscapeLength);
}

namespace {

// The escape of U+0098.
constexpr std::string_view kEscaped98 =
    "\x98"
    "0000152";

// Whether the bytes at text would read as the digits of an escape behind a 0x98.
bool ReadsAsEscapeBody(std::string_view text) {
  if (text.size() < kEscapeDigits) {
    return false;
  }
  const std::string escape =
      std::string(1, kEscapeByte) + std::string(text.substr(0, kEscapeDigits));
  return DecodeProgramChar(escape).length == kEscapeLength;
}

// Writes each U+0098 from from on as a lone 0x98 wherever what follows it does not read as the
// digits of an escape, so that text of the code page alone comes back byte for byte. From the
// right, so that what follows an escape is already in its final form. The positions in marks
// behind a shortened escape, from firstMark on, move with the bytes.
void ShortenEscapesOf98(std::string& out, std::size_t from, std::vector<std::size_t>* marks,
                        std::size_t firstMark) {
  for (std::size_t at = out.rfind(kEscaped98); at != std::string::npos && at >= from;
       at = at == 0 ? std::string::npos : out.rfind(kEscaped98, at - 1)) {
    if (!ReadsAsEscapeBody(std::string_view(out).substr(at + kEscapeLength))) {
      out.erase(at + 1, kEscapeDigits);
      if (marks != nullptr) {
        for (std::size_t k = firstMark; k < marks->size(); ++k) {
          (*marks)[k] -= (*marks)[k] > at ? kEscapeDigits : 0;
        }
      }
    }
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    const char pair[] = {static_cast<char>(0xC0 | (cp >> 6)),
                         static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(pair, 2);
  } else if (cp < 0x10000) {
    const char triple[] = {static_cast<char>(0xE0 | (cp >> 12)),
                           static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(triple, 3);
  } else {
    const char quad[] = {
        static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
        static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(quad, 4);
  }
}

constexpr bool IsSurrogate(char32_t cp) {
  return cp >= 0xD800 && cp <= 0xDFFF;
}

// The code point of the valid UTF-8 sequence of the given length at the start of text.
char32_t Utf8CodePoint(std::string_view text, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[0]);
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    cp = (cp << 6) | (static_cast<unsigned char>(text[k]) & 0x3F);
  }
  return cp;
}

// ProgramTextFromUtf8 and ProgramTextFromUtf8Replacing: false at the first invalid byte when
// not replacing.
bool AppendProgramTextOfUtf8(std::string& out, std::string_view utf8, bool replacing,
                             std::vector<std::size_t>* unheld) {
  const std::size_t start = out.size();
  const std::size_t firstMark = unheld != nullptr ? unheld->size() : 0;
  bool escaped98 = false;
  while (!utf8.empty()) {
    const std::size_t ascii = AsciiRun(utf8);
    out.append(utf8.substr(0, ascii));
    utf8.remove_prefix(ascii);
    if (utf8.empty()) {
      break;
    }
    const std::size_t length = Utf8SequenceLength(utf8);
    if (length == 0 || IsSurrogate(Utf8CodePoint(utf8, length))) {
      if (!replacing) {
        return false;
      }
      if (unheld != nullptr) {
        unheld->push_back(out.size());
      }
      out += '?';
      utf8.remove_prefix(1);
      continue;
    }
    const char32_t cp = Utf8CodePoint(utf8, length);
    escaped98 = escaped98 || cp == 0x98;
    AppendProgramChar(out, cp);
    utf8.remove_prefix(length);
  }
  if (escaped98) {
    ShortenEscapesOf98(out, start, unheld, firstMark);
  }
  return true;
}

}  // namespace

void AppendProgramTextAsUtf8(std::string& out, std::string_view text, bool* exact) {
  while (!text.empty()) {
    const std::size_t ascii = AsciiRun(text);
    out.append(text.substr(0, ascii));
    text.remove_prefix(ascii);
    if (text.empty()) {
      return;
    }
    const ProgramChar c = DecodeProgramChar(text);
    if (IsSurrogate(c.codePoint)) {
      if (exact != nullptr) {
        *exact = false;
      }
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, c.codePoint);
    }
    text.remove_prefix(c.length);
  }
}

std::string Utf8FromProgramText(std::string_view text, bool* exact) {
  std::string out;
  out.reserve(text.size() * 2);
  AppendProgramTextAsUtf8(out, text, exact);
  return out;
}

std::optional<std::string> ProgramTextFromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  if (!AppendProgramTextOfUtf8(out, utf8, false, nullptr)) {
    return std::nullopt;
  }
  return out;
}

std::string ProgramTextFromUtf8Replacing(std::string_view utf8, std::vector<std::size_t>* unheld) {
  std::string out;
  out.reserve(utf8.size());
  AppendProgramTextOfUtf8(out, utf8, true, unheld);
  return out;
}

std::u16string Utf16FromProgramText(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const ProgramChar c = DecodeProgramChar(text);
    if (c.codePoint >= 0x10000) {
      const char32_t v = c.codePoint - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(c.codePoint);
    }
    text.remove_prefix(c.length);
  }
  return out;
}

std::string ProgramTextFromUtf16(std::u16string_view utf16) {
  bool escaped98 = false;
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    }
    escaped98 = escaped98 || cp == 0x98;
    AppendProgramChar(out, cp);
  }
  if (escaped98) {
    ShortenEscapesOf98(out, 0, nullptr, 0);
  }
  return out;
}

}  // namespace tarvolin
