// What the window restores at start and saves at close: the settings and the six lists, each in a
// file of its own in the program's directory. No Qt here: the window calls these on its state.
#pragma once

#include <string>

#include "analysis/window_state.h"
#include "platform/desktop.h"
#include "platform/file_system.h"

namespace tarvolin {

// Start of the window, on a fresh state: the settings into the controls (charset clamped to
// -1..1, nothing recoded), RecodeEnabled on, the lists from their files, the extension list
// cleaned and given its 53 defaults when empty. False when a state file could not be read: that
// was reported ("Cannot open file <file>") and the remaining steps were skipped; the window then
// does not accept dropped files.
bool RestoreWindowState(WindowState& state, FileSystem& fs, Desktop& desktop,
                        const std::string& mainDir);

// Close of the window: the settings, then every list to its file. Stops at the first failure,
// which is reported ("Unable to write to <file>" for the settings, "Cannot create file <file>"
// for a list); the files not yet written keep their old contents. False on failure.
bool SaveWindowState(const WindowState& state, FileSystem& fs, Desktop& desktop,
                     const std::string& mainDir);

}  // namespace tarvolin
