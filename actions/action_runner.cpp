// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/action_runner.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "actions/copy_rewrite.h"
#include "actions/destinations.h"
#include "actions/removal_checks.h"
#include "analysis/entry_texts.h"
#include "analysis/page_loader.h"
#include "analysis/reference_spans.h"
#include "analysis/style_sheets.h"
#include "analysis/web_paths.h"
#include "platform/code_page.h"
#include "platform/copy_batch.h"
#include "platform/host_path.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {
namespace {

// How many files, and how many pages of each, a question names.
constexpr std::size_t kNamedInQuestion = 10;
constexpr std::size_t kPagesNamedInQuestion = 3;

bool Confirmed(Action action, Questions& questions, Feedback& feedback) {
  switch (action) {
    case Action::kDelete:
      if (!questions.Confirm("Вы хотите УДАЛЯТЬ ?"_w)) {
        return false;
      }
      feedback.Beep(Sound::kDefault);
      return questions.Confirm("Последний раз спрашиваю. УДАЛЯЕМ ?"_w);
    case Action::kMove:
      feedback.Beep(Sound::kDefault);
      return questions.Confirm("Вы хотите ПЕРЕНОСИТЬ ?"_w);
    default:
      return true;
  }
}

std::string UnmarkedPage(const WindowState& state) {
  return std::string(Unmarked(state.pagePath));
}

// The folder the page lies in; before any page is loaded PageDir is empty, and the page path
// restored from the settings still names it.
std::string PageFolder(const WindowState& state) {
  const std::string page = UnmarkedPage(state);
  return page.empty() ? state.PageDir : DirectoryWithBackslash(page);
}

std::vector<PlannedEntry> EntriesInScope(const WindowState& state, Scope scope) {
  std::vector<PlannedEntry> entries;
  if (IncludesFiles(scope)) {
    for (std::size_t i = 0; i < state.fileList.size(); ++i) {
      entries.push_back({i, state.fileList[i]});
    }
  }
  if (IncludesPage(scope)) {
    entries.push_back({kPageEntry, state.pagePath});
  }
  // An entry that carries the mark names no file: nothing is asked of the file system for it.
  for (PlannedEntry& entry : entries) {
    if (IsMarked(entry.source)) {
      entry.leftBecause = EntryReason::kAlreadyHandled;
    }
  }
  return entries;
}

// With folders kept, the entries that keep their places below the common folder: the page, and
// every existing file of the file list that the page names relatively, whatever the scope and
// whether handled before, so that the files-only and page-only actions place them alike.
bool NamedRelatively(const WindowState& state, const std::string& entry,
                     const std::string& pageDir) {
  if (state.relativeFiles) {
    return state.relativeFiles->Holds(ComparisonKey(entry));
  }
  // Lists restored from their files do not tell; the files in the page's folder are taken.
  return LiesBelow(entry, pageDir);
}

void PlanKeptFolders(const WindowState& state, FileSystem& fs, ActionPlan& plan) {
  const std::string page = UnmarkedPage(state);
  const std::string pageDir = DirectoryWithBackslash(page);
  std::vector<std::string> kept;
  std::unordered_set<std::string> keptKeys;
  if (!page.empty()) {
    kept.push_back(page);
  }
  // The page's relative names are completed with its base: the copy's base must name the folder
  // that holds the copies, so that folder is kept too.
  if (!state.baseDir.empty()) {
    kept.push_back(state.baseDir);
  }
  for (const std::string& marked : state.fileList) {
    const std::string entry(Unmarked(marked));
    if (NamedRelatively(state, entry, pageDir) && !fs.FileId(entry).empty()) {
      kept.push_back(entry);
      keptKeys.insert(ComparisonKey(entry));
    }
  }
  plan.keptCommon = CommonFolder(kept);
  for (PlannedEntry& entry : plan.entries) {
    const bool named = entry.index == kPageEntry ? !fs.FileId(entry.source).empty()
                                                 : keptKeys.count(ComparisonKey(entry.source)) != 0;
    entry.keepsPlace = named && LiesBelow(entry.source, plan.keptCommon);
  }
}

// The files of the list a move or a delete would remove, by their place among the entries; the
// page itself is the action's subject, not a file it takes along.
std::vector<std::size_t> RemovableFiles(const std::vector<PlannedEntry>& entries, FileSystem& fs) {
  std::vector<std::size_t> files;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].index != kPageEntry && entries[i].leftBecause == EntryReason::kHandled &&
        fs.FileExists(entries[i].source)) {
      files.push_back(i);
    }
  }
  return files;
}

std::string NamedList(const std::vector<std::string>& lines, std::size_t total) {
  std::string list;
  for (const std::string& line : lines) {
    list += line + "\n";
  }
  if (total > lines.size()) {
    list += "… и ещё "_w + std::to_string(total - lines.size()) + "\n";
  }
  return list;
}

std::string ActionVerb(Action action) {
  return action == Action::kDelete ? "удалять"_w : "переносить"_w;
}

