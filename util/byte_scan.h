// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sweeps that find a few kinds of byte in a long text sixty-four bytes at a time: the line breaks
// of a page, its dots, the places where a word may begin. Where the host has no vector
// instructions the same masks are built byte by byte.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvolin {

inline constexpr std::size_t kScanBlock = 16;
inline constexpr std::size_t kWideBlock = 4 * kScanBlock;

// Bit k of the mask tells whether the byte at p + k is one of Bytes; sixteen bytes are read.
template <char... Bytes>
[[gnu::always_inline]] inline std::uint32_t BlockMask(const char* p) {
#if defined(__SSE2__)
  __m128i block;
  std::memcpy(&block, p, kScanBlock);
  const __m128i hits = (_mm_cmpeq_epi8(block, _mm_set1_epi8(Bytes)) | ...);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
#else
  std::uint32_t mask = 0;
  for (std::size_t k = 0; k < kScanBlock; ++k) {
    mask |= static_cast<std::uint32_t>(((p[k] == Bytes) || ...)) << k;
  }
  return mask;
#endif
}

// Bit k tells whether the bytes at p + k and p + k + 1, with the bit 0x20 set, are first and
// second; seventeen bytes are read.
[[gnu::always_inline]] inline std::uint32_t PairMask(const char* p, unsigned char first,
                                                     unsigned char second) {
#if defined(__SSE2__)
  __m128i at;
  __m128i next;
  std::memcpy(&at, p, kScanBlock);
  std::memcpy(&next, p + 1, kScanBlock);
  const __m128i caseBit = _mm_set1_epi8(0x20);
  const __m128i hits = _mm_and_si128(
      _mm_cmpeq_epi8(_mm_or_si128(at, caseBit), _mm_set1_epi8(static_cast<char>(first))),
      _mm_cmpeq_epi8(_mm_or_si128(next, caseBit), _mm_set1_epi8(static_cast<char>(second))));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
#else
  std::uint32_t mask = 0;
  for (std::size_t k = 0; k < kScanBlock; ++k) {
    const auto a = static_cast<unsigned char>(p[k]) | 0x20u;
    const auto b = static_cast<unsigned char>(p[k + 1]) | 0x20u;
    mask |= static_cast<std::uint32_t>(a == first && b == second) << k;
  }
  return mask;
#endif
}

// The four masks of the sixty-four bytes at p, the first in the lowest bits.
template <char... Bytes>
[[gnu::always_inline]] inline std::uint64_t WideMask(const char* p) {
  return std::uint64_t{BlockMask<Bytes...>(p)} | std::uint64_t{BlockMask<Bytes...>(p + 16)} << 16 |
         std::uint64_t{BlockMask<Bytes...>(p + 32)} << 32 |
         std::uint64_t{BlockMask<Bytes...>(p + 48)} << 48;
}

// The same for pairs; sixty-five bytes are read.
[[gnu::always_inline]] inline std::uint64_t WidePairMask(const char* p, unsigned char first,
                                                         unsigned char second) {
  return std::uint64_t{PairMask(p, first, second)} |
         std::uint64_t{PairMask(p + 16, first, second)} << 16 |
         std::uint64_t{PairMask(p + 32, first, second)} << 32 |
         std::uint64_t{PairMask(p + 48, first, second)} << 48;
}

// Calls onHit(at + k) for each bit k of mask from the lowest up, while it returns true; false when
// it stopped.
template <typename OnHit>
[[gnu::always_inline]] inline bool ForEachBit(std::uint64_t mask, std::size_t at, OnHit&& onHit) {
  for (; mask != 0; mask &= mask - 1) {
    if (!onHit(at + static_cast<std::size_t>(std::countr_zero(mask)))) {
      return false;
    }
  }
  return true;
}

// Calls onByte(i) for every i in text, in order, whose byte is one of Bytes, while it returns
// true; false when it stopped.
template <char... Bytes, typename OnByte>
bool ForEachByteOf(std::string_view text, OnByte&& onByte) {
  const char* const data = text.data();
  std::size_t at = 0;
  for (; at + kWideBlock <= text.size(); at += kWideBlock) {
    if (const std::uint64_t mask = WideMask<Bytes...>(data + at);
        mask != 0 && !ForEachBit(mask, at, onByte)) {
      return false;
    }
  }
  for (; at + kScanBlock <= text.size(); at += kScanBlock) {
    if (!ForEachBit(BlockMask<Bytes...>(data + at), at, onByte)) {
      return false;
    }
  }
  for (; at < text.size(); ++at) {
    if (((data[at] == Bytes) || ...) && !onByte(at)) {
      return false;
    }
  }
  return true;
}

}  // namespace tarvolin
