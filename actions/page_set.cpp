// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/page_set.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "actions/destinations.h"
#include "actions/removal_checks.h"
#include "analysis/entry_texts.h"
#include "analysis/folder_check.h"
#include "analysis/page_loader.h"
#include "platform/code_page.h"
#include "platform/host_path.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {
namespace {

// Loads a set of pages and turns them into one plan for copying, moving or deleting them together;
// the copying, moving or deleting itself is not done here. LoadPageSet comes first, and its result
// goes to PrepareSetAction, which confirms the action, finds the destination, gathers the entries,
// settles the kept places and, unless it is a copy, asks the guards. The plan's entries and
// pageEntries grow in step, and an entry's index ties the lists together. A guard leaves a file
// behind by changing its leftBecause from kHandled, which later guards respect. The constant caps
// the files listed in one question.
constexpr std::size_t kNamedInQuestion = 10;

// The key that every spelling of an existing file shares; for a missing one, its spelling.
std::string KeyOf(const std::string& path, FileSystem& fs) {
  // A missing file has no id, so without the fallback to the spelling all missing files would
  // share one key. The "=" and "?" prefixes keep a spelling from ever matching an id.
  std::string id = fs.FileId(path);
  return id.empty() ? "?" + ComparisonKey(path) : "=" + id;
}

// Only SettleRemovals asks for the verb, and it runs for moves and deletes alone, so everything
// but a delete can be called a move.
std::string ActionVerb(Action action) {
  return action == Action::kDelete ? "удалять"_w : "переносить"_w;
}

// The numbers in which are places in plan.entries, and note receives that entry index, not the
// position in the list.
std::string Listed(const ActionPlan& plan, const std::vector<std::size_t>& which,
                   const std::function<std::string(std::size_t)>& note = {}) {
  std::string list;
  for (std::size_t k = 0; k < which.size() && k < kNamedInQuestion; ++k) {
    list += ShownPath(plan.entries[which[k]].source) + (note ? note(which[k]) : "") + "\n";
  }
  // Thirteen files give ten lines and then a line counting the other 3; exactly ten files give no
  // such line.
  if (which.size() > kNamedInQuestion) {
    list += "… и ещё "_w + std::to_string(which.size() - kNamedInQuestion) + "\n";
  }
  return list;
}

// Asks, or answers by the policy: true to take the files along, false to leave them; nothing for
// Cancel. The files left get the reason.
std::optional<bool> Settle(ActionPlan& plan, const std::vector<std::size_t>& files,
                           EntryReason reason, tarvolin::Settle settle, Questions& questions,
                           const std::string& question, const std::array<std::string, 3>& buttons,
                           int defaultButton, int includeButton) {
  // Stays empty unless the policy or one of the first two buttons decides, so callers can tell
  // Cancel from a decision to leave the files.
  std::optional<bool> include;
  if (settle != tarvolin::Settle::kAsk) {
    include = settle == tarvolin::Settle::kInclude;
  } else {
    const int answer = questions.Choose(question, buttons, defaultButton);
    if (answer == 0 || answer == 1) {
      // The meaning of the buttons differs by question: for linked and shared files button 1 takes
      // them along, for files outside button 0 does.
      include = answer == includeButton;
    }
  }
  if (include && !*include) {
    for (const std::size_t i : files) {
      plan.entries[i].leftBecause = reason;
    }
  }
  return include;
}

// The entries still to be removed among which.
std::vector<std::size_t> StillGoing(const ActionPlan& plan, const std::vector<std::size_t>& which,
                                    const std::unordered_set<std::size_t>& letGo) {
  std::vector<std::size_t> going;
  for (const std::size_t i : which) {
    // An entry in letGo is still to be removed, but the user has already agreed to it, so it is
    // passed over here to avoid a second question.
    if (plan.entries[i].leftBecause == EntryReason::kHandled && letGo.count(i) == 0) {
      going.push_back(i);
    }
  }
  return going;
}

// The files that pages outside the set use: the pages of the folders of the set's pages and of
// their subfolders, apart from the set's own and those going along.
std::vector<SharedEntry> FindShared(const LoadedPageSet& set, const WindowState& settings,
                                    const ActionPlan& plan,
                                    const std::vector<std::size_t>& candidates, FileSystem& fs,
                                    FolderLister& folders) {
  CheckRequest request;
  std::unordered_set<std::string> going;
  for (const WindowState& page : set.pages) {
    // The folders of the pages are the starting points of the search; the ids gathered beside them
    // keep the set's own pages and the files going along from counting as outside users.
    request.targets.push_back(page.PageDir);
    going.insert(fs.FileId(page.pagePath));
  }
  std::vector<std::string> paths;
  for (const std::size_t i : candidates) {
    paths.push_back(plan.entries[i].source);
    going.insert(fs.FileId(plan.entries[i].source));
  }
  // A folder that ends up here goes on to FilesUsedByPages as unread, and then every file not
  // found shared comes back unchecked instead of passing as unused.
  std::vector<std::string> unlisted;
  std::vector<std::string> others;
  for (std::string& page : PagesOfRequest(request, fs, folders, &unlisted)) {
    if (going.count(fs.FileId(page)) == 0) {
      others.push_back(std::move(page));
    }
  }
  std::vector<SharedEntry> shared;
  for (SharedFile& file : FilesUsedByPages(settings, paths, others, unlisted, fs)) {
    // file.index counts within paths, which runs parallel to candidates. With candidates 2 and 5,
    // index 1 means entry 5.
    shared.push_back({candidates[file.index], std::move(file.pages), file.unchecked});
  }
  return shared;
}

// For an unchecked entry the pages are those that could not be read, or folders that could not be
// listed, so they are shown by path and not by file name. Five users give three names and a count
// of 2.
std::string UsersOf(const SharedEntry& entry) {
  std::string users = entry.unchecked ? "не прочитать: "_w : std::string();
  for (std::size_t i = 0; i < entry.pages.size() && i < 3; ++i) {
    users += (i == 0 ? "" : ", ") + std::string(entry.unchecked ? ShownPath(entry.pages[i])
                                                                : FileNamePart(entry.pages[i]));
  }
  if (entry.pages.size() > 3) {
    users += " и ещё "_w + std::to_string(entry.pages.size() - 3);
  }
  return users;
}

// The three guards of a move or a delete, in the order of one page's: linked pages, files
// outside, shared files; false for Cancel.
bool SettleRemovals(const LoadedPageSet& set, const WindowState& settings,
                    PreparedSetAction& prepared, const RemovalPolicy& policy, FileSystem& fs,
                    FolderLister& folders, Questions& questions) {
  ActionPlan& plan = prepared.plan;
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < plan.entries.size(); ++i) {
    // The set's own pages are never questioned, and a file that does not exist needs no guard.
    if (!prepared.pageEntries[i] && plan.entries[i].leftBecause == EntryReason::kHandled &&
        fs.FileExists(plan.entries[i].source)) {
      candidates.push_back(i);
    }
  }
  if (candidates.empty()) {
    return true;
  }
  std::vector<std::string> pagePaths;
  for (const WindowState& page : set.pages) {
    pagePaths.push_back(page.pagePath);
  }
  const std::string setFolder = DirectoryWithBackslash(CommonFolder(pagePaths));
  std::vector<std::string> sources;
  for (const std::size_t i : candidates) {
    sources.push_back(plan.entries[i].source);
  }
  std::vector<std::size_t> outside;
  for (const std::size_t k : FilesOutside(sources, setFolder, fs)) {
    // FilesOutside answers with positions in sources, which are translated back into entry indexes
    // here.
    outside.push_back(candidates[k]);
  }
  std::vector<std::size_t> linked;
  for (const std::size_t i : candidates) {
    // Judged by the file name's extension alone, in any letter case; the file is not opened.
    if (IsPageName(std::string(FileNamePart(plan.entries[i].source)))) {
      linked.push_back(i);
    }
  }
  // A page taken along all the same is not asked about again.
  std::unordered_set<std::size_t> letGo;
  const std::string verb = ActionVerb(plan.action);
  // Linked pages are settled first, so that those left behind drop out of the later questions.
  if (const auto pages = StillGoing(plan, linked, letGo); !pages.empty()) {
    // A linked page that is also outside is marked in this list, because agreeing to it here skips
    // the question about files outside.
    const std::unordered_set<std::size_t> out(outside.begin(), outside.end());
    const auto include =
        Settle(plan, pages, EntryReason::kLinkedPage, policy.linked, questions,
               "Эти файлы — отдельные страницы, на которые ссылаются страницы:\n"_w +
                   Listed(plan, pages,
                          [&](std::size_t i) {
                            return out.count(i) != 0 ? " — вне папки страниц"_w : std::string();
                          }) +
                   "\n«Оставить» — не трогать их, «Всё равно» — "_w + verb + " и их."_w,
               {"Оставить"_w, "Всё равно"_w, "Отмена"_w}, 0, 1);
    if (!include) {
      return false;
    }
    // Only an answer given by the user exempts these pages. When the policy included them nobody
    // was asked, so the later guards still apply to them.
    if (*include && policy.linked == tarvolin::Settle::kAsk) {
      letGo.insert(pages.begin(), pages.end());
    }
  }
  if (const auto files = StillGoing(plan, outside, letGo); !files.empty()) {
    // The test is for Cancel only: a "no" is an optional that holds false and lets the action go
    // on without these files. The default button is "no".
    if (!Settle(plan, files, EntryReason::kOutside, policy.outside, questions,
                "Эти файлы лежат вне папки страниц ("_w + std::to_string(files.size()) + "):\n" +
                    Listed(plan, files) + "\nИх тоже "_w + verb + " ?",
                {"Да"_w, "Нет"_w, "Отмена"_w}, 1, 0)) {
      return false;
    }
  }
  // Decided before FindShared, which would read the other pages for nothing; prepared.shared stays
  // empty in this case.
  if (policy.shared == tarvolin::Settle::kInclude) {
    return true;
  }
  // letGo is deliberately not applied, so pages already agreed to are checked too and appear in
  // prepared.shared, though they are not asked about below.
  const auto going = StillGoing(plan, candidates, {});
  if (going.empty()) {
    return true;
  }
  prepared.shared = FindShared(set, settings, plan, going, fs, folders);
  std::vector<std::size_t> files;
  std::vector<const SharedEntry*> asked;
  for (const SharedEntry& entry : prepared.shared) {
    if (plan.entries[entry.entry].leftBecause == EntryReason::kHandled &&
        letGo.count(entry.entry) == 0) {
      files.push_back(entry.entry);
      // The pointers refer into prepared.shared, which must not change until this function
      // returns.
      asked.push_back(&entry);
    }
  }
  if (files.empty()) {
    return true;
  }
  // The note for the list gets an entry index, so the users are looked up by it. Every index in
  // files has its entry here, which at() relies on.
  std::unordered_map<std::size_t, const SharedEntry*> byEntry;
  for (const SharedEntry* entry : asked) {
    byEntry.emplace(entry->entry, entry);
  }
  const auto include = Settle(
      plan, files, EntryReason::kShared, policy.shared, questions,
      "Эти файлы также используются страницами вне выбранных:\n"_w +
          Listed(plan, files, [&](std::size_t i) { return " — "_w + UsersOf(*byEntry.at(i)); }) +
          "\n«Оставить» — не трогать их, «Всё равно» — "_w + verb + " и их."_w,
      {"Оставить"_w, "Всё равно"_w, "Отмена"_w}, 0, 1);
  // Settle marked all of them as shared; those whose use could not be checked get their own reason
  // and the first unread page or folder. An unchecked entry has at least one, so front() is valid.
  if (include && !*include) {
    for (const SharedEntry* entry : asked) {
      if (entry->unchecked) {
        plan.entries[entry->entry].leftBecause = EntryReason::kUnchecked;
        plan.entries[entry->entry].unread = entry->pages.front();
      }
    }
  }
  return include.has_value();
}

