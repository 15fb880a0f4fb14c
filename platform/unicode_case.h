// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Letter case of Unicode, as Windows compares file names: the simple upper-case mapping.
#pragma once

namespace tarvolin {

// The simple upper case of a code point (UnicodeData.txt, field 12); the code point itself when
// it has none.
char32_t SimpleUpperCase(char32_t cp);

}  // namespace tarvolin
