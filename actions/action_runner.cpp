#include "actions/action_runner.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

// Copies, moves or deletes the files of the entries, marking each handled one with "*". Two
// guards keep the bytes of every source somewhere: a destination that this run wrote from another
// source is not replaced (two entries with one file name), and neither is a destination that is
// itself one of the sources (an entry that already lies in the chosen folder). Without them a
// move would destroy the only copy of a file. A move deletes no source before every copy of the
// run is on the disk: it copies them all, syncs the destination once, then deletes.
class EntryHandler {
 public:
  EntryHandler(const WindowState& state, std::string destDir, std::string chosenDir, FileSystem& fs,
               std::vector<std::string*> entries)
      : action_(state.action),
        lowerCase_(state.lowerCaseNames),
        destDir_(std::move(destDir)),
        chosenDir_(std::move(chosenDir)),
        fs_(fs),
        entries_(std::move(entries)) {
    if (action_ != Action::kDelete) {
      for (const std::string* entry : entries_) {
        sourceIds_.push_back(fs_.FileId(*entry));
        sources_.insert(sourceIds_.back());
      }
      sources_.erase(std::string());
    }
  }

  void HandleAll() {
    std::vector<std::size_t> copied;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const bool done =
          action_ == Action::kDelete ? static_cast<bool>(fs_.DeleteFile(*entries_[i])) : Copies(i);
      if (done && action_ == Action::kMove) {
        copied.push_back(i);
      } else if (done) {
        Mark(i);
      }
    }
    if (copied.empty() || !fs_.MakeDurable(chosenDir_)) {
      return;
    }
    for (const std::size_t i : copied) {
      if (fs_.DeleteFile(*entries_[i])) {
        Mark(i);
      }
    }
  }

 private:
  void Mark(std::size_t i) { entries_[i]->insert(0, 1, '*'); }

  bool Copies(std::size_t i) {
    const std::string& source = *entries_[i];
    std::string destination = destDir_ + std::string(FileNamePart(source));
    if (lowerCase_) {
      LoCaseText(destination);
    }
    // The file goes into the folder as it was chosen: on a host that tells letter case apart, the
    // re-cased directory of destination could name another folder.
    const std::string target = chosenDir_ + std::string(FileNamePart(destination));
    const std::string& sourceId = sourceIds_[i];
    const std::string targetId = fs_.FileId(target);
    if (!targetId.empty() && targetId != sourceId && sources_.count(targetId) != 0) {
      return false;
    }
    const std::string key = UpCased(destination);
    if (const auto written = written_.find(key);
        written != written_.end() && (sourceId.empty() || written->second != sourceId)) {
      return false;
    }
    if (!fs_.CopyFile(source, target)) {
      return false;
    }
    written_[key] = sourceId;
    return true;
  }

  Action action_;
  bool lowerCase_;
  std::string destDir_;
  std::string chosenDir_;
  FileSystem& fs_;
  std::vector<std::string*> entries_;
  std::vector<std::string> sourceIds_;                    // of each entry, empty for no file
  std::unordered_set<std::string> sources_;               // the ids of the entries' files
  std::unordered_map<std::string, std::string> written_;  // destination key -> source id
};

// Whether dir is the directory of the loaded page. Where the file system knows the destination,
// the two directories are compared by identity: a link onto the page's folder is the folder, and
// on a host that tells letter case apart "Site" beside "site" is another one. Only where it does
// not are the spellings compared, letter case ignored. Before any page is loaded there is none.
bool IsPageDirectory(const WindowState& state, const std::string& dir, FileSystem& fs) {
  if (state.PageDir.empty()) {
    return false;
  }
  const std::string id = fs.DirectoryId(dir);
  if (!id.empty()) {
    return id == fs.DirectoryId(state.PageDir);
  }
  return UpCased(dir) == UpCased(state.PageDir);
}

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
    auto chosen = desktop.SaveDialog(state.pagePath);
    if (!chosen) {
      return ActionOutcome::kNoDestination;
    }
    destination = std::move(*chosen);
  }
  const std::string chosenDir = DirectoryWithBackslash(destination);
  const std::string destDir = UpCased(chosenDir);
  if (state.action != Action::kDelete && IsPageDirectory(state, chosenDir, fs)) {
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
  EntryHandler(state, destDir, chosenDir, fs, std::move(entries)).HandleAll();
  wait.Release();

  desktop.Beep(Sound::kDefault);
  desktop.ShowMessage("Готово !"_w);
  return ActionOutcome::kDone;
}

}  // namespace tarvolin
