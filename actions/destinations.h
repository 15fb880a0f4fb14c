// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the entries of a copy or a move go: into the chosen folder under their file names, or,
// keeping folders, at their places below the folder that holds the page and its files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvolin {

// The deepest folder, ending in its backslash, that holds every path given ("." and ".."
// resolved first); empty when there is none that is absolute (no paths, a relative path, or
// different drives). Folder names compare with letter case ignored; the spelling is the first
// path's.
std::string CommonFolder(const std::vector<std::string>& paths);

// Whether path lies inside folder (a path ending in its backslash), deeper than folder itself;
// letter case ignored, "." and ".." of path resolved.
bool LiesBelow(std::string_view path, std::string_view folder);

struct Placement {
  std::string target;  // the path the copy is written to
  std::string key;     // how the run compares it with the destinations it wrote before
  bool operator==(const Placement&) const = default;
};

// Into chosenDir itself: the source's file name, lower-cased when lowerCase.
Placement FlatPlacement(const std::string& chosenDir, std::string_view source, bool lowerCase);

// At the source's place below folder (see CommonFolder), under chosenDir, with its letters kept.
// The source must lie below folder.
Placement KeptPlacement(const std::string& chosenDir, const std::string& folder,
                        std::string_view source);

// The folders between chosenDir (excluded) and the folder of target, from the outermost on:
// those a copy to target may have to create.
std::vector<std::string> FoldersOnTheWay(const std::string& chosenDir, const std::string& target);

}  // namespace tarvolin
