#include "actions/action_runner.h"

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "actions/destinations.h"
#include "analysis/web_paths.h"
#include "platform/code_page.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {
namespace {

bool Confirmed(Action action, Desktop& desktop) {
  switch (action) {
    case Action::kDelete:
      if (!desktop.Confirm("Вы хотите УДАЛЯТЬ ?"_w)) {
        return false;
      }
      desktop.Beep(Sound::kDefault);
      return desktop.Confirm("Последний раз спрашиваю. УДАЛЯЕМ ?"_w);
    case Action::kMove:
      desktop.Beep(Sound::kDefault);
      return desktop.Confirm("Вы хотите ПЕРЕНОСИТЬ ?"_w);
    default:
      return true;
  }
}

// With folders kept: the folder below which the page and its relatively named files keep their
// places, and which entries do.
struct KeptFolders {
  std::string common;       // empty when nothing keeps its place
  std::vector<bool> keeps;  // of each entry
};

bool NamedRelatively(const WindowState& state, const std::string& entry,
                     const std::string& pageDir) {
  if (state.relativeFiles) {
    return state.relativeFiles->count(ComparisonKey(entry)) != 0;
  }
  // Lists restored from their files do not tell; the files in the page's folder are taken.
  return LiesBelow(entry, pageDir);
}

std::string Unmarked(const std::string& entry) {
  return !entry.empty() && entry[0] == '*' ? entry.substr(1) : entry;
}

// The page, and every existing file of the file list that the page names relatively, whatever
// the scope and whether handled before: the files-only and page-only actions then place them
// alike.
KeptFolders PlanKeptFolders(const WindowState& state, FileSystem& fs,
                            const std::vector<std::string*>& entries, bool withPage) {
  const std::string page = Unmarked(state.pagePath);
  const std::string pageDir = DirectoryWithBackslash(page);
  std::vector<std::string> kept;
  std::unordered_set<std::string> keptKeys;
  if (!page.empty()) {
    kept.push_back(page);
  }
  for (const std::string& marked : state.fileList) {
    const std::string entry = Unmarked(marked);
    if (NamedRelatively(state, entry, pageDir) && !fs.FileId(entry).empty()) {
      kept.push_back(entry);
      keptKeys.insert(ComparisonKey(entry));
    }
  }
  KeptFolders plan;
  plan.common = CommonFolder(kept);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& entry = *entries[i];
    const bool isPage = withPage && i + 1 == entries.size();
    const bool named =
        isPage ? !fs.FileId(entry).empty() : keptKeys.count(ComparisonKey(entry)) != 0;
    plan.keeps.push_back(named && LiesBelow(entry, plan.common));
  }
  return plan;
}

// Copies, moves or deletes the files of the entries, marking each handled one with "*". Two
// guards keep the bytes of every source somewhere: a destination that this run wrote from another
// source is not replaced (two entries with one file name), and neither is a destination that is
// itself one of the sources (an entry that already lies in the chosen folder). Without them a
// move would destroy the only copy of a file.
class EntryHandler {
 public:
  EntryHandler(const WindowState& state, std::string chosenDir, FileSystem& fs,
               std::vector<std::string*> entries, KeptFolders kept)
      : action_(state.action),
        lowerCase_(state.lowerCaseNames),
        chosenDir_(std::move(chosenDir)),
        fs_(fs),
        entries_(std::move(entries)),
        kept_(std::move(kept)) {
    kept_.keeps.resize(entries_.size(), false);
    if (action_ != Action::kDelete) {
      for (const std::string* entry : entries_) {
        sourceIds_.push_back(fs_.FileId(*entry));
        liveSources_.insert(sourceIds_.back());
      }
      liveSources_.erase(std::string());
    }
  }

