// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/json_writer.h"

#include <array>
#include <charconv>

#include "platform/code_page.h"

namespace tarvolin::cli {
namespace {

// The text is handed to the stream once it holds about this much.
constexpr std::size_t kBlock = std::size_t{1} << 18;

// Which bytes of program text stand for themselves inside a JSON string: printable ASCII but the
// quote and the backslash. The others are escaped (control characters) or turned into UTF-8.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (unsigned b = 0x20; b < 0x80; ++b) {
    plain[b] = b != '"' && b != '\\';
  }
  return plain;
}();

constexpr char kHex[] = "0123456789abcdef";

// The length of the piece of program text at the front of text that is turned into UTF-8 as one:
// a run of bytes beyond ASCII, and behind an escape's 0x98 the digits that may belong to it. An
// escape never stands for ASCII, so a piece never yields a byte that JSON escapes, and text
// turned piece by piece reads as the whole text turned at once.
std::size_t NonAsciiPiece(std::string_view text) {
  constexpr std::size_t kEscapeDigits = 7;
  std::size_t end = 0;
  while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) {
    if (static_cast<unsigned char>(text[end]) == 0x98) {
      std::size_t digit = end + 1;
      while (digit < text.size() && digit <= end + kEscapeDigits && text[digit] >= '0' &&
             text[digit] <= '9') {
        ++digit;
      }
      end = digit;
    } else {
      ++end;
    }
  }
  return end;
}

}  // namespace

JsonWriter::JsonWriter(std::ostream& out) : out_(out) {
  text_.reserve(kBlock + kBlock / 4);
}

JsonWriter::~JsonWriter() {
  Flush();
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  text_ += bracket;
  first_ = true;
}

void JsonWriter::Close(char bracket) {
  text_ += bracket;
  first_ = false;
  afterKey_ = false;
  MaybeFlush();
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_) {
    text_ += ", ";
  }
  first_ = false;
}

void JsonWriter::Key(std::string_view key) {
  if (!first_) {
    text_ += ", ";
  }
  first_ = false;
  text_ += '"';
  text_ += key;
  text_ += "\": ";
  afterKey_ = true;
}

void JsonWriter::String(std::string_view programText) {
  BeforeValue();
  text_ += '"';
  const std::size_t size = programText.size();
  std::size_t i = 0;
  while (i < size) {
    std::size_t run = i;
    while (run < size && kPlain[static_cast<unsigned char>(programText[run])]) {
      ++run;
    }
    text_.append(programText.data() + i, run - i);
    if (run == size) {
      break;
    }
    const char c = programText[run];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const std::size_t piece = NonAsciiPiece(programText.substr(run));
      AppendProgramTextAsUtf8(text_, programText.substr(run, piece));
      i = run + piece;
      continue;
    }
    switch (c) {
      case '"':
        text_ += "\\\"";
        break;
      case '\\':
        text_ += "\\\\";
        break;
      case '\n':
        text_ += "\\n";
        break;
      case '\r':
        text_ += "\\r";
        break;
      case '\t':
        text_ += "\\t";
        break;
      default: {
        const char escaped[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
        text_.append(escaped, sizeof escaped);
      }
    }
    i = run + 1;
  }
  text_ += '"';
  MaybeFlush();
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
}

void JsonWriter::Number(std::int64_t value) {
  BeforeValue();
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text_.append(digits, static_cast<std::size_t>(end - digits));
}

void JsonWriter::Null() {
  BeforeValue();
  text_ += "null";
}

void JsonWriter::EndLine() {
  text_ += '\n';
  first_ = true;
  afterKey_ = false;
  Flush();
}

void JsonWriter::MaybeFlush() {
  if (text_.size() >= kBlock) {
    Flush();
  }
}

void JsonWriter::Flush() {
  if (!text_.empty()) {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }
}

}  // namespace tarvolin::cli
