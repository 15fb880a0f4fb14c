// Copies, moves or deletes the page and the files of its file list.
#pragma once

#include "analysis/window_state.h"
#include "platform/desktop.h"
#include "platform/file_system.h"

namespace tarvolin {

// What an action handles: the files of the file list, the files then the page, or the page.
enum class Scope { kFilesOnly = 0, kPageAndFiles = 1, kPageOnly = 2 };

constexpr bool IncludesFiles(Scope scope) {
  return scope != Scope::kPageOnly;
}
constexpr bool IncludesPage(Scope scope) {
  return scope != Scope::kFilesOnly;
}

// How a run ended. The window says nothing of the early ends; other callers may.
enum class ActionOutcome {
  kRefused,        // a confirmation was answered with Cancel
  kEmptyList,      // the file list is empty and the scope needs it
  kNoDestination,  // the save dialog was cancelled
  kOwnDirectory,   // the destination is the page's own directory
  kDone,           // the entries were handled; "*" marks those that succeeded
};

// Carries out the chosen action on the scope's entries, marking each handled one with "*".
ActionOutcome RunAction(WindowState& state, Scope scope, FileSystem& fs, Desktop& desktop);

}  // namespace tarvolin