  void HandleAll() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (Succeeds(i)) {
        entries_[i]->insert(0, 1, '*');
      }
    }
    RemoveEmptiedFolders();
  }

 private:
  bool Succeeds(std::size_t i) {
    const std::string& source = *entries_[i];
    if (action_ == Action::kDelete) {
      return Deleted(source);
    }
    // The file goes into the folder as it was chosen: on a host that tells letter case apart, the
    // re-cased folder could name another one.
    const Placement placement = kept_.keeps[i] ? KeptPlacement(chosenDir_, kept_.common, source)
                                               : FlatPlacement(chosenDir_, source, lowerCase_);
    const std::string& target = placement.target;
    const std::string& sourceId = sourceIds_[i];
    const std::string targetId = fs_.FileId(target);
    if (!targetId.empty() && targetId != sourceId && liveSources_.count(targetId) != 0) {
      return false;
    }
    if (const auto written = written_.find(placement.key);
        written != written_.end() && (sourceId.empty() || written->second != sourceId)) {
      return false;
    }
    std::vector<std::string> created;
    if (!MadeFoldersFor(target, created) || !fs_.CopyFile(source, target)) {
      RemoveFolders(created);
      return false;
    }
    written_[placement.key] = sourceId;
    if (action_ == Action::kCopy) {
      return true;
    }
    if (!Deleted(source)) {
      return false;
    }
    liveSources_.erase(sourceId);
    return true;
  }

  bool Deleted(const std::string& source) {
    if (!fs_.DeleteFile(source)) {
      return false;
    }
    if (!kept_.common.empty()) {
      emptiedFolders_.push_back(DirectoryWithBackslash(ResolveDotSegments(source)));
    }
    return true;
  }

  // The folders a kept place needs below the chosen one, created outermost first; created
  // receives those made here.
  bool MadeFoldersFor(const std::string& target, std::vector<std::string>& created) {
    for (const std::string& folder : FoldersOnTheWay(chosenDir_, target)) {
      if (fs_.DirectoryExists(folder)) {
        continue;
      }
      if (!fs_.CreateDirectory(folder)) {
        return false;
      }
      created.push_back(folder);
    }
    return true;
  }

  // A failed copy leaves no folder behind that it made: innermost first, each only when empty.
  void RemoveFolders(const std::vector<std::string>& created) {
    for (auto folder = created.rbegin(); folder != created.rend(); ++folder) {
      (void)fs_.RemoveEmptyDirectory(*folder);
    }
  }

  // The folders below the common one that held a deleted source, and then their parents, go
  // when they are left empty; the common folder itself and everything above it stay.
  void RemoveEmptiedFolders() {
    // Deepest first, each folder once whatever its spelling.
    std::map<std::pair<std::size_t, std::string>, std::string, std::greater<>> pending;
    const auto add = [&](const std::string& folder) {
      if (LiesBelow(folder, UpCased(kept_.common))) {
        pending.emplace(std::pair{folder.size(), UpCased(folder)}, folder);
      }
    };
    for (const std::string& folder : emptiedFolders_) {
      add(folder);
    }
    std::unordered_set<std::string> tried;
    while (!pending.empty()) {
      const auto deepest = pending.begin();
      const std::string folder = deepest->second;
      tried.insert(deepest->first.second);
      pending.erase(deepest);
      const std::string withoutBackslash = folder.substr(0, folder.size() - 1);
      if (fs_.RemoveEmptyDirectory(withoutBackslash)) {
        const std::string parent = DirectoryWithBackslash(withoutBackslash);
        if (tried.count(UpCased(parent)) == 0) {
          add(parent);
        }
      }
    }
  }

  Action action_;
  bool lowerCase_;
  std::string chosenDir_;
  FileSystem& fs_;
  std::vector<std::string*> entries_;
  KeptFolders kept_;
  std::vector<std::string> sourceIds_;                    // of each entry, empty for no file
  std::unordered_set<std::string> liveSources_;           // the sources that still exist
  std::unordered_map<std::string, std::string> written_;  // destination key -> source id
  std::vector<std::string> emptiedFolders_;               // of the deleted sources, kept folders
};

}  // namespace

ActionOutcome RunAction(WindowState& state, Scope scope, FileSystem& fs, Desktop& desktop) {
  if (!Confirmed(state.action, desktop)) {
    return ActionOutcome::kRefused;
  }
  const bool withFiles = IncludesFiles(scope);
  const bool withPage = IncludesPage(scope);
  if (withFiles && state.fileList.empty()) {
    return ActionOutcome::kEmptyList;
  }

  std::string destination = state.pagePath;
  if (state.action != Action::kDelete) {
    // Only the files go there when the page stays: no question about the page's name is due.
    auto chosen =
        desktop.SaveDialog(state.pagePath, withPage ? SaveTarget::kFile : SaveTarget::kFolder);
    if (!chosen) {
      return ActionOutcome::kNoDestination;
    }
    destination = std::move(*chosen);
  }
  const std::string chosenDir = DirectoryWithBackslash(destination);
  const std::string destDir = UpCased(chosenDir);
  if (state.action != Action::kDelete && destDir == UpCased(state.PageDir)) {
    return ActionOutcome::kOwnDirectory;
  }

  WaitCursor wait(desktop);
  std::vector<std::string*> entries;
  if (withFiles) {
    for (std::string& entry : state.fileList) {
      entries.push_back(&entry);
    }
  }
  if (withPage) {
    entries.push_back(&state.pagePath);
  }
  KeptFolders kept;
  if (state.keepFolders) {
    kept = PlanKeptFolders(state, fs, entries, withPage);
  }
  EntryHandler(state, chosenDir, fs, std::move(entries), std::move(kept)).HandleAll();
  wait.Release();

  desktop.Beep(Sound::kDefault);
  desktop.ShowMessage("Готово !"_w);
  return ActionOutcome::kDone;
}

}  // namespace tarvolin
