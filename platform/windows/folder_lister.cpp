// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folder_lister.h"

#include <algorithm>

#include "platform/windows/entry.h"
#include "platform/windows/text.h"

namespace tarvolin {
namespace {

// Lists the folders directly inside one directory as sorted program text. The directory must
// itself be found as a folder, or the call fails with an empty list; an existing folder without
// subfolders succeeds with one.
class WindowsFolderLister : public FolderLister {
 public:
  explicit WindowsFolderLister(HostFileSystem& fs) : fs_(fs) {}

  bool ListFolders(const std::string& dir, std::vector<std::string>& names) override {
    names.clear();
    const auto host = fs_.HostPathOf(dir);
    if (!host) {
      return false;
    }
    const std::wstring wideDir = win::WideFromProgram(*host);
    win::EntryInfo folder;
    // An empty path means the current directory, which the query needs spelled out.
    if (!win::QueryEntry(wideDir.empty() ? L"." : wideDir, folder) || !folder.IsDirectory()) {
      return false;
    }
    std::vector<std::wstring> found;
    // The mask is joined without a separator, so "C:\a\" searches "C:\a\*", but "C:\a" would
    // search "C:\a*".
    for (const win::Match& match : win::MatchEntries(wideDir + L"*", false)) {
      win::EntryInfo entry;
      if (!match.file && win::QueryEntry(wideDir + match.name, entry) && entry.IsDirectory()) {
        found.push_back(match.name);
      }
    }
    // Sorted by UTF-16 code units, so "Zoo" precedes "alpha".
    std::sort(found.begin(), found.end());
    for (const std::wstring& name : found) {
      if (auto program = win::ProgramFromWide(name)) {
        names.push_back(std::move(*program));
      }
    }
    return true;
  }

 private:
  HostFileSystem& fs_;
};

}  // namespace

std::unique_ptr<FolderLister> MakeHostFolderLister(HostFileSystem& fs) {
  return std::make_unique<WindowsFolderLister>(fs);
}

}  // namespace tarvolin
