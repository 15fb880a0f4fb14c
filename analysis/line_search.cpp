#include "analysis/line_search.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "util/text.h"

namespace tarvolin {
namespace {

// Sixteen bytes compared at once; the compiler picks the host's vector instructions.
using Block = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kBlock = sizeof(Block);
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

// The places in [from, from + 16) where the first two bytes of word may begin: lane k of the
// result is all ones for from + k. Two words of eight lanes each.
std::array<std::uint64_t, 2> Candidates(const unsigned char* bytes, std::size_t from,
                                        unsigned char first, unsigned char second) {
  Block at{};
  Block next{};
  std::memcpy(&at, bytes + from, kBlock);
  std::memcpy(&next, bytes + from + 1, kBlock);
  const Block hits = ((at | kCaseBit) == first) & ((next | kCaseBit) == second);
  std::array<std::uint64_t, 2> lanes{};
  std::memcpy(lanes.data(), &hits, kBlock);
  return lanes;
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
  std::size_t at = 0;
  for (; at + kBlock + 1 <= buffer.size(); at += kBlock) {
    const auto lanes = Candidates(bytes, at, firstBits, secondBits);
    for (std::size_t half = 0; half < lanes.size(); ++half) {
      // Lanes are read in memory order, which on a big-endian host is the word's high end first.
      for (std::uint64_t mask = lanes[half]; mask != 0;) {
        const int bit = std::endian::native == std::endian::little ? std::countr_zero(mask)
                                                                   : 63 - std::countl_zero(mask);
        mask &= ~(std::uint64_t{0xFF} << (bit / 8 * 8));
        const std::size_t lane = std::endian::native == std::endian::little
                                     ? static_cast<std::size_t>(bit / 8)
                                     : static_cast<std::size_t>(7 - bit / 8);
        check(at + half * 8 + lane);
      }
    }
  }
  for (; at + 1 < buffer.size(); ++at) {
    if ((bytes[at] | kCaseBit) == firstBits && (bytes[at + 1] | kCaseBit) == secondBits) {
      check(at);
    }
  }
}

}  // namespace tarvolin
