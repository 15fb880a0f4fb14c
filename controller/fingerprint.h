// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Cheap summaries of a list's or a memo's contents, by which a window tells whether a control must
// be filled again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/window_state.h"

namespace tarvolin {

std::size_t Fingerprint(const std::vector<std::string>& entries);
std::size_t Fingerprint(const TextLines& memo);

}  // namespace tarvolin
