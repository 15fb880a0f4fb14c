// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: a check that aborts, so that libFuzzer keeps the input that broke
// an invariant, and the splitting of an input into the parts a target reads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolin::fuzz {

[[noreturn]] inline void Violated(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant violated: %s\n", file, line, condition);
  std::abort();
}

// The input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The first count - 1 pieces of text up to each separator, and the rest as the last piece; parts
// the text does not reach are missing (nothing), not empty.
inline std::vector<std::string_view> SplitParts(std::string_view text, char separator,
                                                std::size_t count) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    const auto at = text.find(separator);
    if (at == std::string_view::npos) {
      break;
    }
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  parts.push_back(text);
  return parts;
}

}  // namespace tarvolin::fuzz

// Aborts with the condition's text when it does not hold.
#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::tarvolin::fuzz::Violated(#condition, __FILE__, __LINE__))
