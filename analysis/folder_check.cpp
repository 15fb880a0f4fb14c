// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/folder_check.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "analysis/page_loader.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {
namespace {

// The reader of the worker thread that runs on this thread, if any.
thread_local FileSystem* tReader = nullptr;

// The file system of the check, shared by its threads: one call at a time. The run of look-ups
// is the check's, held open for all its pages, so that each folder is listed once for all. As
// the check changes nothing, the answer about a path holds for the whole check: a file that many
// pages name (a style sheet, a logo) is looked up once. A worker thread with a reader of its own
// reads its pages through it, beside the others: the pages' names come from the listings, as
// the folders spell them, so that reading one lists no folder. It asks its reader about the
// names too, in a run of look-ups of the reader's own, so that the threads never wait for one
// another's look-ups: a folder is then listed once for each reader that needs its listing.
class SharedFileSystem : public FileSystem {
 public:
  explicit SharedFileSystem(FileSystem& fs) : fs_(fs) {}

  FileProbe Probe(const std::string& path) override {
    Answers& answers = AnswersOf(path);
    {
      const std::lock_guard lock(answers.mutex);
      if (const auto known = answers.probes.find(path); known != answers.probes.end()) {
        return known->second;
      }
    }
    if (tReader != nullptr) {
      // Two readers asked at once give the same answer: the first one kept stays.
      const FileProbe probe = tReader->Probe(path);
      const std::lock_guard lock(answers.mutex);
      return answers.probes.try_emplace(path, probe).first->second;
    }
    // fs is asked once about each path: whoever waited for it looks again first.
    const std::lock_guard fsLock(mutex_);
    {
      const std::lock_guard lock(answers.mutex);
      if (const auto known = answers.probes.find(path); known != answers.probes.end()) {
        return known->second;
      }
    }
    const FileProbe probe = fs_.Probe(path);
    const std::lock_guard lock(answers.mutex);
    return answers.probes.try_emplace(path, probe).first->second;
  }
  // Asked of each page before it is read: of its reader, beside the others, like the read.
  bool FileExists(const std::string& path) override {
    {
      Answers& answers = AnswersOf(path);
      const std::lock_guard lock(answers.mutex);
      if (const auto known = answers.probes.find(path); known != answers.probes.end()) {
        return known->second.exists;
      }
    }
    if (tReader != nullptr) {
      return tReader->FileExists(path);
    }
    const std::lock_guard lock(mutex_);
    return fs_.FileExists(path);
  }
  FsStatus ReadWholeFile(const std::string& path, std::string& contents,
                         std::uint64_t maxBytes) override {
    if (tReader != nullptr) {
      return tReader->ReadWholeFile(path, contents, maxBytes);
    }
    const std::lock_guard lock(mutex_);
    return fs_.ReadWholeFile(path, contents, maxBytes);
  }
  FsStatus ReadWholeFileBytes(const std::string& path, ByteBuffer& contents,
                              std::uint64_t maxBytes) override {
    if (tReader != nullptr) {
      return tReader->ReadWholeFileBytes(path, contents, maxBytes);
    }
    const std::lock_guard lock(mutex_);
    return fs_.ReadWholeFileBytes(path, contents, maxBytes);
  }
  std::int64_t FileSize(const std::string& path) override {
    const std::lock_guard lock(mutex_);
    return fs_.FileSize(path);
  }
  std::vector<std::string> FindFiles(const std::string& mask) override {
    const std::lock_guard lock(mutex_);
    return fs_.FindFiles(mask);
  }
  bool DirectoryExists(const std::string& path) override {
    const std::lock_guard lock(mutex_);
    return fs_.DirectoryExists(path);
  }
  std::string FileId(const std::string& path) override {
    const std::lock_guard lock(mutex_);
    return fs_.FileId(path);
  }
  std::string FileStamp(const std::string& path) override {
    const std::lock_guard lock(mutex_);
    return fs_.FileStamp(path);
  }
  std::string DirectoryId(const std::string& path) override {
    const std::lock_guard lock(mutex_);
    return fs_.DirectoryId(path);
  }
  std::string FolderKey(const std::string& path) override {
    const std::lock_guard lock(mutex_);
    return fs_.FolderKey(path);
  }
  void BeginLookups() override {}
  void EndLookups() override {}

  // A check changes nothing.
  FsStatus CopyFile(const std::string&, const std::string&) override { return kRefused; }
  FsStatus DeleteFile(const std::string&) override { return kRefused; }
  FsStatus WriteWholeFile(const std::string&, const std::string&) override { return kRefused; }
  FsStatus CreateDirectory(const std::string&) override { return kRefused; }
  FsStatus RemoveEmptyDirectory(const std::string&) override { return kRefused; }
  FsStatus MakeDurable(const std::string&) override { return kRefused; }
  FsStatus TrashFile(const std::string&) override { return kRefused; }

