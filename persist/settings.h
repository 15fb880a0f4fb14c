// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings kept in "Tarvolin.ini" in the program's directory.
#pragma once

#include <optional>
#include <string>

#include "platform/desktop.h"
#include "platform/file_system.h"

namespace tarvolin {

// Each member is stored under the key named beside it, in section FILES.
struct Settings {
  std::string pagePath;        // FileNameHTML
  bool lowerCaseNames = true;  // FileNameIsLittle: lower-case destination names
  bool actOnDrop = true;       // ActionNowDragAndDrop: immediate action on drop
  int charsetIndex = -1;       // CharSetHTML: the stored number, any integer
  bool webPaths = false;       // WebPaths: names read as a browser resolves them
  bool keepFolders = false;    // KeepFolders: copies keep the page's folders
  bool useTrash = true;        // UseTrash: the delete command moves files into the trash
  bool rewriteCopies = false;  // RewriteCopies: copies name their files anew
};

// Reads section FILES of mainDir + "Tarvolin.ini"; whatever is missing or unreadable takes its
// default.
Settings LoadSettings(FileSystem& fs, const std::string& mainDir);

// Writes the four keys to section FILES, WebPaths, KeepFolders, UseTrash and RewriteCopies when
// they differ from their defaults or are in the file already, and mainDir to section DIR, keeping
// every other line of the file. On failure the old file stays, and the text that tells it is
// returned: "Unable to write to <file>" with the reason.
std::optional<std::string> WriteSettings(FileSystem& fs, const std::string& mainDir,
                                         const Settings& settings);

// WriteSettings, showing a failure in an error box; false then.
bool SaveSettings(FileSystem& fs, Questions& questions, const std::string& mainDir,
                  const Settings& settings);

}  // namespace tarvolin
