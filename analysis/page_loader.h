// Loads a page file into the window state: page text, charset, links and referenced files.
#pragma once

#include <cstdint>
#include <string>

#include "analysis/window_state.h"
#include "platform/desktop.h"
#include "platform/file_system.h"

namespace tarvolin {

// The largest page file the page-text view takes.
inline constexpr std::uint64_t kMaxPageBytes = std::uint64_t{1} << 30;

// Lines are analysed up to this many characters, as the view hands a line back.
inline constexpr std::size_t kLineReadLimit = 4096;

// Fills the state from the page at path. False, with nothing changed, when no file is there;
// false too when the file cannot be read or cannot be reached (reported in an error box with the
// reason: permission denied on the file or its folder, a loop of links...); true otherwise.
bool LoadPage(WindowState& state, const std::string& path, FileSystem& fs, Desktop& desktop);

// Success when path names a file; otherwise why not: kNotFound or kNotAFile when nothing that can
// be a page is there, another reason (kNoPermission, ...) when something keeps it from being
// reached.
FsStatus PageAccess(FileSystem& fs, const std::string& path);

enum class RecodeDirection { kKoiToWin, kWinToKoi };

// Converts every line of the page text: direction 0 from KOI8-R to Windows-1251, 1 back.
void RecodePageText(WindowState& state, RecodeDirection direction);

}  // namespace tarvolin
