// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a move or a delete must not remove unasked: the files outside the page's folder, and the
// files that the other pages of the folder name too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/window_state.h"
#include "platform/file_system.h"

namespace tarvolin {

// The indexes of the paths whose files lie outside pageFolder and its subfolders, letter case,
// "." and "..", and links of folders resolved; every path when the folder is not found. A link
// that is itself listed counts where the link lies: removing it leaves its target alone.
std::vector<std::size_t> FilesOutside(const std::vector<std::string>& paths,
                                      const std::string& pageFolder, FileSystem& fs);

// Whether a file name is that of a page the shared-file check reads: htm, html, shtml, xhtml in
// any letter case.
bool IsPageName(const std::string& name);

// One of the paths, with the other pages that name its file; or, unchecked, with what the check
// could not read (the folder, or pages of it), so that the file may be used for all it knows.
struct SharedFile {
  std::size_t index = 0;           // into the paths
  std::vector<std::string> pages;  // program paths, in the order of the folder's listing
  bool unchecked = false;
};

// Reads the pages of pageFolder, apart from page and the pages among paths, with the analysis of
// the page loader under the extension list and options of settings, and finds which files of the
// paths they name (any spelling of the same file counts); with web paths, what their style
// sheets name counts too, each sheet read once. Pages are analysed side by side on
// several threads; the file system is asked from the calling thread only.
// The check fails closed: when the folder cannot be listed (its listing lacks the page itself)
// or a page of it cannot be read, every file that no page it read names comes back unchecked.
std::vector<SharedFile> FilesSharedWithOtherPages(const WindowState& settings,
                                                  const std::vector<std::string>& paths,
                                                  const std::string& page,
                                                  const std::string& pageFolder, FileSystem& fs);

// The same for the pages given, all of them read: which files of the paths they name. A page
// that cannot be read, or a folder among unlistedFolders, leaves every file that no page read
// names unchecked.
std::vector<SharedFile> FilesUsedByPages(const WindowState& settings,
                                         const std::vector<std::string>& paths,
                                         const std::vector<std::string>& pages,
                                         const std::vector<std::string>& unlistedFolders,
                                         FileSystem& fs);

// The files that the page at pagePath with the given contents names, as LoadPage lists them under
// the settings; nothing is measured and nothing is told.
std::vector<std::string> FilesNamedByPage(const WindowState& settings, const std::string& pagePath,
                                          std::string contents);

}  // namespace tarvolin
