// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window program keeps its settings file and its state files: beside itself when it
// may write there (a portable copy), otherwise in the user's configuration folder.
#pragma once

#include <optional>
#include <string>

namespace tarvolin {

// What the choice depends on. Folders are host paths ending in '/'.
struct SettingsFolderFacts {
  std::string programDir;           // the folder of the program's executable
  bool programDirWritable = false;  // writable by this user and not stripped of all write bits
  bool installed = false;           // the program lies in the bin folder of an installation
  std::string xdgConfigHome;        // $XDG_CONFIG_HOME, empty when unset
  std::string home;                 // the user's home folder, empty when unknown
};

// The program's own folder when it is writable and not an installed program's; otherwise
// "tarvolin/" in $XDG_CONFIG_HOME, or in ~/.config when that is unset or not absolute. Nothing
// when no folder can be named (no home folder either).
std::optional<std::string> ChooseSettingsFolder(const SettingsFolderFacts& facts);

// The desktop entry of an installation, relative to the folder its programs lie in: a program
// that finds it there is an installed one.
const char* InstalledMarker();

// The facts of this process and this user for a program in programDir.
SettingsFolderFacts SettingsFolderFactsFor(const std::string& programDir);

// ChooseSettingsFolder on the facts of this process.
std::optional<std::string> SettingsFolderFor(const std::string& programDir);

// Creates the folder and its missing parents, each new one for this user only (0700). True when
// it is a directory afterwards.
bool CreateFolder(const std::string& hostDir);

// The folder of the running executable, ending in '/'; nothing when the system does not say.
std::optional<std::string> ExecutableFolder();

}  // namespace tarvolin