// With folders kept: the pages and the existing files they name relatively keep their places
// below the folder that holds all of them.
void PlanKeptFolders(const LoadedPageSet& set, FileSystem& fs, PreparedSetAction& prepared) {
  ActionPlan& plan = prepared.plan;
  std::vector<std::string> kept;
  std::unordered_set<std::string> keptKeys;
  for (const WindowState& page : set.pages) {
    kept.push_back(page.pagePath);
    // The base folder is no entry, but it takes part in finding the common folder, which may move
    // that folder further up.
    if (!page.baseDir.empty()) {
      kept.push_back(page.baseDir);
    }
    for (const std::string& file : page.fileList) {
      // Without a record of which files were named relatively, a file counts as such when it lies
      // below its page's folder.
      const bool relative = page.relativeFiles ? page.relativeFiles->Holds(ComparisonKey(file))
                                               : LiesBelow(file, page.PageDir);
      // A missing file is passed over, so it cannot widen the common folder.
      if (relative && !fs.FileId(file).empty()) {
        kept.push_back(file);
        keptKeys.insert(KeyOf(file, fs));
      }
    }
  }
  plan.keptCommon = CommonFolder(kept);
  for (std::size_t i = 0; i < plan.entries.size(); ++i) {
    PlannedEntry& entry = plan.entries[i];
    // One page naming the file relatively is enough, under any spelling, since KeyOf compares by
    // file id.
    const bool named = prepared.pageEntries[i] ? !fs.FileId(entry.source).empty()
                                               : keptKeys.count(KeyOf(entry.source, fs)) != 0;
    entry.keepsPlace = named && LiesBelow(entry.source, plan.keptCommon);
  }
}

