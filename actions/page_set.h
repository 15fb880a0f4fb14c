// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Copies, moves or deletes several pages with their files as one action: the files of all of
// them each once, one question for each guard, one result.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "actions/action_runner.h"
#include "analysis/window_state.h"
#include "platform/file_system.h"
#include "platform/folder_lister.h"

namespace tarvolin {

// The pages of a set as loaded, in the order given, each once; error tells the first page that
// could not be read, when one could not (then the set is not to be acted on).
struct LoadedPageSet {
  std::vector<WindowState> pages;
  std::string error;
};

// Loads every page with the extension list and the options of settings, each file once (two
// spellings of one page count once).
LoadedPageSet LoadPageSet(const std::vector<std::string>& pages, const WindowState& settings,
                          FileSystem& fs);

// What the asking part of a set action settled. The plan's entries are the files the pages name,
// each once in the order the pages name them, then the pages; an entry's index is its place in
// sources, and pageEntries tells which of them are pages of the set.
struct PreparedSetAction {
  ActionOutcome outcome = ActionOutcome::kDone;
  ActionPlan plan;
  std::vector<SharedEntry> shared;  // files that pages outside the set use
  std::vector<bool> pageEntries;    // by entry
};

// The confirmations of the action, one save dialog (preset with the first page), then for a
// move or a delete the guards: linked pages that are not in the set, files outside the folder
// that holds all the pages, files that pages outside the set use (the pages of the folders of the
// set's pages and of their subfolders, listed by folders, the set's own pages apart), each asked
// once for all. With folders kept, the pages
// and the files they name relatively keep their places below the folder common to all of them.
// The copies are not rewritten.
PreparedSetAction PrepareSetAction(const LoadedPageSet& set, Action action, Scope scope,
                                   const WindowState& settings, FileSystem& fs,
                                   FolderLister& folders, ActionDesktop desktop,
                                   const RemovalPolicy& policy = {});

}  // namespace tarvolin
