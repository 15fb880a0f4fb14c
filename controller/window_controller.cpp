// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/window_controller.h"

#include <new>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "actions/page_set.h"
#include "analysis/default_extensions.h"
#include "analysis/entry_texts.h"
#include "analysis/page_loader.h"
#include "controller/action_report.h"
#include "controller/check_report.h"
#include "controller/progress_text.h"
#include "controller/progress_throttle.h"
#include "persist/state_files.h"
#include "platform/code_page.h"
#include "platform/fs_status.h"
#include "platform/host_path.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {

void StateDisposal::Wait() {
  if (thread_.joinable()) {
    thread_.join();
  }
}

void StateDisposal::Dispose(WindowState old) {
  Wait();
  try {
    thread_ = std::thread([held = std::move(old)]() mutable { held = WindowState(); });
  } catch (const std::system_error&) {
    // No thread: the state is freed here.
  }
}

WindowController::WindowController(WindowView& view, FileSystem& fs, Desktop& desktop,
                                   std::string mainDir)
    : view_(view),
      fs_(fs),
      desktop_(desktop, [this] { ShowCurrent(vouched_); }),
      mainDir_(std::move(mainDir)) {}

void WindowController::ShowState() {
  ShowCurrent(false);
}

void WindowController::ShowCurrent(bool sameContents) {
  sameContents_ = sameContents && contentsShown_;
  view_.Show(state_, tab_);
  sameContents_ = false;
  contentsShown_ = true;
}

void WindowController::ShowTab(Tab tab) {
  tab_ = tab;
  ShowState();
}

void WindowController::SetOption(bool WindowState::*option, bool on) {
  if (!busy_) {
    state_.*option = on;
  }
}

void WindowController::TakeEdits() {
  UserEdits edits = view_.TakeEdits();
  if (edits.extensions) {
    state_.extensions = std::move(*edits.extensions);
  }
  state_.lowerCaseNames = edits.lowerCaseNames;
  state_.useTrash = edits.useTrash;
  state_.actOnDrop = edits.actOnDrop;
  state_.webPaths = edits.webPaths;
  state_.keepFolders = edits.keepFolders;
  state_.rewriteCopies = edits.rewriteCopies;
}

// While work runs beside the window, no command starts: the keys, menus and clicks that reach the
// window before the progress display blocks it do nothing.
template <typename Body>
void WindowController::Command(Body&& body) {
  if (busy_) {
    return;
  }
  TakeEdits();
  // Until the body changes the contents, the questions it asks show them as they are; the Show at
  // its end looks at everything again.
  vouched_ = true;
  try {
    std::forward<Body>(body)();
  } catch (const std::bad_alloc&) {
    // A page beyond the memory ends the command, not the program.
    vouched_ = false;
    desktop_.SetWaitCursor(false);
    desktop_.ShowException("Out of memory");
  }
  vouched_ = false;
  ShowState();
}

void WindowController::FormCreate() {
  tab_ = Tab::kPageText;
  const bool restored = RestoreWindowState(state_, fs_, desktop_, mainDir_);
  ShowState();
  view_.AcceptDrops(restored);
}

void WindowController::FormCloseQuery() {
  TakeEdits();
  if (makeMainDir_) {
    makeMainDir_();
  }
  SaveWindowState(state_, fs_, desktop_, mainDir_);
  view_.AcceptDrops(false);
}

namespace {

// Whether two texts hold the same lines. The same buffer parted at the same places is compared in
// one go, which for a page of 40 MB is several times quicker than line by line.
bool SameLines(const TextLines& a, const TextLines& b) {
  if (a.Count() != b.Count() || a.EndsWithBreak() != b.EndsWithBreak()) {
    return false;
  }
  if (a.Buffer() == b.Buffer()) {
    bool sameStarts = true;
    for (std::size_t i = 0; i < a.Count() && sameStarts; ++i) {
      sameStarts = a.LineStart(i) == b.LineStart(i);
    }
    if (sameStarts) {
      return true;
    }
  }
  return a == b;  // the same lines may come with other line breaks
}

// Whether the view, shown before, would show after the same texts, lists and summary: a page
// loaded again that has not changed since.
bool SameContents(const WindowState& before, const WindowState& after) {
  return before.pagePath == after.pagePath && before.fileList == after.fileList &&
         before.fileInfo == after.fileInfo && before.fileFacts == after.fileFacts &&
         SameLines(before.pageText, after.pageText) && SameLines(before.links, after.links) &&
         SameLines(before.pageLinks, after.pageLinks);
}

}  // namespace

