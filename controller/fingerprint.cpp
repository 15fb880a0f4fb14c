// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/fingerprint.h"

#include <functional>
#include <string_view>

namespace tarvolin {

// Folds the hash of each entry into a running sum that starts from the count, multiplying before
// each step so that order matters.
std::size_t Fingerprint(const std::vector<std::string>& entries) {
  std::size_t sum = entries.size();
  for (const auto& entry : entries) {
    sum = (sum * 1099511628211u) ^ std::hash<std::string_view>{}(entry);
  }
  return sum;
}

std::size_t Fingerprint(const TextLines& memo) {
  std::size_t sum = memo.Count();
  for (const std::string_view line : memo) {
    sum = (sum * 1099511628211u) ^ std::hash<std::string_view>{}(line);
  }
  // Doubling frees the lowest bit for the final break: 21 becomes 42 without it, 43 with it.
  return sum * 2 + (memo.EndsWithBreak() ? 1 : 0);
}

}  // namespace tarvolin
