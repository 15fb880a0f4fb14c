// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the lists' entries, written and read in one place: the mark of a handled entry,
// the info entry of a listed file and the links entry. The analysis hands the facts these texts
// show beside them (WindowState::fileFacts, linkFacts); lists restored from their files hold the
// texts alone, and the readers here give their facts back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/window_state.h"

namespace tarvolin {

// "*" in front of an entry (a file-list entry, the page path) that an action handled.
inline constexpr char kHandledMark = '*';

bool IsMarked(std::string_view entry);
// Puts the mark in front of the entry.
void Mark(std::string& entry);
// The entry without its mark, when it has one.
std::string_view Unmarked(std::string_view entry);

// The size text of an info entry: bytes / 1000 with three decimals.
std::string SizeText(std::int64_t bytes);

// The info entry of a listed file, "1.500   -> [3]", with "? " in front when it is missing:
// its size and the page line that names it.
std::string InfoText(bool exists, std::int64_t bytes, int line);
// " в basic.css [12]": told behind the info entry of a file that a style sheet named.
std::string SheetSuffix(const std::string& sheet, int line);
// The facts an info entry tells, as InfoText wrote it, a sheet's suffix behind it or not. Of an
// entry that reads otherwise (an edited state file) the file exists unless "? " leads, its bytes
// are 0 unless a size "[-]<digits>.<three digits>" comes first, and its line is none unless
// "-> [<n>]" follows.
FileFacts ReadInfoText(std::string_view info);

// The links entry "<url> -> строка=<line>".
std::string LinkText(std::string_view url, int line);
// The facts of a links entry as LinkText wrote it; an entry without the line label is all url.
LinkFacts ReadLinkText(std::string_view entry);

// Whether the facts the analysis handed stand beside every entry of the file list and the info
// list; lists restored from their files, or an entry removed from the texts alone, leave them
// out of step, and the facts are then read from the texts.
bool FileFactsInStep(const WindowState& state);
// The facts of entry i of the file list (or of the info list, when that is the longer one).
FileFacts FactsOfFile(const WindowState& state, std::size_t i);
// The facts of links entry i.
LinkFacts FactsOfLink(const WindowState& state, std::size_t i);
// The url of links entry i.
std::string_view LinkUrl(const WindowState& state, std::size_t i);

}  // namespace tarvolin