// LoadPage empties the lists before it fills them again: no selection carries over to the new
// entries, where "Удалить из Списка" or "Запустить" would act on an entry nobody chose.
void WindowController::Load(const std::string& path) {
  ContentsChange();
  if (!fs_.FileExists(path)) {
    // Nothing is read: the loader at most tells what keeps the page from being reached.
    LoadPage(state_, path, fs_, desktop_, desktop_);
    return;
  }
  view_.ClearSelection();
  // The page is read and analysed beside the window into a copy of the state, under the wait
  // cursor; how the load ended is told once the copy has become the window's state. A load that
  // reaches its page replaces the text and the results, so the copy leaves them out; one that
  // fails may keep them, and runs again on a whole copy. Meanwhile the window only reads the
  // state, so the work can compare the two: a page loaded again as it was need not be looked
  // at again by the view.
  WaitCursor wait(desktop_);
  WindowState loaded = state_.CopyWithoutPage();
  PageLoad load;
  bool unchanged = false;
  WhileBusy([&] {
    view_.RunBeside([&] {
      load = ReadPage(loaded, path, fs_);
      if (!load.Reached()) {
        loaded = state_;
        load = ReadPage(loaded, path, fs_);
      }
      unchanged = SameContents(state_, loaded);
    });
  });
  // The lists the load replaced are freed beside the window, which shows the new ones meanwhile.
  replaced_.Dispose(std::exchange(state_, std::move(loaded)));
  wait.Release();
  vouched_ = unchanged;
  TellPageLoad(load, desktop_, desktop_);
  vouched_ = false;
}

void WindowController::WhileBusy(const std::function<void()>& wait) {
  busy_ = true;
  struct Idle {
    bool& busy;
    ~Idle() { busy = false; }
  } idle{busy_};
  wait();
}

void WindowController::OpenPage() {
  Command([this] {
    tab_ = Tab::kPageText;
    state_.RecodeEnabled = true;
    const std::string preset = fs_.FileExists(state_.pagePath) ? state_.pagePath : std::string();
    if (const auto chosen = desktop_.OpenDialog(preset)) {
      Load(*chosen);
    }
    state_.RecodeEnabled = true;
  });
}

void WindowController::RefreshPage() {
  Command([this] {
    tab_ = Tab::kPageText;
    state_.RecodeEnabled = true;
    const std::string path = state_.pagePath;
    Load(path);
    state_.RecodeEnabled = true;
  });
}

// Every action shows the file list first, where its marks appear.
void WindowController::ActOn(Scope scope) {
  Command([this, scope] {
    tab_ = Tab::kFiles;
    const PreparedAction prepared = PrepareAction(state_, scope, fs_, desktop_);
    if (prepared.outcome != ActionOutcome::kDone) {
      return;
    }
    // The marks and the result come after the file work, on the window's thread.
    TellActionEnd(prepared.plan, CarryOutBeside(prepared.plan));
  });
}

ActionResult WindowController::CarryOutBeside(const ActionPlan& plan) {
  ActionResult result;
  WhileBusy([&] {
    view_.RunWithProgress(plan.action, [&](ProgressReport& report) {
      ProgressThrottle throttle(report);
      result = CarryOutAction(
          plan, fs_, [&throttle](const ActionProgress& progress) { return throttle(progress); });
    });
  });
  return result;
}

void WindowController::TellActionEnd(const ActionPlan& plan, const ActionResult& result) {
  ContentsChange();
  MarkHandledEntries(state_, result);
  TellResult(plan, result);
}

void WindowController::TellResult(const ActionPlan& plan, const ActionResult& result) {
  desktop_.Beep(Sound::kDefault);
  if (!view_.IsActiveWindow()) {
    view_.Notify(OneLineResult(plan, result));
  }
  std::string message = ResultMessage(result);
  if (const std::string trash = TrashSentence(plan, result); !trash.empty()) {
    message += "\n" + trash;
  }
  desktop_.ShowMessageWithDetails(message, UnhandledEntriesText(result));
}

// Empties the page and its results; the extension list and the options stay, and so does
// PageDir.
void WindowController::ClearAll() {
  Command([this] {
    ContentsChange();
    state_.pageText.Clear();
    state_.ClearResults();
    state_.pagePath.clear();
    state_.action = Action::kCopy;
    state_.charset = Charset::kNone;
  });
}

void WindowController::ShowAbout() {
  Command([this] {
    ShowCurrent(vouched_);
    view_.ShowAboutBox();
  });
}

namespace {

// The file an entry names: without the spaces around it and the mark of a handled entry.
std::string EntryName(std::string entry) {
  CutSpaces(entry);
  if (IsMarked(entry)) {
    entry = std::string(Unmarked(entry));
    CutSpaces(entry);
  }
  return entry;
}

}  // namespace

