// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-string routines over Windows-1251 text. Only byte 32 counts as a space, and letter case
// changes only for the Latin letters, the Russian letters А..я and Ё/ё: these maps decide what
// the analysis treats as equal.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tarvolin {

void CutTrailingSpaces(std::string& s);
void CutLeadingSpaces(std::string& s);
void CutSpaces(std::string& s);
std::string_view CutSpaces(std::string_view s);

unsigned char UpCaseChar(unsigned char c);
unsigned char LoCaseChar(unsigned char c);
unsigned char WinToKoiChar(unsigned char c);
unsigned char KoiToWinChar(unsigned char c);

void UpCaseText(std::string& s);
void LoCaseText(std::string& s);
void WinToKoiText(std::string& s);
void KoiToWinText(std::string& s);
// The same over bytes held elsewhere.
void WinToKoiText(std::span<char> s);
void KoiToWinText(std::span<char> s);

// Copies that leave the argument alone.
std::string UpCased(std::string_view s);
std::string LoCased(std::string_view s);

// Where text turned to upper case holds needle first, at or after from, without turning text to
// upper case: UpCased(text).find(needle, from). npos when nowhere.
std::size_t FindUpCased(std::string_view text, std::string_view needle, std::size_t from = 0);

// Whether the bytes of text turned to upper case are those of needle.
bool EqualsUpCased(std::string_view text, std::string_view needle);

// UpCaseText of the text with its spaces cut: the form in which the analysis compares names.
std::string ComparisonKey(std::string_view s);
// The same into key, whose room is used again.
void AssignComparisonKey(std::string& key, std::string_view s);

}  // namespace tarvolin