std::string OutsideQuestion(const ActionPlan& plan, const std::vector<std::size_t>& outside) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < outside.size() && i < kNamedInQuestion; ++i) {
    lines.push_back(ShownPath(plan.entries[outside[i]].source));
  }
  return "Эти файлы лежат вне папки страницы ("_w + std::to_string(outside.size()) + "):\n" +
         NamedList(lines, outside.size()) + "\n" + "Их тоже "_w + ActionVerb(plan.action) + " ?";
}

std::string UsersText(const std::vector<std::string>& pages) {
  std::string users;
  for (std::size_t i = 0; i < pages.size() && i < kPagesNamedInQuestion; ++i) {
    users += (i == 0 ? "" : ", ") + std::string(FileNamePart(pages[i]));
  }
  if (pages.size() > kPagesNamedInQuestion) {
    users += " и ещё "_w + std::to_string(pages.size() - kPagesNamedInQuestion);
  }
  return users;
}

// "не прочитать: /r/s/other.htm и ещё 2": what the check of other pages could not read.
std::string UnreadText(const std::vector<std::string>& unread) {
  std::string text = "не прочитать: "_w + ShownPath(unread.front());
  if (unread.size() > 1) {
    text += " и ещё "_w + std::to_string(unread.size() - 1);
  }
  return text;
}

std::string SharedQuestion(const ActionPlan& plan, const std::vector<SharedEntry>& shared) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < shared.size() && i < kNamedInQuestion; ++i) {
    lines.push_back(
        ShownPath(plan.entries[shared[i].entry].source) + " — "_w +
        (shared[i].unchecked ? UnreadText(shared[i].pages) : UsersText(shared[i].pages)));
  }
  const bool unchecked = std::any_of(shared.begin(), shared.end(),
                                     [](const SharedEntry& entry) { return entry.unchecked; });
  const std::string heading = unchecked
                                  ? "Эти файлы, возможно, используются другими страницами:\n"_w
                                  : "Эти файлы также используются страницами:\n"_w;
  return heading + NamedList(lines, shared.size()) + "\n" +
         "«Оставить» — не трогать их, «Всё равно» — "_w + ActionVerb(plan.action) + " и их."_w;
}

std::string LinkedQuestion(const ActionPlan& plan, const std::vector<std::size_t>& linked,
                           const std::unordered_set<std::size_t>& outside) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < linked.size() && i < kNamedInQuestion; ++i) {
    lines.push_back(ShownPath(plan.entries[linked[i]].source) +
                    (outside.count(linked[i]) != 0 ? " — вне папки страницы"_w : std::string()));
  }
  return "Эти файлы — отдельные страницы, на которые ссылается страница:\n"_w +
         NamedList(lines, linked.size()) + "\n" + "«Оставить» — не трогать их, «Всё равно» — "_w +
         ActionVerb(plan.action) + " и их."_w;
}

// Asks, or answers by the policy: true to include the files, false to leave them; nothing for
// Cancel.
std::optional<bool> Include(Settle settle, Questions& questions, const std::string& question,
                            const std::array<std::string, 3>& buttons, int defaultButton,
                            int includeButton) {
  if (settle != Settle::kAsk) {
    return settle == Settle::kInclude;
  }
  const int answer = questions.Choose(question, buttons, defaultButton);
  if (answer != 0 && answer != 1) {  // the third button cancels
    return std::nullopt;
  }
  return answer == includeButton;
}

void Leave(ActionPlan& plan, const std::vector<std::size_t>& which, EntryReason reason) {
  for (const std::size_t i : which) {
    plan.entries[i].leftBecause = reason;
  }
}

std::vector<std::string> SourcesOf(const ActionPlan& plan, const std::vector<std::size_t>& which) {
  std::vector<std::string> paths;
  for (const std::size_t i : which) {
    paths.push_back(plan.entries[i].source);
  }
  return paths;
}

std::vector<std::size_t> FindOutside(const WindowState& state, const ActionPlan& plan,
                                     const std::vector<std::size_t>& candidates, FileSystem& fs) {
  std::vector<std::size_t> outside;
  for (const std::size_t k : FilesOutside(SourcesOf(plan, candidates), PageFolder(state), fs)) {
    outside.push_back(candidates[k]);
  }
  return outside;
}

// The linked pages that the person let go: the later questions pass them by.
using Named = std::unordered_set<std::size_t>;

// Whether a guard settles the entry: while it is still to be removed, and when the guard asks,
// unless the question about linked pages named it.
bool Settles(const ActionPlan& plan, std::size_t i, Settle settle, const Named& named) {
  return plan.entries[i].leftBecause == EntryReason::kHandled &&
         (settle != Settle::kAsk || named.count(i) == 0);
}

// Of the files a guard concerns, those it settles.
std::vector<std::size_t> Subjects(const ActionPlan& plan, const std::vector<std::size_t>& concerned,
                                  Settle settle, const Named& named) {
  std::vector<std::size_t> subjects;
  for (const std::size_t i : concerned) {
    if (Settles(plan, i, settle, named)) {
      subjects.push_back(i);
    }
  }
  return subjects;
}

