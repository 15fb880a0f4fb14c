// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What an action did with each entry in its scope, and how that is told to a person and to a
// script.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace tarvolin {

// How a run ended. The window says nothing of the early ends; other callers may.
enum class ActionOutcome {
  kRefused,        // a confirmation was answered with Cancel
  kEmptyList,      // the file list is empty and the scope needs it
  kNoDestination,  // the save dialog was cancelled
  kOwnDirectory,   // the destination is the page's own directory
  kDone,           // the entries were handled; "*" marks those that succeeded
};

// Why an entry in scope was handled or not.
enum class EntryReason {
  kHandled,         // copied, moved or deleted
  kFailed,          // the file system refused; the status says why
  kAlreadyHandled,  // the entry carries the mark "*" of an earlier action
  kCancelled,       // the run was cancelled before the entry's turn
  kOutside,         // it lies outside the page's folder and was left there
  kShared,          // other pages of the folder use it, and it was kept for them
  kLinkedPage,      // it is a page of its own that the page links to, and it was kept
  kNameTaken,       // this run wrote its destination name from another entry already
  kInTheWay,        // its destination is another entry's file, which a copy would replace
  kUnchecked,       // the check of other pages could not read them all, and it was kept
  kChanged,         // a move's source changed after it was copied, and it was kept
};

// The entry index of the page itself; the files have their index in the file list.
inline constexpr std::size_t kPageEntry = static_cast<std::size_t>(-1);

// The file operation whose failure kFailed reports.
enum class FileStep { kCopy, kDelete, kTrash };

struct EntryOutcome {
  std::size_t index = kPageEntry;
  std::string source;                      // the entry as it was, a program path
  std::optional<std::string> destination;  // the copy written, for copy and move
  EntryReason reason = EntryReason::kHandled;
  FsStatus status;                        // with kFailed: what the file system reported
  FileStep failedStep = FileStep::kCopy;  // with kFailed: of which operation
  std::string unread{};       // with kUnchecked: the folder or page the check could not read
  std::size_t rewritten = 0;  // references written anew in the copy

  bool Handled() const { return reason == EntryReason::kHandled; }
};

struct ActionResult {
  ActionOutcome outcome = ActionOutcome::kDone;
  bool cancelled = false;
  std::vector<EntryOutcome> entries;  // the files of the list in their order, then the page
  // A copy or move with its references rewritten: how many were, over all copies.
  bool rewriteCopies = false;
  std::size_t referencesRewritten = 0;
  // Without the rewriting: the copied files that the copied page will not find.
  std::size_t copiesMissed = 0;

  // Every entry in scope was handled; true of a run that ended early with nothing in scope.
  bool AllHandled() const;
  std::size_t HandledCount() const;
};

// What the window shows at the end: "Готово !", followed, when not every entry was handled, by
// how many were handled and how many not and the first few of those with the reason; last, on a
// line of its own, what CopyNamesText tells, if anything.
std::string ResultMessage(const ActionResult& result);

// What a copy or a move did with the names of the copies: with the rewriting, how many references
// it wrote anew; without, how many copied files the copied page will not find, and the setting
// that mends it. Empty when there is nothing to tell.
std::string CopyNamesText(const ActionResult& result);

// The reason of an entry that was not handled, in Russian: "нет такого файла", "нет места на
// диске", "уже обработан (\"*\")", ...
std::string ReasonText(const EntryOutcome& entry);

// A stable English word for machine-read output: FsStatusWord of a failure of the file system,
// or "already-handled", "cancelled", "outside", "shared", "linked-page", "name-taken",
// "in-the-way", "unchecked", "changed"; empty for a handled entry.
std::string_view ReasonWord(const EntryOutcome& entry);

// How many entries that were not handled the result message names.
inline constexpr std::size_t kNamedInResult = 5;

}  // namespace tarvolin
