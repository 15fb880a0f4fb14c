// Copies, moves or deletes the page and the files of its file list.
#pragma once

#include "analysis/window_state.h"
#include "platform/desktop.h"
#include "platform/file_system.h"

namespace tarvolin {

inline constexpr int kScopeFilesOnly = 0;
inline constexpr int kScopePageAndFiles = 1;
inline constexpr int kScopePageOnly = 2;

// How a run ended. The window says nothing of the early ends; other callers may.
enum class ActionOutcome {
  kRefused,        // a confirmation was answered with Cancel
  kEmptyList,      // the file list is empty and the scope needs it
  kNoDestination,  // the save dialog was cancelled
  kOwnDirectory,   // the destination is the page's own directory
  kDone,           // the entries were handled; "*" marks those that succeeded
};

// Carries out the action chosen in RG2 on the scope's entries, marking each handled one with "*".
ActionOutcome RunAction(WindowState& state, int scope, FileSystem& fs, Desktop& desktop);

}  // namespace tarvolin
