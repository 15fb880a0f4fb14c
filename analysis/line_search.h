// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the few lines of a large text that hold a word, with the whole text swept at once.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "analysis/window_state.h"

namespace tarvolin {

// Calls onLine with the number of every line of text that holds word (in upper case, compared
// with UpCaseChar), in order, once each. A page declares its charset on one line of hundreds of
// thousands: asking each line in turn would cost more than the sweep.
void ForEachLineHolding(const TextLines& text, std::string_view word,
                        const std::function<void(std::size_t)>& onLine);

}  // namespace tarvolin
