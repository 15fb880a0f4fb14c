// The texts of the lists' entries, written and read in one place: the mark of a handled entry.
#pragma once

#include <string>
#include <string_view>

namespace tarvolin {

// "*" in front of an entry (a file-list entry, the page path) that an action handled.
inline constexpr char kHandledMark = '*';

bool IsMarked(std::string_view entry);
// Puts the mark in front of the entry.
void Mark(std::string& entry);
// The entry without its mark, when it has one.
std::string_view Unmarked(std::string_view entry);

}  // namespace tarvolin
