// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window restores at start and saves at close: the settings and the six lists, each in a
// file of its own in the program's directory. No Qt here: the window calls these on its state.
#pragma once

#include <optional>
#include <string>

#include "analysis/window_state.h"
#include "platform/desktop.h"
#include "platform/file_system.h"

namespace tarvolin {

// How a restore or a save ended: nothing when it went through, or the text of the error box that
// tells the failure, naming the file and the reason.
using StateFailure = std::optional<std::string>;

// Start of the window, on a fresh state: the settings into the controls (charset clamped to
// -1..1, nothing recoded), RecodeEnabled on, the lists from their files, the extension list
// cleaned and given its 53 defaults when empty. A state file that cannot be read ends it there
// ("Cannot open file <file>"), the remaining steps skipped; the window then does not accept
// dropped files.
StateFailure ReadWindowState(WindowState& state, FileSystem& fs, const std::string& mainDir);

// Close of the window: the settings, then every list to its file. Stops at the first failure
// ("Unable to write to <file>" for the settings, "Cannot create file <file>" for a list); the
// files not yet written keep their old contents.
StateFailure WriteWindowState(const WindowState& state, FileSystem& fs, const std::string& mainDir);

// ReadWindowState and WriteWindowState, showing a failure in an error box; false then.
bool RestoreWindowState(WindowState& state, FileSystem& fs, Questions& questions,
                        const std::string& mainDir);
bool SaveWindowState(const WindowState& state, FileSystem& fs, Questions& questions,
                     const std::string& mainDir);

}  // namespace tarvolin