// Asks about the files or answers by the policy, and leaves them for the reason unless they are
// included: true to include them, false to leave them; nothing for Cancel.
std::optional<bool> Settled(ActionPlan& plan, const std::vector<std::size_t>& files,
                            EntryReason reason, Settle settle, Questions& questions,
                            const std::string& question, const std::array<std::string, 3>& buttons,
                            int defaultButton, int includeButton) {
  const auto include = Include(settle, questions, question, buttons, defaultButton, includeButton);
  if (include && !*include) {
    Leave(plan, files, reason);
  }
  return include;
}

// The pages of their own among the candidates: a page's name, and another file than the page
// itself (pages often link to themselves, from their menus).
std::vector<std::size_t> FindLinkedPages(const WindowState& state, const ActionPlan& plan,
                                         const std::vector<std::size_t>& candidates,
                                         FileSystem& fs) {
  std::vector<std::size_t> linked;
  std::optional<std::string> pageId;
  for (const std::size_t i : candidates) {
    const std::string& source = plan.entries[i].source;
    if (!IsPageName(std::string(FileNamePart(source)))) {
      continue;
    }
    if (!pageId) {
      pageId = fs.FileId(UnmarkedPage(state));
    }
    if (pageId->empty() || fs.FileId(source) != *pageId) {
      linked.push_back(i);
    }
  }
  return linked;
}

// The linked pages: kept or included; false for Cancel. The question says which of them lie
// outside the page's folder, for it is the only one that names them.
bool SettleLinked(ActionPlan& plan, const std::vector<std::size_t>& linked,
                  const std::vector<std::size_t>& outside, Settle settle, Questions& questions,
                  Named& named) {
  const std::vector<std::size_t> pages = Subjects(plan, linked, settle, named);
  if (pages.empty()) {
    return true;
  }
  const auto include = Settled(
      plan, pages, EntryReason::kLinkedPage, settle, questions,
      LinkedQuestion(plan, pages, std::unordered_set<std::size_t>(outside.begin(), outside.end())),
      {"Оставить"_w, "Всё равно"_w, "Отмена"_w}, 0, 1);
  if (include && *include && settle == Settle::kAsk) {
    named.insert(pages.begin(), pages.end());
  }
  return include.has_value();
}

// The files outside the page's folder: left or included; false for Cancel.
bool SettleOutside(ActionPlan& plan, const std::vector<std::size_t>& outside, Settle settle,
                   Questions& questions, const Named& named) {
  const std::vector<std::size_t> files = Subjects(plan, outside, settle, named);
  if (files.empty()) {
    return true;
  }
  return Settled(plan, files, EntryReason::kOutside, settle, questions,
                 OutsideQuestion(plan, files), {"Да"_w, "Нет"_w, "Отмена"_w}, 1, 0)
      .has_value();
}

std::vector<SharedEntry> FindShared(const WindowState& state, const ActionPlan& plan,
                                    const std::vector<std::size_t>& candidates, FileSystem& fs) {
  std::vector<SharedEntry> shared;
  for (auto& found : FilesSharedWithOtherPages(state, SourcesOf(plan, candidates),
                                               UnmarkedPage(state), PageFolder(state), fs)) {
    shared.push_back({candidates[found.index], std::move(found.pages), found.unchecked});
  }
  return shared;
}

// The files other pages use: kept or included; false for Cancel.
bool SettleShared(ActionPlan& plan, const std::vector<SharedEntry>& shared, Settle settle,
                  Questions& questions, const Named& named) {
  std::vector<std::size_t> files;
  std::vector<SharedEntry> settled;
  for (const SharedEntry& entry : shared) {
    if (Settles(plan, entry.entry, settle, named)) {
      files.push_back(entry.entry);
      settled.push_back(entry);
    }
  }
  if (files.empty()) {
    return true;
  }
  const auto include =
      Settled(plan, files, EntryReason::kShared, settle, questions, SharedQuestion(plan, settled),
              {"Оставить"_w, "Всё равно"_w, "Отмена"_w}, 0, 1);
  if (include && !*include) {
    for (const SharedEntry& entry : settled) {
      if (entry.unchecked) {
        plan.entries[entry.entry].leftBecause = EntryReason::kUnchecked;
        plan.entries[entry.entry].unread = entry.pages.front();
      }
    }
  }
  return include.has_value();
}