 private:
  static constexpr FsStatus kRefused{FsError::kNoPermission, 0};
  // The answers kept, in parts by the path's hash, each part with a lock of its own: the threads
  // ask about names all the time, and seldom about names of the same part at once.
  struct Answers {
    std::mutex mutex;
    std::unordered_map<std::string, FileProbe> probes;
  };
  static constexpr std::size_t kAnswerParts = 64;

  Answers& AnswersOf(const std::string& path) {
    return answers_[std::hash<std::string>{}(path) % kAnswerParts];
  }

  FileSystem& fs_;
  std::mutex mutex_;  // for fs_
  std::array<Answers, kAnswerParts> answers_;
};

// A folder of the walk and the files in it that are no pages.
struct WalkedFolder {
  std::string dir;
  std::vector<std::string> others;
};

struct Walk {
  std::vector<std::string> pages;
  std::vector<WalkedFolder> folders;
  std::vector<std::string> unlisted;
};

class Walker {
 public:
  Walker(FileSystem& fs, FolderLister& folders, int depth)
      : fs_(fs), folders_(folders), depth_(depth) {}

  void AddPage(const std::string& page) {
    const std::string id = fs_.FileId(page);
    if (id.empty() || pageIds_.insert(id).second) {
      walk_.pages.push_back(page);
    }
  }

  void AddFolder(const std::string& folder, int level) {
    const std::string dir = folder.ends_with('\\') ? folder : folder + '\\';
    const std::string id = fs_.DirectoryId(dir);
    if (!id.empty() && !folderIds_.insert(id).second) {
      return;
    }
    WalkedFolder walked{dir, {}};
    for (const std::string& name : fs_.FindFiles(dir + "*")) {
      if (IsCheckedPageName(name)) {
        AddPage(dir + name);
      } else {
        walked.others.push_back(dir + name);
      }
    }
    walk_.folders.push_back(std::move(walked));
    std::vector<std::string> subfolders;
    if (!folders_.ListFolders(dir, subfolders)) {
      walk_.unlisted.push_back(dir);
      return;
    }
    if (depth_ >= 0 && level >= depth_) {
      return;
    }
    for (const std::string& name : subfolders) {
      AddFolder(dir + name, level + 1);
    }
  }

  Walk Take() { return std::move(walk_); }

 private:
  FileSystem& fs_;
  FolderLister& folders_;
  int depth_;
  std::unordered_set<std::string> folderIds_;
  std::unordered_set<std::string> pageIds_;
  Walk walk_;
};

Walk WalkRequest(const CheckRequest& request, FileSystem& fs, FolderLister& folders) {
  Walker walker(fs, folders, request.depth);
  for (const std::string& target : request.targets) {
    if (fs.DirectoryExists(target)) {
      walker.AddFolder(target, 0);
    } else {
      walker.AddPage(target);
    }
  }
  return walker.Take();
}

// What the page loader found of one page, as the check reports it.
// With named, the file list of the page is left there.
PageCheck CheckOnePage(const WindowState& settings, const std::string& page, FileSystem& fs,
                       LoadRoom& room, std::vector<std::string>* named) {
  WindowState state = settings;
  PageCheck check{page, 0, {}, {}};
  // The check runs a thread for each core: the page is analysed on it alone.
  const PageLoad load = ReadPage(state, page, fs, nullptr, NameLookups::kOnLoadingThread, &room);
  if (load.outcome == PageLoad::Outcome::kFailed) {
    check.error = load.error;
    return check;
  }
  if (load.outcome == PageLoad::Outcome::kNoPage) {
    check.error = "No such file " + page;
    return check;
  }
  check.files = state.fileList.size();
  for (std::size_t i = 0; i < state.fileList.size() && i < state.fileFacts.size(); ++i) {
    const FileFacts& facts = state.fileFacts[i];
    if (facts.exists) {
      continue;
    }
    MissingFile missing{state.fileList[i], facts.line.value_or(0), std::nullopt};
    if (const auto via = state.namedVia.find(ComparisonKey(state.fileList[i]));
        via != state.namedVia.end()) {
      missing.via = via->second;
    }
    check.missing.push_back(std::move(missing));
  }
  if (named != nullptr) {
    *named = std::move(state.fileList);
  }
  return check;
}

// The state each page's analysis starts from: the settings, no page and no lists.
WindowState SettingsOnly(const WindowState& settings) {
  WindowState start = settings;
  start.pageText.Clear();
  start.ClearResults();
  start.pagePath.clear();
  start.PageDir.clear();
  return start;
}

// The existing files that the pages name, by FileId; each name asked once.
std::unordered_set<std::string> NamedFileIds(const std::vector<std::vector<std::string>>& named,
                                             FileSystem& fs) {
  std::unordered_set<std::string> keys;
  std::unordered_set<std::string> ids;
  for (const auto& names : named) {
    for (const std::string& name : names) {
      if (keys.insert(ComparisonKey(name)).second) {
        if (std::string id = fs.FileId(name); !id.empty()) {
          ids.insert(std::move(id));
        }
      }
    }
  }
  return ids;
}

}  // namespace