std::optional<std::string> WindowController::EntryFile(std::size_t row) const {
  if (row >= state_.fileList.size()) {
    return std::nullopt;
  }
  std::string name = EntryName(state_.fileList[row]);
  if (name.empty() || !fs_.FileExists(name)) {
    return std::nullopt;
  }
  return name;
}

std::optional<std::string> WindowController::SelectedFile() {
  const std::optional<std::size_t> row = view_.SelectedEntry();
  if (!row || *row >= state_.fileList.size()) {
    return std::nullopt;
  }
  if (auto file = EntryFile(*row)) {
    return file;
  }
  if (const std::string name = EntryName(state_.fileList[*row]); !name.empty()) {
    desktop_.Information("Такой файл = \""_w + ShownPath(name) + "\" не найден !"_w);
  }
  return std::nullopt;
}

// Opens the selected file with its associated program.
void WindowController::OpenSelectedFile() {
  Command([this] {
    if (const auto file = SelectedFile()) {
      desktop_.OpenFile(*file);
    }
  });
}

void WindowController::ShowSelectedInFolder() {
  Command([this] {
    if (const auto file = SelectedFile()) {
      desktop_.ShowInFolder(*file);
    }
  });
}

void WindowController::RemoveSelectedEntry() {
  Command([this] {
    const std::optional<std::size_t> row = view_.SelectedEntry();
    if (!row) {
      return;
    }
    ContentsChange();
    state_.RemoveFileEntry(*row);
  });
}

// Of the dropped files only the first is looked at; it is loaded when it is an existing page.
void WindowController::LoadDroppedPage(const std::optional<DroppedFile>& first) {
  Command([this, &first] { LoadFirstDropped(first); });
}

void WindowController::LoadFirstDropped(const std::optional<DroppedFile>& first) {
  tab_ = Tab::kPageText;
  state_.RecodeEnabled = true;
  WaitCursor wait(desktop_);
  if (first) {
    if (!first->path) {
      desktop_.Error(first->unusableText);
    } else {
      std::string name = *first->path;
      CutSpaces(name);
      std::string ext(ExtensionPart(name));
      UpCaseText(ext);
      if (!ext.empty() && ext.front() == '.') {
        ext.erase(0, 1);
      }
      CutSpaces(ext);
      if ((ext == "HTM" || ext == "HTML") && fs_.FileExists(name)) {
        Load(name);
      }
    }
  }
  wait.Release();
  state_.RecodeEnabled = true;
}

namespace {

// The existing pages among the dropped files, in their order.
std::vector<std::string> DroppedPages(const std::vector<DroppedFile>& files, FileSystem& fs) {
  std::vector<std::string> pages;
  for (const DroppedFile& file : files) {
    if (!file.path) {
      continue;
    }
    std::string name = *file.path;
    CutSpaces(name);
    if (IsCheckedPageName(name) && fs.FileExists(name)) {
      pages.push_back(std::move(name));
    }
  }
  return pages;
}

// Whether the chosen action is to be done with all the dropped pages; the action is named as its
// progress display names it ("Перенос").
std::string AllPagesQuestion(Action action, std::size_t pages) {
  return "Перетащено HTML-страниц: "_w + std::to_string(pages) + ".\n\nВыполнить действие «"_w +
         ProgressTitle(action) +
         "» со всеми этими страницами и их файлами?\n\n"
         "Отмена — открыть только первую из перетащенных."_w;
}

// The window's own page and entries that an action on other pages handled carry the mark, as
// after an action on the window's page: a refresh no longer reads a page that has gone.
void MarkEntriesHandledWithThePages(WindowState& state, const ActionResult& result) {
  std::unordered_set<std::string> handled;
  for (const EntryOutcome& entry : result.entries) {
    if (entry.Handled()) {
      handled.insert(entry.source);
    }
  }
  if (handled.contains(state.pagePath)) {
    Mark(state.pagePath);
  }
  for (std::string& file : state.fileList) {
    if (handled.contains(file)) {
      Mark(file);
    }
  }
}

}  // namespace

void WindowController::DropFiles(const std::vector<DroppedFile>& files) {
  Command([this, &files] {
    if (folders_ != nullptr) {
      const std::vector<std::string> pages = DroppedPages(files, fs_);
      if (pages.size() > 1 && desktop_.Confirm(AllPagesQuestion(state_.action, pages.size()))) {
        ActOnPages(pages);
        return;
      }
    }
    LoadFirstDropped(files.empty() ? std::nullopt : std::optional<DroppedFile>(files.front()));
  });
}

