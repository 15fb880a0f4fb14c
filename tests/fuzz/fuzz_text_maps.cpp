// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The text maps and the path forms: KOI8-R and Windows-1251 map each other back, every byte
// string survives UTF-8 and back, valid UTF-8 that the code page can hold survives the code page,
// valid UTF-8 and any UTF-16 survive program text with its escapes, program paths and host paths
// turn into each other without a loss, and the letter-case maps keep lengths and agree with each
// other.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "tests/fuzz/fuzz_support.h"
#include "util/text.h"

namespace tarvolin::fuzz {
namespace {

void CheckKoiMaps(const std::string& bytes) {
  std::string text = bytes;
  KoiToWinText(text);
  WinToKoiText(text);
  FUZZ_CHECK(text == bytes);
  WinToKoiText(text);
  KoiToWinText(text);
  FUZZ_CHECK(text == bytes);
}

void CheckUtf8(const std::string& bytes) {
  FUZZ_CHECK(Utf8ToCp1251(Cp1251ToUtf8(bytes)) == bytes);
  if (const auto program = Utf8ToCp1251(bytes)) {
    FUZZ_CHECK(Cp1251ToUtf8(*program) == bytes);
  }
}

// Whether every character of the program text is a code point that UTF-8 can hold.
bool HoldsNoSurrogate(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const ProgramChar c = DecodeProgramChar(text.substr(i));
    if (c.codePoint >= 0xD800 && c.codePoint <= 0xDFFF) {
      return false;
    }
    i += c.length;
  }
  return true;
}

// The characters of program text, each with where it starts.
std::vector<std::pair<std::size_t, char32_t>> Characters(std::string_view text) {
  std::vector<std::pair<std::size_t, char32_t>> chars;
  for (std::size_t i = 0; i < text.size();) {
    const ProgramChar c = DecodeProgramChar(text.substr(i));
    chars.emplace_back(i, c.length == 1 ? char32_t{0} : c.codePoint);
    i += c.length;
  }
  return chars;
}

// Program text: valid UTF-8 survives it both ways, any UTF-16 survives it, text of the code page
// alone is its own program text, and every escape comes through the letter-case maps and the
// cut of spaces unchanged.
void CheckProgramText(const std::string& bytes) {
  if (const auto program = ProgramTextFromUtf8(bytes)) {
    FUZZ_CHECK(Utf8FromProgramText(*program) == bytes);
    FUZZ_CHECK(ProgramTextFromUtf8Replacing(bytes, nullptr) == *program);
    const auto escapes = Characters(*program);
    const std::string upper = UpCased(*program);
    const std::string lower = LoCased(*program);
    FUZZ_CHECK(Characters(upper) == escapes && Characters(lower) == escapes);
  } else {
    std::vector<std::size_t> unheld;
    const std::string replaced = ProgramTextFromUtf8Replacing(bytes, &unheld);
    FUZZ_CHECK(!unheld.empty());
    for (const std::size_t at : unheld) {
      FUZZ_CHECK(at < replaced.size() && replaced[at] == '?');
    }
  }
  // The bytes read as program text: their meaning survives UTF-16, in the one canonical form.
  const std::u16string utf16 = Utf16FromProgramText(bytes);
  const std::string canonical = ProgramTextFromUtf16(utf16);
  FUZZ_CHECK(Utf16FromProgramText(canonical) == utf16);
  FUZZ_CHECK(ProgramTextFromUtf16(Utf16FromProgramText(canonical)) == canonical);
  bool exact = true;
  const std::string utf8 = Utf8FromProgramText(canonical, &exact);
  FUZZ_CHECK(exact == HoldsNoSurrogate(canonical));
  if (exact) {
    FUZZ_CHECK(ProgramTextFromUtf8(utf8) == canonical);
  }
  const auto chars = Characters(bytes);
  if (std::all_of(chars.begin(), chars.end(), [](const auto& c) { return c.second == 0; })) {
    FUZZ_CHECK(canonical == bytes);  // no escape: the code page's own text
  }
  // The bytes taken two by two as UTF-16 units, lone surrogates and all.
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                   static_cast<unsigned char>(bytes[i + 1]));
  }
  FUZZ_CHECK(Utf16FromProgramText(ProgramTextFromUtf16(units)) == units);
}

// A program path is any text without a colon, NUL or slash (a slash would come back as a
// backslash), in the canonical form of program text and without an escaped surrogate; a host
// path comes back as it was whenever it can be a program path at all, which every valid UTF-8
// path without a backslash or NUL can.
void CheckPaths(const std::string& bytes) {
  std::string program;
  for (const char c : bytes) {
    if (c != ':' && c != '\0' && c != '/') {
      program += c;
    }
  }
  program = ProgramTextFromUtf16(Utf16FromProgramText(program));
  if (!program.empty() && HoldsNoSurrogate(program)) {
    const auto host = HostPathFromProgram(program);
    FUZZ_CHECK(host && host->find('\\') == std::string::npos);
    FUZZ_CHECK(ProgramPathFromHost(*host) == program);
    FUZZ_CHECK(ShownPath(program).find('\\') == std::string::npos);
  }
  const auto fromHost = ProgramPathFromHost(bytes);
  if (fromHost && !bytes.empty() && bytes.find(':') == std::string::npos) {
    FUZZ_CHECK(HostPathFromProgram(*fromHost) == bytes);
  }
#if !defined(_WIN32)
  FUZZ_CHECK(fromHost.has_value() ==
             (ProgramTextFromUtf8(bytes).has_value() &&
              bytes.find_first_of(std::string_view("\\\0", 2)) == std::string::npos));
#endif
}

void CheckLetterCase(const std::string& bytes) {
  const std::string upper = UpCased(bytes);
  const std::string lower = LoCased(bytes);
  FUZZ_CHECK(upper.size() == bytes.size() && lower.size() == bytes.size());
  FUZZ_CHECK(UpCased(lower) == upper && UpCased(upper) == upper && LoCased(lower) == lower);
  FUZZ_CHECK(ComparisonKey(bytes) == UpCased(CutSpaces(std::string_view(bytes))));
}

}  // namespace
}  // namespace tarvolin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvolin::fuzz;
  const std::string bytes(AsText(data, size));
  CheckKoiMaps(bytes);
  CheckUtf8(bytes);
  CheckProgramText(bytes);
  CheckPaths(bytes);
  CheckLetterCase(bytes);
  return 0;
}