bool IsCheckedPageName(std::string_view name) {
  const std::string ext = UpCased(ExtensionPart(name));
  return ext == ".HTM" || ext == ".HTML" || ext == ".SHTML" || ext == ".XHTML";
}

bool CheckSummary::Clean() const {
  return missing == 0 && unreadPages == 0 && unlistedFolders.empty();
}

std::vector<std::string> PagesOfRequest(const CheckRequest& request, FileSystem& fs,
                                        FolderLister& folders,
                                        std::vector<std::string>* unlistedFolders,
                                        std::vector<std::string>* walkedFolders) {
  const LookupRun lookups(fs);
  Walk walk = WalkRequest(request, fs, folders);
  if (unlistedFolders != nullptr) {
    *unlistedFolders = std::move(walk.unlisted);
  }
  if (walkedFolders != nullptr) {
    walkedFolders->clear();
    for (const WalkedFolder& folder : walk.folders) {
      walkedFolders->push_back(folder.dir);
    }
  }
  return std::move(walk.pages);
}

CheckReport CheckPages(const CheckRequest& request, const WindowState& settings, FileSystem& fs,
                       FolderLister& folders, const CheckProgress& progress,
                       const ReaderMaker& makeReader) {
  const LookupRun lookups(fs);
  Walk walk = WalkRequest(request, fs, folders);
  const WindowState start = SettingsOnly(settings);
  SharedFileSystem shared(fs);

  const std::size_t total = walk.pages.size();
  std::vector<std::optional<PageCheck>> checks(total);
  // With orphans, what each page names, so that the files no page names can be told.
  std::vector<std::vector<std::string>> named(request.orphans ? total : 0);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::mutex progressMutex;
  std::size_t done = 0;
  const auto work = [&] {
    const std::unique_ptr<FileSystem> reader = makeReader ? makeReader() : nullptr;
    std::optional<LookupRun> readerLookups;
    if (reader) {
      readerLookups.emplace(*reader);
    }
    tReader = reader.get();
    LoadRoom room(LoadRoom::Wants::kFiles);  // a check reports only the files
    for (std::size_t i = next++; i < total && !stop; i = next++) {
      checks[i] =
          CheckOnePage(start, walk.pages[i], shared, room, request.orphans ? &named[i] : nullptr);
      if (progress) {
        const std::lock_guard lock(progressMutex);
        if (!progress(++done, total)) {
          stop = true;
        }
      }
    }
    tReader = nullptr;
  };
  const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(
      std::max(1u, std::thread::hardware_concurrency()), std::max<std::size_t>(total, 1)));
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) {
    threads.emplace_back(work);
  }
  work();
  for (std::thread& thread : threads) {
    thread.join();
  }

  CheckReport report;
  CheckSummary& summary = report.summary;
  summary.cancelled = stop;
  summary.unlistedFolders = std::move(walk.unlisted);
  std::unordered_set<std::string> missingKeys;
  for (auto& check : checks) {
    if (!check) {
      continue;
    }
    ++summary.pages;
    if (!check->error.empty()) {
      ++summary.unreadPages;
    }
    summary.filesNamed += check->files;
    summary.missing += check->missing.size();
    summary.pagesWithMissing += check->missing.empty() ? 0 : 1;
    for (const MissingFile& missing : check->missing) {
      missingKeys.insert(ComparisonKey(missing.path));
    }
    report.pages.push_back(std::move(*check));
  }
  summary.missingFiles = missingKeys.size();
  if (request.orphans && !summary.cancelled) {
    const std::unordered_set<std::string> used = NamedFileIds(named, fs);
    for (const WalkedFolder& folder : walk.folders) {
      for (const std::string& file : folder.others) {
        if (used.count(fs.FileId(file)) == 0) {
          summary.orphans.push_back(file);
        }
      }
    }
  }
  return report;
}

}  // namespace tarvolin
