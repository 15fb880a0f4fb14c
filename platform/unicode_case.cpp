// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/unicode_case.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace tarvolin {
namespace {

// Gives a code point its upper case by a binary search in a sorted table of pairs, with ASCII
// worked out directly and unlisted code points returned unchanged.
struct Mapping {
  char32_t from;
  char32_t to;
};

constexpr Mapping kUpperCase[] = {
#include "platform/unicode_upper_case.inc"
};

static_assert(std::is_sorted(std::begin(kUpperCase), std::end(kUpperCase),
                             [](const Mapping& a, const Mapping& b) { return a.from < b.from; }));

}  // namespace

char32_t SimpleUpperCase(char32_t cp) {
  if (cp < 0x80) {
    return cp >= 'a' && cp <= 'z' ? cp - 0x20 : cp;
  }
  const auto* at = std::lower_bound(std::begin(kUpperCase), std::end(kUpperCase), cp,
                                    [](const Mapping& m, char32_t c) { return m.from < c; });
  // The search stops at the first entry not below cp, which may be a larger one or the end, so
  // both are checked.
  return at != std::end(kUpperCase) && at->from == cp ? at->to : cp;
}

}  // namespace tarvolin
