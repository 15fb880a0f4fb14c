// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/removal_checks.h"

#include <algorithm>
#include <future>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "analysis/page_loader.h"
#include "analysis/style_sheets.h"
#include "platform/one_page_file_system.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {
namespace {

// The most threads that analyse pages, and how much of the folder is read ahead of them.
constexpr unsigned kMaxWorkers = 8;
constexpr std::size_t kBatchPages = 256;
constexpr std::size_t kBatchBytes = std::size_t{64} << 20;

// The state that the analysis of another page starts from: the settings, none of the lists.
WindowState SettingsOnly(const WindowState& state) {
  WindowState settings = state;
  settings.pageText.Clear();
  settings.ClearResults();
  return settings;
}

struct PageText {
  std::string path;
  std::string contents;
};

// The pages of the folder that the check reads, skipping those with the given file ids. A folder
// that cannot be listed lists nothing, so the listing is trusted only when it holds the page
// itself (of pageId); listed tells whether it did.
std::vector<std::string> OtherPages(const std::string& pageFolder, const std::string& page,
                                    const std::string& pageId,
                                    const std::unordered_set<std::string>& skippedIds,
                                    FileSystem& fs, bool& listed) {
  const std::string pageName = UpCased(FileNamePart(page));
  listed = false;
  std::vector<std::string> pages;
  for (const std::string& name : fs.FindFiles(pageFolder + "*")) {
    const bool isPage = IsPageName(name);
    if (!isPage && (listed || UpCased(name) != pageName)) {
      continue;
    }
    std::string path = pageFolder + name;
    const std::string id = fs.FileId(path);
    if (!pageId.empty() && id == pageId) {
      listed = true;
    }
    if (isPage && skippedIds.count(id) == 0) {
      pages.push_back(std::move(path));
    }
  }
  return pages;
}

// Reads pages from the next one on, until the batch is full. A page that is gone names nothing;
// one that is there but cannot be read is added to unread.
std::vector<PageText> ReadBatch(const std::vector<std::string>& pages, std::size_t& next,
                                FileSystem& fs, std::vector<std::string>& unread) {
  std::vector<PageText> batch;
  std::size_t bytes = 0;
  while (next < pages.size() && batch.size() < kBatchPages && bytes < kBatchBytes) {
    PageText page{pages[next++], {}};
    if (const FsStatus read = fs.ReadWholeFile(page.path, page.contents, kMaxPageBytes); read) {
      bytes += page.contents.size();
      batch.push_back(std::move(page));
    } else if (read.error != FsError::kNotFound) {
      unread.push_back(std::move(page.path));
    }
  }
  return batch;
}

// The files each page of the batch names, the pages shared out among the threads.
std::vector<std::vector<std::string>> AnalyseBatch(const WindowState& settings,
                                                   std::vector<PageText>& batch) {
  std::vector<std::vector<std::string>> named(batch.size());
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
  const auto analyse = [&](std::size_t first) {
    for (std::size_t i = first; i < batch.size(); i += workers) {
      named[i] = FilesNamedByPage(settings, batch[i].path, std::move(batch[i].contents));
    }
  };
  std::vector<std::future<void>> running;
  for (unsigned w = 1; w < workers && w < batch.size(); ++w) {
    running.push_back(std::async(std::launch::async, analyse, w));
  }
  analyse(0);
  for (auto& worker : running) {
    worker.get();
  }
  return named;
}

// With web paths, a page uses the files its style sheets name too. The pages of a folder share
// their sheets: each is read once, on the calling thread, and what it names is kept.
class SheetsRead {
 public:
  SheetsRead(const WindowState& settings, FileSystem& fs) : settings_(settings), fs_(fs) {}

  // Calls onFiles with the files each style sheet among names names.
  template <typename OnFiles>
  void ForEachNamedBy(const std::vector<std::string>& names, OnFiles&& onFiles) {
    if (!settings_.webPaths) {
      return;
    }
    for (const std::string& name : names) {
      if (!IsStyleSheetName(name)) {
        continue;
      }
      auto [known, added] = filesOf_.try_emplace(ComparisonKey(name));
      if (added) {
        known->second = FilesNamedBySheet(settings_, name, fs_);
      }
      onFiles(known->second);
    }
  }

