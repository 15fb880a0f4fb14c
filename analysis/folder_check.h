// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The check of whole folders of pages: every page analysed as the page loader analyses it, and
// what each names that is not there.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/window_state.h"
#include "platform/file_system.h"
#include "platform/folder_lister.h"

namespace tarvolin {

// Whether a file name is that of a page a folder check reads: htm, html, shtml, xhtml in any
// letter case.
bool IsCheckedPageName(std::string_view name);

// What a check reads and looks for.
struct CheckRequest {
  std::vector<std::string> targets;  // program paths of folders and pages, in the order given
  int depth = -1;                    // levels of subfolders below a folder given; -1 all of them
  bool orphans = false;              // list the files of the folders that no page names
};

// A file a page names that is not there: its path as the file list holds it, the page line that
// names it, and with web paths the style sheet that named it, when one did.
struct MissingFile {
  std::string path;
  int line = 0;
  std::optional<NamedVia> via;

  bool operator==(const MissingFile&) const = default;
};

// One page checked: how many files it names and which of them are missing; or why it could not
// be read (then nothing else is known of it).
struct PageCheck {
  std::string page;
  std::size_t files = 0;
  std::vector<MissingFile> missing;
  std::string error;
};

struct CheckSummary {
  std::size_t pages = 0;                     // pages checked, the unread ones included
  std::size_t unreadPages = 0;               // pages that could not be read
  std::size_t filesNamed = 0;                // the entries of the pages' file lists, added up
  std::size_t missing = 0;                   // of them, missing
  std::size_t missingFiles = 0;              // different missing files (letter case ignored)
  std::size_t pagesWithMissing = 0;          // pages that name a missing file
  std::vector<std::string> unlistedFolders;  // folders of the walk that could not be listed
  std::vector<std::string> orphans;          // with orphans: files of the folders no page names
  bool cancelled = false;  // the progress asked to stop: the pages not reached are left

  // Whether anything is missing or could not be looked at.
  bool Clean() const;
};

struct CheckReport {
  std::vector<PageCheck> pages;  // in the order of the walk: the targets, each folder's pages in
                                 // the listing's order, then its subfolders
  CheckSummary summary;
};

// Told how many pages are done of how many, from the threads of the check, one call at a time;
// false stops the check (the pages in hand are finished).
using CheckProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The pages of the request: a folder's pages (and its subfolders' down to the depth), each
// folder listed once, and the pages named as such. A folder reached twice, by a link say, is
// walked once, and so is a page.
std::vector<std::string> PagesOfRequest(const CheckRequest& request, FileSystem& fs,
                                        FolderLister& folders,
                                        std::vector<std::string>* unlistedFolders = nullptr,
                                        std::vector<std::string>* walkedFolders = nullptr);

// Makes a file system of the host for one thread of the check to read its pages with.
using ReaderMaker = std::function<std::unique_ptr<FileSystem>()>;

// Analyses every page of the request with the extension list and the options of settings, on
// all cores; fs is used by one thread at a time, and is asked about each name once for the whole
// check. With makeReader each thread reads its pages through a reader of its own, beside the
// others, and asks it about the names instead of fs: a reader must answer as fs does.
CheckReport CheckPages(const CheckRequest& request, const WindowState& settings, FileSystem& fs,
                       FolderLister& folders, const CheckProgress& progress = {},
                       const ReaderMaker& makeReader = {});

}  // namespace tarvolin
