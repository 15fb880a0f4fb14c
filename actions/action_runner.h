// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Copies, moves or deletes the page and the files of its file list.
//
// A run has two parts. PrepareAction asks: the confirmations, the save dialog, the page's own
// folder, and before a move or a delete the linked pages among the files, the files outside the
// page's folder and the files other pages use. CarryOutAction does the file work the answers
// settled; it touches no Desktop and no WindowState, so it may run on another thread than the
// window's. FinishAction then marks the handled entries and tells the result. RunAction is the
// three in a row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "actions/action_result.h"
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

// How the files outside the page's folder, the files other pages use, and the listed files that
// are pages of their own (linked pages) are settled before a move or a delete: by asking, or by a
// fixed answer (a run without a person).
enum class Settle { kAsk, kLeave, kInclude };

struct RemovalPolicy {
  Settle outside = Settle::kAsk;
  Settle shared = Settle::kAsk;
  Settle linked = Settle::kAsk;
};

// One entry in scope as the asking part left it.
struct PlannedEntry {
  std::size_t index = kPageEntry;  // into the file list, or the page
  std::string source;
  EntryReason leftBecause = EntryReason::kHandled;  // kHandled: to be worked on
  bool keepsPlace = false;  // with folders kept: goes to its place below keptCommon
  std::string unread{};     // left unchecked: what the check of other pages could not read
};

// What the file work is to do.
struct ActionPlan {
  Action action = Action::kCopy;
  bool lowerCaseNames = true;
  bool useTrash = false;
  std::string chosenDir;   // the destination folder as chosen, with its backslash
  std::string keptCommon;  // with folders kept: the folder below which places are kept
  // The copied page and style sheets are written with their references changed, so that the
  // copy finds its files (copy_rewrite.h); the page's names are found as the load finds them.
  bool rewriteCopies = false;
  bool webPaths = false;
  TextLines extensions;
  std::vector<PlannedEntry> entries;  // the files of the list in their order, then the page
};

// A file about to be removed that other pages of the folder name, or that may be named by what
// the check could not read (unchecked: pages then holds the folder or the pages unread).
struct SharedEntry {
  std::size_t entry = 0;           // into the plan's entries
  std::vector<std::string> pages;  // the pages that name it, program paths
  bool unchecked = false;
};

struct PreparedAction {
  ActionOutcome outcome = ActionOutcome::kDone;  // kDone: the plan is to be carried out
  ActionPlan plan;
  std::vector<SharedEntry> shared;  // found by the check, whether kept or included
};

// How far the file work is. bytesTotal counts the files that could be measured.
struct ActionProgress {
  std::size_t filesDone = 0;
  std::size_t filesTotal = 0;
  std::uint64_t bytesDone = 0;
  std::uint64_t bytesTotal = 0;
  std::string current;  // the source about to be worked on; empty once all are done
};

// Called on the thread of the file work: before each file (false stops the run there: the file in
// hand has been finished, the rest stay as they are) and once at the end (its answer then counts
// for nothing).
using ProgressCallback = std::function<bool(const ActionProgress&)>;

// What an action asks of the desktop: its questions, the save dialog, and the beeps and the wait
// cursor. A whole Desktop serves as all three.
struct ActionDesktop {
  ActionDesktop(Questions& questions_, FileDialogs& dialogs_, Feedback& feedback_)
      : questions(questions_), dialogs(dialogs_), feedback(feedback_) {}
  ActionDesktop(Desktop& desktop)  // NOLINT(google-explicit-constructor): a desktop is all three
      : ActionDesktop(desktop, desktop, desktop) {}

  Questions& questions;
  FileDialogs& dialogs;
  Feedback& feedback;
};

// The confirmations the action asks before anything else: two for a delete, one for a move,
// none for a copy; true when the action may go on.
bool ConfirmAction(Action action, Questions& questions, Feedback& feedback);

// The asking part: every question in its order, with the wait cursor while the checks run and
// the other pages are read. The plan lists every entry in scope.
PreparedAction PrepareAction(const WindowState& state, Scope scope, FileSystem& fs,
                             ActionDesktop desktop, const RemovalPolicy& policy = {});

// The file work of a plan; fs must not be used elsewhere meanwhile.
ActionResult CarryOutAction(const ActionPlan& plan, FileSystem& fs,
                            const ProgressCallback& progress = {});

// Marks each handled entry with "*".
void MarkHandledEntries(WindowState& state, const ActionResult& result);

// Marks each handled entry with "*", then the default beep and the result message.
void FinishAction(WindowState& state, const ActionResult& result, Questions& questions,
                  Feedback& feedback);

// Carries out the chosen action on the scope's entries, marking each handled one with "*"; the
// file work under the wait cursor.
ActionResult RunAction(WindowState& state, Scope scope, FileSystem& fs, ActionDesktop desktop,
                       const RemovalPolicy& policy = {}, const ProgressCallback& progress = {});

}  // namespace tarvolin