// Before a move or a delete, under the wait cursor (a box shows the arrow while it is up), three
// guards settle which listed files go along, each on the files still to be removed:
// - the linked pages first. A page that is linked to is no file of this page at all, so the
//   questions about the page's files (where they lie, who else uses them) are not its questions;
//   and the pages kept here stay, so the shared check reads them with the other pages of the
//   folder and keeps the files they use (asked after it, it would count them as going along);
// - then the files outside the page's folder;
// - last the files other pages of the folder use, which reads those pages.
// Each question names only the files still to be removed, and a page taken along "all the same"
// is not named again: not for lying outside (its line in the question about pages says so) nor
// for being named by other pages (that they link to it is what that question was about). A fixed
// answer holds for every file it concerns: a run without a person takes a file along only when
// each guard that concerns it lets it go. False when a question was answered with Cancel.
bool SettleRemovals(const WindowState& state, PreparedAction& prepared, const RemovalPolicy& policy,
                    FileSystem& fs, Questions& questions, Feedback& feedback) {
  ActionPlan& plan = prepared.plan;
  WaitCursor wait(feedback);
  std::vector<std::size_t> candidates = RemovableFiles(plan.entries, fs);
  if (candidates.empty()) {
    return true;
  }
  const std::vector<std::size_t> outside = FindOutside(state, plan, candidates, fs);
  Named named;
  if (!SettleLinked(plan, FindLinkedPages(state, plan, candidates, fs), outside, policy.linked,
                    questions, named) ||
      !SettleOutside(plan, outside, policy.outside, questions, named)) {
    return false;
  }
  if (policy.shared == Settle::kInclude) {
    return true;
  }
  std::erase_if(candidates, [&](std::size_t i) {
    return plan.entries[i].leftBecause != EntryReason::kHandled;
  });
  if (!candidates.empty()) {
    prepared.shared = FindShared(state, plan, candidates, fs);
  }
  return SettleShared(plan, prepared.shared, policy.shared, questions, named);
}

// Copies, moves or deletes the files of the entries. Two guards keep the bytes of every source
// somewhere: a destination that this run wrote from another source is not replaced (two entries
// with one file name), and neither is a destination that is itself one of the sources (an entry
// that already lies in the chosen folder). Without them a move would destroy the only copy of a
// file. A move deletes no source before every copy of the run is on the disk: it copies them all,
// syncs the destination once, then deletes (RemoveMoved). With folders kept, the folders a copy
// needs are made, and Finish removes those below the common folder that the run emptied.
class EntryHandler {
 public:
  EntryHandler(const ActionPlan& plan, FileSystem& fs) : plan_(plan), fs_(fs) {
    stamps_.resize(plan_.entries.size());
  }

  // A copy or move learns which file each entry is and hands its files to one batch of the file
  // system, which may write several at once; a delete needs neither.
  void Begin() {
    if (plan_.action == Action::kDelete) {
      return;
    }
    for (const PlannedEntry& entry : plan_.entries) {
      sourceIds_.push_back(entry.leftBecause == EntryReason::kAlreadyHandled
                               ? std::string()
                               : fs_.FileId(entry.source));
      sources_.insert(sourceIds_.back());
      if (!sourceIds_.back().empty()) {
        idsAhead_.try_emplace(entry.source, sourceIds_.back());
      }
    }
    sources_.erase(std::string());
    batch_ = fs_.BeginCopies();
  }

  // Deletes the entry's file, or starts its copy; outcomes receive what the copies that ended
  // meanwhile came to. A move's copy waits for RemoveMoved to delete its source.
  void Handle(std::size_t i, std::vector<EntryOutcome>& outcomes) {
    const std::string& source = plan_.entries[i].source;
    if (plan_.action == Action::kDelete) {
      Remove(source, plan_.useTrash ? FileStep::kTrash : FileStep::kDelete, outcomes[i]);
    } else {
      StartCopy(i, outcomes);
      LookAheadAtPageNames(kLookAheadPerCopy);
    }
  }

  // The copies handed to the batch that it had not begun end as cancelled; the indices of their
  // entries.
  std::vector<std::size_t> CancelCopies(std::vector<EntryOutcome>& outcomes) {
    std::vector<std::size_t> dropped;
    if (!batch_) {
      return dropped;
    }
    batch_->Cancel();
    std::vector<CopyBatch::Done> ended = batch_->TakeDone();
    for (const CopyBatch::Done& done : ended) {
      if (done.cancelled) {
        dropped.push_back(done.tag);
      }
    }
    Ended(std::move(ended), outcomes);
    return dropped;
  }

  // Waits for every copy started: each is in place, or failed and left nothing behind.
  void EndCopies(std::vector<EntryOutcome>& outcomes) {
    if (batch_) {
      // While the last copies are being written, the page's names are looked up.
      while (!pending_.empty() && LookAheadAtPageNames(kLookAheadWhileEnding)) {
        Ended(batch_->TakeDone(), outcomes);
      }
      Ended(batch_->Finish(), outcomes);
      batch_.reset();
    }
    std::sort(copied_.begin(), copied_.end());  // the sources go in the list's order
  }

  // The sources of a move's copies go once the copies are on the disk; when that cannot be made
  // sure of, every source stays.
  void RemoveMoved(std::vector<EntryOutcome>& outcomes) {
    if (copied_.empty()) {
      return;
    }
    const FsStatus durable = fs_.MakeDurable(plan_.chosenDir);
    for (const std::size_t i : copied_) {
      const std::string& source = plan_.entries[i].source;
      if (!durable) {
        Fail(outcomes[i], FileStep::kDelete, durable);
      } else if (fs_.FileStamp(source) != stamps_[i]) {
        outcomes[i].reason = EntryReason::kChanged;  // written or replaced since it was copied
      } else {
        Remove(source, FileStep::kDelete, outcomes[i]);
      }
    }
  }