// Whether dir is the folder of one of the set's pages.
bool IsAPageFolder(const LoadedPageSet& set, const std::string& dir, FileSystem& fs) {
  const std::string id = fs.DirectoryId(dir);
  for (const WindowState& page : set.pages) {
    // Ids see through different spellings of one folder; a folder without an id can only be
    // compared by its name, letter case ignored.
    if (id.empty() ? UpCased(dir) == UpCased(page.PageDir) : id == fs.DirectoryId(page.PageDir)) {
      return true;
    }
  }
  return false;
}

ActionOutcome Prepare(const LoadedPageSet& set, Action action, Scope scope,
                      const WindowState& settings, FileSystem& fs, FolderLister& folders,
                      ActionDesktop desktop, const RemovalPolicy& policy,
                      PreparedSetAction& prepared) {
  if (!ConfirmAction(action, desktop.questions, desktop.feedback)) {
    return ActionOutcome::kRefused;
  }
  const bool anyFiles = std::any_of(set.pages.begin(), set.pages.end(),
                                    [](const WindowState& page) { return !page.fileList.empty(); });
  // One page with files is enough to go on. The check comes before the save dialog, and the call
  // of front() below depends on it.
  if (set.pages.empty() || (IncludesFiles(scope) && !anyFiles)) {
    return ActionOutcome::kEmptyList;
  }
  ActionPlan& plan = prepared.plan;
  plan.action = action;
  plan.lowerCaseNames = settings.lowerCaseNames;
  plan.useTrash = settings.useTrash;
  plan.webPaths = settings.webPaths;
  plan.extensions = settings.extensions;
  const std::string& first = set.pages.front().pagePath;
  if (action != Action::kDelete) {
    const auto chosen = desktop.dialogs.SaveDialog(
        first, IncludesPage(scope) ? SaveTarget::kFile : SaveTarget::kFolder);
    if (!chosen) {
      return ActionOutcome::kNoDestination;
    }
    plan.chosenDir = DirectoryWithBackslash(*chosen);
    // Any page's folder is refused, not just the first one's: placed flat, a page there would be
    // its own destination.
    if (IsAPageFolder(set, plan.chosenDir, fs)) {
      return ActionOutcome::kOwnDirectory;
    }
  } else {
    plan.chosenDir = DirectoryWithBackslash(first);
  }
  // The pages are the set's subjects: named by another page of the set, one goes as a page.
  std::unordered_set<std::string> taken;
  for (const WindowState& page : set.pages) {
    // Done whatever the scope, so with files alone a page of the set that another one names does
    // not slip in as a file.
    taken.insert(KeyOf(page.pagePath, fs));
  }
  if (IncludesFiles(scope)) {
    for (const WindowState& page : set.pages) {
      for (const std::string& file : page.fileList) {
        // The first mention wins: when two pages name the same picture, it becomes one entry at
        // the place where the first page names it.
        if (taken.insert(KeyOf(file, fs)).second) {
          plan.entries.push_back({plan.entries.size(), file});
          prepared.pageEntries.push_back(false);
        }
      }
    }
  }
  if (IncludesPage(scope)) {
    for (const WindowState& page : set.pages) {
      plan.entries.push_back({plan.entries.size(), page.pagePath});
      prepared.pageEntries.push_back(true);
    }
  }
  // Runs once all entries stand, because it marks each of them and reads pageEntries by the same
  // index.
  if (settings.keepFolders) {
    PlanKeptFolders(set, fs, prepared);
  }
  // A copy removes nothing, so it needs no guards.
  if (action != Action::kCopy) {
    WaitCursor wait(desktop.feedback);
    if (!SettleRemovals(set, settings, prepared, policy, fs, folders, desktop.questions)) {
      return ActionOutcome::kRefused;
    }
  }
  return ActionOutcome::kDone;
}

}  // namespace

