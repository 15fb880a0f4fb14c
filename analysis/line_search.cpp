// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/line_search.h"

#include "util/byte_scan.h"
#include "util/text.h"

namespace tarvolin {
namespace {

constexpr unsigned char kCaseBit = 0x20;

// Whether every byte that UpCaseChar turns into c differs from c at most in the case bit, so that
// comparing bytes with the bit set finds all of them (and perhaps more, which the full compare
// then drops).
bool CaseBitFinds(unsigned char c) {
  for (unsigned b = 0; b < 256; ++b) {
    if (UpCaseChar(static_cast<unsigned char>(b)) == c && (b | kCaseBit) != (c | kCaseBit)) {
      return false;
    }
  }
  return true;
}

}  // namespace

void ForEachLineHolding(const TextLines& text, std::string_view word,
                        const std::function<void(std::size_t)>& onLine) {
  const auto first = static_cast<unsigned char>(word.size() > 0 ? word[0] : 0);
  const auto second = static_cast<unsigned char>(word.size() > 1 ? word[1] : 0);
  if (word.size() < 2 || !CaseBitFinds(first) || !CaseBitFinds(second)) {
    for (std::size_t j = 0; j < text.Count(); ++j) {
      if (FindUpCased(text[j], word) != std::string_view::npos) {
        onLine(j);
      }
    }
    return;
  }
  const std::string_view buffer = text.Buffer();
  const auto* const bytes = reinterpret_cast<const unsigned char*>(buffer.data());
  const unsigned char firstBits = first | kCaseBit;
  const unsigned char secondBits = second | kCaseBit;
  // The line of the match before, and the offset where the line behind it begins.
  std::size_t line = 0;
  std::size_t resume = 0;
  const auto check = [&](std::size_t at) {
    if (at < resume || !EqualsUpCased(buffer.substr(at, word.size()), word)) {
      return;
    }
    // A line holds no line break, and the word no CR or LF: a match lies inside one line. The
    // matches come in order, so the line is looked for from the last one on.
    line = text.LineAt(at, line);
    onLine(line);
    resume = line + 1 < text.Count() ? text.LineStart(line + 1) : buffer.size();
  };
  const auto checkEach = [&](std::size_t i) {
    check(i);
    return true;
  };
  std::size_t at = 0;
  for (; at + kWideBlock + 1 <= buffer.size(); at += kWideBlock) {
    ForEachBit(WidePairMask(buffer.data() + at, firstBits, secondBits), at, checkEach);
  }
  for (; at + kScanBlock + 1 <= buffer.size(); at += kScanBlock) {
    ForEachBit(PairMask(buffer.data() + at, firstBits, secondBits), at, checkEach);
  }
  for (; at + 1 < buffer.size(); ++at) {
    if ((bytes[at] | kCaseBit) == firstBits && (bytes[at + 1] | kCaseBit) == secondBits) {
      check(at);
    }
  }
}

}  // namespace tarvolin
