#include "actions/action_runner.h"

#include <string>
#include <unordered_set>

#include "platform/code_page.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {
namespace {

bool Confirmed(int action, Desktop& desktop) {
  switch (action) {
    case kActionDelete:
      if (!desktop.Confirm("Вы хотите УДАЛЯТЬ ?"_w)) {
        return false;
      }
      desktop.Beep(kBeepDefault);
      return desktop.Confirm("Последний раз спрашиваю. УДАЛЯЕМ ?"_w);
    case kActionMove:
      desktop.Beep(kBeepDefault);
      return desktop.Confirm("Вы хотите ПЕРЕНОСИТЬ ?"_w);
    default:
      return true;
  }
}

// Copies, moves or deletes one file. A destination this run has already written is never
// replaced: two entries with one file name would otherwise leave only the later file, and a move
// would destroy the only copy of the earlier one.
class EntryHandler {
 public:
  EntryHandler(const WindowState& state, std::string destDir, FileSystem& fs)
      : action_(state.RG2), lowerCase_(state.CheckBox1), destDir_(std::move(destDir)), fs_(fs) {}

  // Handles the entry and marks it with "*" when that succeeded.
  void Handle(std::string& entry) {
    if (Succeeds(entry)) {
      entry.insert(0, 1, '*');
    }
  }

 private:
  bool Succeeds(const std::string& source) {
    if (action_ == kActionDelete) {
      return fs_.DeleteFile(source);
    }
    std::string destination = destDir_ + std::string(FileNamePart(source));
    if (lowerCase_) {
      LoCaseText(destination);
    }
    if (!written_.insert(UpCased(destination)).second) {
      return false;
    }
    if (!fs_.CopyFile(source, destination)) {
      written_.erase(UpCased(destination));
      return false;
    }
    return action_ == kActionCopy || fs_.DeleteFile(source);
  }

  int action_;
  bool lowerCase_;
  std::string destDir_;
  FileSystem& fs_;
  std::unordered_set<std::string> written_;
};

}  // namespace

ActionOutcome RunAction(WindowState& state, int scope, FileSystem& fs, Desktop& desktop) {
  state.TN1 = kTabFiles;
  if (!Confirmed(state.RG2, desktop)) {
    return ActionOutcome::kRefused;
  }
  const bool withFiles = scope == kScopeFilesOnly || scope == kScopePageAndFiles;
  const bool withPage = scope == kScopePageAndFiles || scope == kScopePageOnly;
  if (withFiles && state.ListBox2.empty()) {
    return ActionOutcome::kEmptyList;
  }

  std::string destination = state.Edit1;
  if (state.RG2 != kActionDelete) {
    auto chosen = desktop.SaveDialog(state.Edit1);
    if (!chosen) {
      return ActionOutcome::kNoDestination;
    }
    destination = std::move(*chosen);
  }
  std::string destDir = DirectoryWithBackslash(destination);
  UpCaseText(destDir);
  if (state.RG2 != kActionDelete && destDir == UpCased(state.PageDir)) {
    return ActionOutcome::kOwnDirectory;
  }

  WaitCursor wait(desktop);
  EntryHandler handler(state, std::move(destDir), fs);
  if (withFiles) {
    const std::size_t count = state.ListBox2.size();
    for (std::size_t i = 0; i < count; ++i) {
      handler.Handle(state.ListBox2[i]);
    }
  }
  if (withPage) {
    handler.Handle(state.Edit1);
  }
  wait.Release();

  desktop.Beep(kBeepDefault);
  desktop.ShowMessage("Готово !"_w);
  return ActionOutcome::kDone;
}

}  // namespace tarvolin
