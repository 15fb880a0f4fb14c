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

}  // namespace tarvolin
