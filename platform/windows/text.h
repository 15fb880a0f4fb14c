// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Text at the Win32 calls: program text (see code_page.h) and UTF-8 as UTF-16, and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvolin::win {

// UTF-16 of program text: every byte and every escape has its character.
std::wstring WideFromProgram(std::string_view programText);

// Program text of UTF-16 text, lossless: a character outside the code page and an unpaired
// surrogate are escaped. Never nothing; optional for the callers that took a refusal.
std::optional<std::string> ProgramFromWide(std::wstring_view wide);

// UTF-16 of UTF-8 text; nothing when the text is not valid UTF-8.
std::optional<std::wstring> WideFromUtf8(std::string_view utf8);

// UTF-8 of UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace tarvolin::win