LoadedPageSet LoadPageSet(const std::vector<std::string>& pages, const WindowState& settings,
                          FileSystem& fs) {
  LoadedPageSet set;
  std::unordered_set<std::string> seen;
  // Each page starts from this cleared state, so no text or results of the settings' window or of
  // an earlier page reach it.
  WindowState start = settings;
  start.pageText.Clear();
  start.ClearResults();
  for (const std::string& path : pages) {
    // Keyed like the entries, so a second spelling of an existing page is skipped before it is
    // read.
    if (!seen.insert(KeyOf(path, fs)).second) {
      continue;
    }
    WindowState state = start;
    const PageLoad load = ReadPage(state, path, fs);
    if (!load.Reached()) {
      // The first failure ends the loading. The pages read before it stay in the set, so the
      // caller has to look at error, not at whether pages is empty.
      set.error = load.error.empty() ? "No such file " + ShownPath(path) : load.error;
      return set;
    }
    // The text is of no use to the action.
    state.pageText.Clear();
    set.pages.push_back(std::move(state));
  }
  return set;
}

PreparedSetAction PrepareSetAction(const LoadedPageSet& set, Action action, Scope scope,
                                   const WindowState& settings, FileSystem& fs,
                                   FolderLister& folders, ActionDesktop desktop,
                                   const RemovalPolicy& policy) {
  PreparedSetAction prepared;
  // Prepare fills the plan as it goes and can stop at several points, so with an outcome other
  // than kDone the plan may be partly filled.
  prepared.outcome = Prepare(set, action, scope, settings, fs, folders, desktop, policy, prepared);
  return prepared;
}

}  // namespace tarvolin