 private:
  const WindowState& settings_;
  FileSystem& fs_;
  std::unordered_map<std::string, std::vector<std::string>> filesOf_;
};

// Matches the names pages use against the files about to be removed, asking the file system once
// per name.
class SharedFinder {
 public:
  SharedFinder(const std::vector<std::string>& paths, FileSystem& fs) : fs_(fs) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (std::string id = fs_.FileId(paths[i]); !id.empty()) {
        indexOfId_.emplace(std::move(id), i);
      }
    }
  }

  const std::unordered_map<std::string, std::size_t>& Ids() const { return indexOfId_; }

  void Note(const std::string& page, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      const auto removed = indexOfId_.find(IdOf(name));
      if (removed != indexOfId_.end()) {
        std::vector<std::string>& users = usersOf_[removed->second];
        if (users.empty() || users.back() != page) {
          users.push_back(page);
        }
      }
    }
  }

  // The files found shared; with anything unread, every other file comes back unchecked.
  std::vector<SharedFile> Result(const std::vector<std::string>& unread) const {
    std::vector<SharedFile> shared;
    for (const auto& [index, pages] : usersOf_) {
      shared.push_back({index, pages});
    }
    if (!unread.empty()) {
      for (const auto& [id, index] : indexOfId_) {
        if (usersOf_.count(index) == 0) {
          shared.push_back({index, unread, true});
        }
      }
    }
    std::sort(shared.begin(), shared.end(),
              [](const SharedFile& a, const SharedFile& b) { return a.index < b.index; });
    return shared;
  }

 private:
  const std::string& IdOf(const std::string& name) {
    auto [known, added] = idOfName_.try_emplace(name);
    if (added) {
      known->second = fs_.FileId(name);
    }
    return known->second;
  }

  FileSystem& fs_;
  std::unordered_map<std::string, std::size_t> indexOfId_;
  std::unordered_map<std::string, std::string> idOfName_;
  std::unordered_map<std::size_t, std::vector<std::string>> usersOf_;
};

// Reads the pages in batches, analysed side by side, and notes what each names, with web paths
// what its style sheets name too; the pages that cannot be read go to unread.
void NoteWhatPagesName(const WindowState& settings, const std::vector<std::string>& pages,
                       SharedFinder& finder, FileSystem& fs, std::vector<std::string>& unread) {
  const WindowState start = SettingsOnly(settings);
  SheetsRead sheets(start, fs);
  for (std::size_t next = 0; next < pages.size();) {
    std::vector<PageText> batch = ReadBatch(pages, next, fs, unread);
    const auto named = AnalyseBatch(start, batch);
    for (std::size_t i = 0; i < batch.size(); ++i) {
      finder.Note(batch[i].path, named[i]);
      sheets.ForEachNamedBy(named[i], [&](const std::vector<std::string>& files) {
        finder.Note(batch[i].path, files);
      });
    }
  }
}

}  // namespace

std::vector<std::size_t> FilesOutside(const std::vector<std::string>& paths,
                                      const std::string& pageFolder, FileSystem& fs) {
  const std::string folder = fs.FolderKey(pageFolder);
  std::unordered_map<std::string, std::string> keyOfDirectory;
  std::vector<std::size_t> outside;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string directory(DirectoryPart(paths[i]));
    auto [known, added] = keyOfDirectory.try_emplace(directory);
    if (added) {
      known->second = fs.FolderKey(directory);
    }
    const std::string& key = known->second;
    if (folder.empty() || key.empty() || !key.starts_with(folder)) {
      outside.push_back(i);
    }
  }
  return outside;
}

bool IsPageName(const std::string& name) {
  const std::string ext = UpCased(ExtensionPart(name));
  return ext == ".HTM" || ext == ".HTML" || ext == ".SHTML" || ext == ".XHTML";
}

std::vector<std::string> FilesNamedByPage(const WindowState& settings, const std::string& pagePath,
                                          std::string contents) {
  OnePageFileSystem fs(pagePath, std::move(contents));
  WindowState scratch = settings;
  ReadPage(scratch, pagePath, fs);
  return std::move(scratch.fileList);
}

std::vector<SharedFile> FilesSharedWithOtherPages(const WindowState& settings,
                                                  const std::vector<std::string>& paths,
                                                  const std::string& page,
                                                  const std::string& pageFolder, FileSystem& fs) {
  SharedFinder finder(paths, fs);
  if (finder.Ids().empty()) {
    return {};
  }
  std::unordered_set<std::string> skipped;
  for (const auto& [id, index] : finder.Ids()) {
    skipped.insert(id);
  }
  const std::string pageId = fs.FileId(page);
  if (!pageId.empty()) {
    skipped.insert(pageId);
  }
  bool listed = false;
  const std::vector<std::string> pages = OtherPages(pageFolder, page, pageId, skipped, fs, listed);
  std::vector<std::string> unread;
  if (!listed) {
    unread.push_back(pageFolder);
  }
  NoteWhatPagesName(settings, pages, finder, fs, unread);
  return finder.Result(unread);
}

std::vector<SharedFile> FilesUsedByPages(const WindowState& settings,
                                         const std::vector<std::string>& paths,
                                         const std::vector<std::string>& pages,
                                         const std::vector<std::string>& unlistedFolders,
                                         FileSystem& fs) {
  SharedFinder finder(paths, fs);
  if (finder.Ids().empty()) {
    return {};
  }
  std::vector<std::string> unread = unlistedFolders;
  NoteWhatPagesName(settings, pages, finder, fs, unread);
  return finder.Result(unread);
}

}  // namespace tarvolin