// The pages are read beside the window under the wait cursor; the questions, the file work under
// its progress display and the result are those of an action on one page. The window's own page
// and lists stay, with the mark on what the action handled.
void WindowController::ActOnPages(const std::vector<std::string>& pages) {
  tab_ = Tab::kFiles;
  const WindowState settings = state_.CopyWithoutPage();
  LoadedPageSet set;
  {
    WaitCursor wait(desktop_);
    WhileBusy([&] { view_.RunBeside([&] { set = LoadPageSet(pages, settings, fs_); }); });
  }
  if (!set.error.empty()) {
    desktop_.Error(set.error);
    return;
  }
  const PreparedSetAction prepared = PrepareSetAction(set, settings.action, Scope::kPageAndFiles,
                                                      settings, fs_, *folders_, desktop_);
  if (prepared.outcome != ActionOutcome::kDone) {
    return;
  }
  const ActionResult result = CarryOutBeside(prepared.plan);
  ContentsChange();
  MarkEntriesHandledWithThePages(state_, result);
  TellResult(prepared.plan, result);
}

std::optional<std::string> WindowController::FolderToCheck() {
  const bool pageLoaded =
      !state_.pagePath.empty() && !state_.PageDir.empty() && fs_.DirectoryExists(state_.PageDir);
  if (pageLoaded) {
    const int answer = desktop_.Choose(
        "Проверить папку страницы со всеми её подпапками?\n"_w + ShownPath(state_.PageDir),
        {"Папку страницы"_w, "Другую папку…"_w, "Отмена"_w}, 0);
    if (answer == 0) {
      return state_.PageDir;
    }
    if (answer != 1) {
      return std::nullopt;
    }
  }
  return desktop_.FolderDialog(state_.PageDir);
}

// The pages are read beside the window on all cores under the progress display, whose "Отмена"
// ends the check after the pages in hand; the report tells what was checked until then.
void WindowController::CheckFolder() {
  Command([this] {
    if (folders_ == nullptr) {
      return;
    }
    const std::optional<std::string> folder = FolderToCheck();
    if (!folder) {
      return;
    }
    CheckRequest request;
    request.targets = {*folder};
    const WindowState settings = state_.CopyWithoutPage();
    CheckReport report;
    WhileBusy([&] {
      view_.RunCheckWithProgress([&](ProgressReport& progressReport) {
        ProgressThrottle throttle(progressReport);
        // The last report, all pages done, is always told.
        const CheckProgress progress = [&](std::size_t done, std::size_t total) {
          return throttle(ActionProgress{done, total, 0, 0, done == total ? "" : *folder});
        };
        report = CheckPages(request, settings, fs_, *folders_, progress, makeReader_);
      });
    });
    tab_ = Tab::kCheck;
    view_.ShowCheckReport(CheckReportText(*folder, report));
  });
}

void WindowController::OpenNamedPage(const DroppedFile& file) {
  Command([this, &file] {
    tab_ = Tab::kPageText;
    state_.RecodeEnabled = true;
    if (!file.path) {
      desktop_.Error(file.unusableText);
    } else if (const FsStatus access = PageAccess(fs_, *file.path);
               access.error == FsError::kNotFound || access.error == FsError::kNotAFile) {
      // The open dialog offers only files; a name given otherwise may name none.
      desktop_.ShowException(WithReason("Cannot open file " + ShownPath(*file.path), access));
    } else {
      Load(*file.path);
    }
    state_.RecodeEnabled = true;
  });
}

// The choice names the code page the text is turned into; while RecodeEnabled is off (during a
// load) nothing is recoded.
void WindowController::ChangeCharset(Charset choice) {
  Command([this, choice] {
    if (choice == state_.charset) {
      return;
    }
    state_.charset = choice;
    if (!state_.RecodeEnabled) {
      return;
    }
    ContentsChange();
    if (choice == Charset::kWindows) {
      RecodePageText(state_, RecodeDirection::kKoiToWin);
    } else if (choice == Charset::kKoi8r) {
      RecodePageText(state_, RecodeDirection::kWinToKoi);
    }
  });
}

void WindowController::ChangeAction(Action choice) {
  Command([this, choice] {
    if (choice == state_.action) {
      return;
    }
    state_.action = choice;
    if (choice == Action::kDelete) {
      desktop_.Beep(Sound::kDefault);
    }
  });
}

// The extension list gets those of today's pages that it lacks, at its end.
void WindowController::AddWebExtensions() {
  Command([this] { AddMissingWebExtensions(state_.extensions); });
}

}  // namespace tarvolin
