// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/code_page.h"

namespace tarvolin {
namespace {

using ByteMap = std::array<unsigned char, 256>;

constexpr ByteMap IdentityMap() {
  ByteMap map{};
  for (int i = 0; i < 256; ++i) {
    map[i] = static_cast<unsigned char>(i);
  }
  return map;
}

constexpr ByteMap MakeUpCaseMap() {
  ByteMap map{};
  for (int i = 0; i < 256; ++i) {
    map[i] = Cp1251UpCase(static_cast<unsigned char>(i));
  }
  return map;
}

constexpr ByteMap MakeLoCaseMap() {
  ByteMap map = IdentityMap();
  for (int c = 'A'; c <= 'Z'; ++c) {
    map[c] = static_cast<unsigned char>(c + 0x20);
  }
  for (int c = 0xC0; c <= 0xDF; ++c) {
    map[c] = static_cast<unsigned char>(c + 0x20);
  }
  map[0xA8] = 0xB8;
  return map;
}

// Position in the Windows-1251 alphabet (а = 0 .. я = 31) of the lower-case letter at
// KOI8-R byte 0xC0 + i; the capitals at 0xE0 + i follow the same order. From the KOI8-R chart:
// ю а б ц д е ф г х и й к л м н о п я р с т у ж в ь ы з ш э щ ч ъ.
constexpr std::array<unsigned char, 32> kKoiLetterOrder = {
    30, 0,  1,  22, 4,  5,  20, 3, 21, 8,  9, 10, 11, 12, 13, 14,
    15, 31, 16, 17, 18, 19, 6,  2, 28, 27, 7, 24, 29, 25, 23, 26,
};

// The 64 letters А..я, and Ё/ё: KOI8-R has them at 0xB3/0xA3, Windows-1251 at 0xA8/0xB8. The
// bytes swap places, so that the box-drawing bytes 0xA8/0xB8 of KOI8-R take the other two places
// and the two maps stay each other's inverse over all 256 bytes.
constexpr ByteMap MakeKoiToWinMap() {
  ByteMap map = IdentityMap();
  for (int i = 0; i < 32; ++i) {
    map[0xC0 + i] = static_cast<unsigned char>(0xE0 + kKoiLetterOrder[i]);
    map[0xE0 + i] = static_cast<unsigned char>(0xC0 + kKoiLetterOrder[i]);
  }
  map[0xB3] = 0xA8;
  map[0xA8] = 0xB3;
  map[0xA3] = 0xB8;
  map[0xB8] = 0xA3;
  return map;
}

constexpr ByteMap Inverse(const ByteMap& map) {
  ByteMap inverse = IdentityMap();
  for (int i = 0; i < 256; ++i) {
    inverse[map[i]] = static_cast<unsigned char>(i);
  }
  return inverse;
}

constexpr ByteMap kUpCase = MakeUpCaseMap();
constexpr ByteMap kLoCase = MakeLoCaseMap();
constexpr ByteMap kKoiToWin = MakeKoiToWinMap();
constexpr ByteMap kWinToKoi = Inverse(kKoiToWin);

static_assert(kKoiToWin[0xE1] == 0xC0 && kKoiToWin[0xE0] == 0xDE && kKoiToWin[0xF1] == 0xDF);
static_assert(kKoiToWin[0xC1] == 0xE0 && kKoiToWin[0xC0] == 0xFE && kKoiToWin[0xD1] == 0xFF);
static_assert(kKoiToWin[0xB3] == 0xA8 && kKoiToWin[0xA3] == 0xB8);

void MapText(std::span<char> s, const ByteMap& map) {
  for (char& c : s) {
    c = static_cast<char>(map[static_cast<unsigned char>(c)]);
  }
}

}  // namespace

void CutTrailingSpaces(std::string& s) {
  const auto last = s.find_last_not_of(' ');
  s.erase(last == std::string::npos ? 0 : last + 1);
}

void CutLeadingSpaces(std::string& s) {
  const auto first = s.find_first_not_of(' ');
  s.erase(0, first == std::string::npos ? s.size() : first);
}

void CutSpaces(std::string& s) {
  CutTrailingSpaces(s);
  CutLeadingSpaces(s);
}

std::string_view CutSpaces(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return s.substr(s.size());
  }
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

unsigned char UpCaseChar(unsigned char c) {
  return kUpCase[c];
}
unsigned char LoCaseChar(unsigned char c) {
  return kLoCase[c];
}
unsigned char WinToKoiChar(unsigned char c) {
  return kWinToKoi[c];
}
unsigned char KoiToWinChar(unsigned char c) {
  return kKoiToWin[c];
}

void UpCaseText(std::string& s) {
  MapText(s, kUpCase);
}
void LoCaseText(std::string& s) {
  MapText(s, kLoCase);
}
void WinToKoiText(std::string& s) {
  MapText(s, kWinToKoi);
}
void KoiToWinText(std::string& s) {
  MapText(s, kKoiToWin);
}
void WinToKoiText(std::span<char> s) {
  MapText(s, kWinToKoi);
}
void KoiToWinText(std::span<char> s) {
  MapText(s, kKoiToWin);
}

std::string UpCased(std::string_view s) {
  std::string copy(s);
  UpCaseText(copy);
  return copy;
}

std::string LoCased(std::string_view s) {
  std::string copy(s);
  LoCaseText(copy);
  return copy;
}

bool EqualsUpCased(std::string_view text, std::string_view needle) {
  if (text.size() != needle.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (kUpCase[static_cast<unsigned char>(text[i])] != static_cast<unsigned char>(needle[i])) {
      return false;
    }
  }
  return true;
}

std::size_t FindUpCased(std::string_view text, std::string_view needle, std::size_t from) {
  if (from > text.size()) {
    return std::string_view::npos;
  }
  if (needle.empty()) {
    return from;
  }
  // The bytes that turn into the needle's first one: itself unless it is a small letter, and the
  // small letter of a capital. Each is looked for with memchr.
  const auto first = static_cast<unsigned char>(needle.front());
  const bool itself = kUpCase[first] == first;
  const unsigned char small = kLoCase[first];
  const bool hasSmall = small != first && kUpCase[small] == first;
  const std::size_t last = text.size() - std::min(text.size(), needle.size() - 1);
  const auto next = [&](unsigned char c, std::size_t at) {
    if (at >= last) {
      return std::string_view::npos;
    }
    const void* found = std::memchr(text.data() + at, c, last - at);
    return found == nullptr
               ? std::string_view::npos
               : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
  };
  std::size_t nextItself = itself ? next(first, from) : std::string_view::npos;
  std::size_t nextSmall = hasSmall ? next(small, from) : std::string_view::npos;
  while (nextItself != std::string_view::npos || nextSmall != std::string_view::npos) {
    const std::size_t at = std::min(nextItself, nextSmall);
    if (EqualsUpCased(text.substr(at + 1, needle.size() - 1), needle.substr(1))) {
      return at;
    }
    if (at == nextItself) {
      nextItself = next(first, at + 1);
    } else {
      nextSmall = next(small, at + 1);
    }
  }
  return std::string_view::npos;
}

std::string ComparisonKey(std::string_view s) {
  return UpCased(CutSpaces(s));
}

void AssignComparisonKey(std::string& key, std::string_view s) {
  key.assign(CutSpaces(s));
  UpCaseText(key);
}

}  // namespace tarvolin