  // The names of the page, found on a thread of their own while the files are copied, for
  // RewriteCopies: the page is read here first, and nothing else asks the file system there.
  void FindPageNamesBeside() {
    if (plan_.action == Action::kDelete) {
      return;
    }
    for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
      const PlannedEntry& entry = plan_.entries[i];
      if (entry.index != kPageEntry || entry.leftBecause != EntryReason::kHandled ||
          !fs_.ReadWholeFileBytes(entry.source, pageNames_.contents, kMaxPageBytes)) {
        continue;
      }
      try {
        pageNames_.spans =
            std::async(std::launch::async, [this, dir = DirectoryWithBackslash(entry.source)] {
              return FindPageReferences(pageNames_.contents, dir, plan_.extensions, plan_.webPaths);
            }).share();
        pageNames_.entry = i;
      } catch (const std::system_error&) {
        // No thread to be had: RewriteCopies finds them itself.
      }
    }
  }

  // Once every copy is written, before a move deletes a source: the copied page, and with the
  // rewriting every copied style sheet, are read from their sources for the names they hold.
  // Without the rewriting the page's copy stays as copied, and the result learns how many copied
  // files it will not find; with it, a copy whose names change is written anew as a whole, and
  // one that cannot be is a failed copy (see Unwrite).
  void RewriteCopies(ActionResult& result) {
    if (plan_.action == Action::kDelete) {
      return;
    }
    std::unordered_map<std::string, std::string> copies;  // source id -> the copy
    for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
      const EntryOutcome& outcome = result.entries[i];
      if (outcome.Handled() && outcome.destination && !sourceIds_[i].empty()) {
        copies.emplace(sourceIds_[i], *outcome.destination);
      }
    }
    if (copies.empty()) {
      return;
    }
    const auto targetWithId = [&](const std::string& path, const std::string& id) {
      if (id.empty()) {
        return ReferenceTarget();
      }
      const auto copy = copies.find(id);
      return copy != copies.end() ? ReferenceTarget{ReferenceTarget::Kind::kCopied, copy->second}
                                  : ReferenceTarget{ReferenceTarget::Kind::kInPlace, path};
    };
    // A name looked up before the copies ended that named a source's file names it still: the
    // run writes nowhere a source lies (a source in the way stays, and a name is written where
    // it resolves, never beside a file it matches). Any other name is looked up now.
    std::unordered_map<std::string, ReferenceTarget> known;
    for (const auto& [path, id] : idsAhead_) {
      if (sources_.count(id) != 0) {
        known.try_emplace(path, targetWithId(path, id));
      }
    }
    const TargetOf targetOf = [&](const std::string& path) {
      if (const auto found = known.find(path); found != known.end()) {
        return found->second;
      }
      return known.emplace(path, targetWithId(path, fs_.FileId(path))).first->second;
    };
    for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
      EntryOutcome& outcome = result.entries[i];
      const std::string& source = plan_.entries[i].source;
      const bool page = plan_.entries[i].index == kPageEntry;
      if (!outcome.Handled() || !outcome.destination ||
          !(page || (plan_.rewriteCopies && IsStyleSheetName(source)))) {
        continue;
      }
      ByteBuffer contents;
      ReferenceSpans ownSpans;
      const ReferenceSpans* found = &ownSpans;
      if (pageNames_.entry == i) {
        found = &pageNames_.spans.get();
        contents = std::move(pageNames_.contents);
      } else {
        if (const FsStatus read = fs_.ReadWholeFileBytes(source, contents, kMaxPageBytes); !read) {
          if (plan_.rewriteCopies) {
            Unwrite(i, outcome, read);
          }
          continue;
        }
        const std::string dir = DirectoryWithBackslash(source);
        ownSpans = page ? FindPageReferences(contents, dir, plan_.extensions, plan_.webPaths)
                        : FindSheetReferences(contents.View(), dir, plan_.extensions);
      }
      const ReferenceSpans& spans = *found;
      if (!plan_.rewriteCopies) {
        result.copiesMissed = CountMissedCopies(spans, *outcome.destination, targetOf);
        continue;
      }
      const RewrittenCopy copy =
          RewriteCopy(contents.View(), spans, *outcome.destination, plan_.chosenDir, targetOf);
      if (page) {
        result.copiesMissed = copy.copiesMissed;
      }
      if (copy.rewritten == 0) {
        continue;
      }
      if (const FsStatus written = fs_.WriteWholeFile(*outcome.destination, copy.contents);
          !written) {
        Unwrite(i, outcome, written);
        continue;
      }
      outcome.rewritten = copy.rewritten;
      result.referencesRewritten += copy.rewritten;
    }
  }

  void Finish() { RemoveEmptiedFolders(); }

 private:
  // The page's names are looked up while the copies are written, once they are found: the work
  // of a look-up, in steps of a name passed by, at most budget steps. True while names are left.
  bool LookAheadAtPageNames(std::size_t budget) {
    if (!pageNames_.entry || !pageNames_.spans.valid() ||
        pageNames_.spans.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      return false;
    }
    const std::vector<ReferenceSpan>* spans = nullptr;
    try {
      spans = &pageNames_.spans.get().spans;
    } catch (...) {
      return false;  // RewriteCopies meets it again
    }
    constexpr std::size_t kStepsOfALookUp = 8;
    std::size_t& next = pageNames_.lookedAhead;
    for (; next < spans->size() && budget > 0; ++next) {
      const std::string& path = (*spans)[next].path;
      // A name is mostly written twice in a row (a link and its picture).
      const bool known =
          (next > 0 && path == (*spans)[next - 1].path) || idsAhead_.count(path) != 0;
      budget -= std::min(budget, known ? 1 : kStepsOfALookUp);
      if (!known) {
        idsAhead_.emplace(path, fs_.FileId(path));
      }
    }
    return next < spans->size();
  }

  static void Fail(EntryOutcome& outcome, FileStep step, const FsStatus& status) {
    outcome.reason = EntryReason::kFailed;
    outcome.failedStep = step;
    outcome.status = status;
  }

  // A copy that could not be rewritten goes, unless it replaced a file that was there before: then
  // it stays as copied, whole. Either way its source stays.
  void Unwrite(std::size_t i, EntryOutcome& outcome, const FsStatus& status) {
    if (replaced_.count(i) == 0) {
      (void)fs_.DeleteFile(*outcome.destination);
      written_.erase(UpCased(*outcome.destination));
      outcome.destination.reset();
    }
    Fail(outcome, FileStep::kCopy, status);
    std::erase(copied_, i);
  }

  bool Remove(const std::string& source, FileStep step, EntryOutcome& outcome) {
    const FsStatus removed =
        step == FileStep::kTrash ? fs_.TrashFile(source) : fs_.DeleteFile(source);
    if (!removed) {
      Fail(outcome, step, removed);
      return false;
    }
    if (!plan_.keptCommon.empty()) {
      emptiedFolders_.push_back(DirectoryWithBackslash(ResolveDotSegments(source)));
    }
    return true;
  }

  void StartCopy(std::size_t i, std::vector<EntryOutcome>& outcomes) {
    const PlannedEntry& entry = plan_.entries[i];
    EntryOutcome& outcome = outcomes[i];
    // The file goes into the folder as it was chosen: on a host that tells letter case apart, the
    // re-cased folder could name another one.
    Placement placement = entry.keepsPlace
                              ? KeptPlacement(plan_.chosenDir, plan_.keptCommon, entry.source)
                              : FlatPlacement(plan_.chosenDir, entry.source, plan_.lowerCaseNames);
    const std::string& sourceId = sourceIds_[i];
    const auto takenByAnother = [&] {
      const auto written = written_.find(placement.key);
      return written != written_.end() && (sourceId.empty() || written->second != sourceId);
    };
    if (takenByAnother() && pendingKeys_.count(placement.key) != 0) {
      Ended(batch_->Settle(), outcomes);  // the name is free again if that copy failed
    }
    if (takenByAnother()) {
      outcome.reason = EntryReason::kNameTaken;
      return;
    }
    if (plan_.action == Action::kMove) {
      // Taken before the copy reads the file: a change from here on leaves the source.
      stamps_[i] = fs_.FileStamp(entry.source);
    }
    // A copy that may be rewritten remembers whether it replaces a file.
    if (plan_.rewriteCopies && (entry.index == kPageEntry || IsStyleSheetName(entry.source)) &&
        !fs_.FileId(placement.target).empty()) {
      replaced_.insert(i);
    }
    PendingCopy& pending = pending_[i];
    if (const FsStatus made = MadeFoldersFor(placement.target, pending.created); !made) {
      RemoveFolders(pending.created);
      pending_.erase(i);
      Fail(outcome, FileStep::kCopy, made);
      return;
    }
    written_[placement.key] = sourceId;
    pendingKeys_.insert(placement.key);
    pending.key = std::move(placement.key);
    pending.target = std::move(placement.target);
    // Another entry's source where the copy would go stays (its folder exists then already).
    const auto inTheWay = [&](const std::string& targetId) {
      return targetId != sourceId && sources_.count(targetId) != 0;
    };
    batch_->Add(i, entry.source, pending.target, inTheWay);
    Ended(batch_->TakeDone(), outcomes);
  }

  // What the copies that ended came to. A copy that failed, or was kept from writing, frees its
  // name and leaves no folder behind that it made; the copies still being written finish first,
  // since one of them may be writing into such a folder.
  void Ended(std::vector<CopyBatch::Done> ended, std::vector<EntryOutcome>& outcomes) {
    std::vector<std::vector<std::string>> unmade;
    while (!ended.empty()) {
      for (const CopyBatch::Done& done : ended) {
        auto node = pending_.extract(done.tag);
        PendingCopy& pending = node.mapped();
        EntryOutcome& outcome = outcomes[done.tag];
        pendingKeys_.erase(pending.key);
        if (done.status && !done.kept && !done.cancelled) {
          outcome.destination = std::move(pending.target);
          if (plan_.action == Action::kMove) {
            copied_.push_back(done.tag);
          }
          continue;
        }
        written_.erase(pending.key);
        if (!pending.created.empty()) {
          unmade.push_back(std::move(pending.created));
        }
        if (done.cancelled) {
          outcome.reason = EntryReason::kCancelled;
        } else if (done.kept) {
          outcome.reason = EntryReason::kInTheWay;
        } else {
          Fail(outcome, FileStep::kCopy, done.status);
        }
      }
      ended =
          unmade.empty() || pending_.empty() ? std::vector<CopyBatch::Done>() : batch_->Settle();
    }
    for (const std::vector<std::string>& created : unmade) {
      RemoveFolders(created);
    }
  }

  // The folders a kept place needs below the chosen one, created outermost first; created
  // receives those made here.
  FsStatus MadeFoldersFor(const std::string& target, std::vector<std::string>& created) {
    for (const std::string& folder : FoldersOnTheWay(plan_.chosenDir, target)) {
      if (fs_.DirectoryExists(folder)) {
        continue;
      }
      if (const FsStatus made = fs_.CreateDirectory(folder); !made) {
        return made;
      }
      created.push_back(folder);
    }
    return {};
  }

  // A failed copy leaves no folder behind that it made: innermost first, each only when empty.
  void RemoveFolders(const std::vector<std::string>& created) {
    for (auto folder = created.rbegin(); folder != created.rend(); ++folder) {
      (void)fs_.RemoveEmptyDirectory(*folder);
    }
  }

  // The folders below the common one that held a removed source, and then their parents, go
  // when they are left empty; the common folder itself and everything above it stay.
  void RemoveEmptiedFolders() {
    // Deepest first, each folder once whatever its spelling.
    std::map<std::pair<std::size_t, std::string>, std::string, std::greater<>> pending;
    const auto add = [&](const std::string& folder) {
      if (LiesBelow(folder, UpCased(plan_.keptCommon))) {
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

  // A copy handed to the batch, until it ends.
  struct PendingCopy {
    std::string key;                   // of its destination in written_
    std::string target;                // the destination
    std::vector<std::string> created;  // the folders made for it
  };

  const ActionPlan& plan_;
  FileSystem& fs_;
  std::unique_ptr<CopyBatch> batch_;
  std::unordered_map<std::size_t, PendingCopy> pending_;  // by entry
  std::unordered_set<std::string> pendingKeys_;           // their destinations' keys
  std::vector<std::string> sourceIds_;                    // of each entry, empty for no file
  std::unordered_set<std::string> sources_;               // the ids of the entries' files
  std::vector<std::size_t> copied_;                       // a move's copies, their sources to go
  std::vector<std::string> stamps_;                       // a move's sources as they were copied
  std::unordered_map<std::string, std::string> written_;  // destination key -> source id
  std::vector<std::string> emptiedFolders_;               // of the removed sources, kept folders
  std::unordered_set<std::size_t> replaced_;  // the entries whose copies replaced a file
  // The ids of the sources, and of the page's names looked up ahead, by path.
  std::unordered_map<std::string, std::string> idsAhead_;
  // How much of the page's names to look up ahead with each copy handed over, and at once while
  // the last copies are written.
  static constexpr std::size_t kLookAheadPerCopy = 16;
  static constexpr std::size_t kLookAheadWhileEnding = 256;
  // The page's names found beside the copying; last, so that its thread ends first.
  struct {
    std::optional<std::size_t> entry;  // the page's entry, while the names are found
    ByteBuffer contents;
    std::shared_future<ReferenceSpans> spans;
    std::size_t lookedAhead = 0;  // of its names, the first not looked up ahead
  } pageNames_;
};

std::uint64_t MeasuredSize(FileSystem& fs, const std::string& path) {
  const std::int64_t size = fs.FileSize(path);
  return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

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

void MarkHandled(WindowState& state, const EntryOutcome& entry) {
  std::string* text = entry.index == kPageEntry             ? &state.pagePath
                      : entry.index < state.fileList.size() ? &state.fileList[entry.index]
                                                            : nullptr;
  // The entry is marked only while it still reads as it did when the action took it.
  if (text != nullptr && *text == entry.source) {
    Mark(*text);
  }
}

// The asking part; its outcome, with prepared.plan filled in when that is kDone.
ActionOutcome Prepare(const WindowState& state, Scope scope, FileSystem& fs, ActionDesktop desktop,
                      const RemovalPolicy& policy, PreparedAction& prepared) {
  if (!Confirmed(state.action, desktop.questions, desktop.feedback)) {
    return ActionOutcome::kRefused;
  }
  if (IncludesFiles(scope) && state.fileList.empty()) {
    return ActionOutcome::kEmptyList;
  }
  std::string destination = state.pagePath;
  if (state.action != Action::kDelete) {
    // Only the files go there when the page stays: no question about the page's name is due.
    auto chosen = desktop.dialogs.SaveDialog(
        state.pagePath, IncludesPage(scope) ? SaveTarget::kFile : SaveTarget::kFolder);
    if (!chosen) {
      return ActionOutcome::kNoDestination;
    }
    destination = std::move(*chosen);
  }
  ActionPlan& plan = prepared.plan;
  plan.action = state.action;
  plan.lowerCaseNames = state.lowerCaseNames;
  plan.useTrash = state.useTrash;
  plan.chosenDir = DirectoryWithBackslash(destination);
  plan.rewriteCopies = state.rewriteCopies;
  plan.webPaths = state.webPaths;
  plan.extensions = state.extensions;
  if (state.action != Action::kDelete && IsPageDirectory(state, plan.chosenDir, fs)) {
    return ActionOutcome::kOwnDirectory;
  }
  plan.entries = EntriesInScope(state, scope);
  if (state.keepFolders) {
    PlanKeptFolders(state, fs, plan);
  }
  if (state.action != Action::kCopy &&
      !SettleRemovals(state, prepared, policy, fs, desktop.questions, desktop.feedback)) {
    return ActionOutcome::kRefused;
  }
  return ActionOutcome::kDone;
}

}  // namespace

bool ConfirmAction(Action action, Questions& questions, Feedback& feedback) {
  return Confirmed(action, questions, feedback);
}

PreparedAction PrepareAction(const WindowState& state, Scope scope, FileSystem& fs,
                             ActionDesktop desktop, const RemovalPolicy& policy) {
  PreparedAction prepared;
  prepared.outcome = Prepare(state, scope, fs, desktop, policy, prepared);
  return prepared;
}

ActionResult CarryOutAction(const ActionPlan& plan, FileSystem& fs,
                            const ProgressCallback& progress) {
  // The folders of the run change by its own hand alone, as far as it needs to know: a copy onto
  // a name that another made meanwhile fails rather than replace what it did not see.
  const LookupRun lookups(fs);
  ActionResult result;
  std::vector<std::size_t> work;
  std::vector<std::uint64_t> sizes(plan.entries.size(), 0);
  ActionProgress done;
  for (std::size_t i = 0; i < plan.entries.size(); ++i) {
    const PlannedEntry& entry = plan.entries[i];
    result.entries.push_back({entry.index, entry.source, std::nullopt, entry.leftBecause, {}});
    result.entries.back().unread = entry.unread;
    if (entry.leftBecause == EntryReason::kHandled) {
      work.push_back(i);
      sizes[i] = progress ? MeasuredSize(fs, entry.source) : 0;
      done.bytesTotal += sizes[i];
    }
  }
  done.filesTotal = work.size();
  EntryHandler handler(plan, fs);
  // A move makes its copies durable before it deletes their sources.
  struct AwaitDurable {
    FileSystem& fs;
    explicit AwaitDurable(FileSystem& files, bool await) : fs(files) {
      fs.SetCopiesAwaitDurable(await);
    }
    ~AwaitDurable() { fs.SetCopiesAwaitDurable(false); }
    AwaitDurable(const AwaitDurable&) = delete;
    AwaitDurable& operator=(const AwaitDurable&) = delete;
  } awaitDurable(fs, plan.action == Action::kMove);
  handler.FindPageNamesBeside();
  handler.Begin();
  for (const std::size_t i : work) {
    done.current = plan.entries[i].source;
    if (result.cancelled || (progress && !progress(done))) {
      if (!result.cancelled) {
        // The copies not begun yet are not done either.
        for (const std::size_t dropped : handler.CancelCopies(result.entries)) {
          --done.filesDone;
          done.bytesDone -= sizes[dropped];
        }
      }
      result.cancelled = true;
      result.entries[i].reason = EntryReason::kCancelled;
      continue;
    }
    handler.Handle(i, result.entries);
    ++done.filesDone;
    done.bytesDone += sizes[i];
  }
  handler.EndCopies(result.entries);
  result.rewriteCopies = plan.rewriteCopies && plan.action != Action::kDelete;
  handler.RewriteCopies(result);
  handler.RemoveMoved(result.entries);
  handler.Finish();
  done.current.clear();
  if (progress) {
    progress(done);
  }
  return result;
}

void MarkHandledEntries(WindowState& state, const ActionResult& result) {
  for (const EntryOutcome& entry : result.entries) {
    if (entry.Handled()) {
      MarkHandled(state, entry);
    }
  }
}

void FinishAction(WindowState& state, const ActionResult& result, Questions& questions,
                  Feedback& feedback) {
  MarkHandledEntries(state, result);
  feedback.Beep(Sound::kDefault);
  questions.ShowMessage(ResultMessage(result));
}

ActionResult RunAction(WindowState& state, Scope scope, FileSystem& fs, ActionDesktop desktop,
                       const RemovalPolicy& policy, const ProgressCallback& progress) {
  PreparedAction prepared = PrepareAction(state, scope, fs, desktop, policy);
  if (prepared.outcome != ActionOutcome::kDone) {
    ActionResult ended;
    ended.outcome = prepared.outcome;
    return ended;
  }
  WaitCursor wait(desktop.feedback);
  ActionResult result = CarryOutAction(prepared.plan, fs, progress);
  wait.Release();
  FinishAction(state, result, desktop.questions, desktop.feedback);
  return result;
}

}  // namespace tarvolin
