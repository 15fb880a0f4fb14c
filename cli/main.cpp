// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tarvolin-cli: the page analysis and the file actions of the window, from the command line.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "actions/action_runner.h"
#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "analysis/status_hint.h"
#include "cli/check_command.h"
#include "cli/language.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "cli/report.h"
#include "cli/set_command.h"
#include "cli/terminal_desktop.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/fs_status.h"
#include "platform/host_file_system.h"
#include "platform/host_path.h"
#include "platform/process_memory.h"
#include "platform/settings_folder.h"
#include "tarvolin_version.h"
#include "util/path_parts.h"

namespace tarvolin::cli {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Thrown for the one-line errors that end the program, with exit status 2 unless told otherwise.
struct UsageError {
  std::string message;
  int status = kExitUsage;
};

std::string ProgramPath(const std::string& hostPath) {
  const auto path = ProgramPathOfArgument(hostPath);
  if (!path) {
    throw UsageError{hostPath + Tr(": the name cannot be used (it holds a backslash inside a name "
                                   "or is not valid UTF-8)",
                                   ": имя нельзя использовать (в нём обратная косая черта внутри "
                                   "имени, или это не UTF-8)")};
  }
  return *path;
}

TextLines Extensions(FileSystem& fs, const std::string& extensionFile, bool webPaths) {
  if (extensionFile.empty()) {
    TextLines defaults{DefaultExtensions(), true};
    if (webPaths) {
      AddMissingWebExtensions(defaults);
    }
    return defaults;
  }
  std::string contents;
  if (!fs.ReadWholeFile(ProgramPath(extensionFile), contents, kMaxPageBytes)) {
    throw UsageError{extensionFile + Tr(": cannot read the extension list",
                                        ": не удалось прочесть список расширений")};
  }
  return TextLines::FromText(std::move(contents));
}

void ExplainEarlyEnd(ActionOutcome outcome, bool quiet) {
  switch (outcome) {
    case ActionOutcome::kRefused:
      std::cerr << Tr("not confirmed: nothing was done", "не подтверждено: ничего не сделано")
                << '\n';
      break;
    case ActionOutcome::kEmptyList:
      if (!quiet) {
        std::cerr << Tr("the page names no files: nothing was done",
                        "страница не называет файлов: ничего не сделано")
                  << '\n';
      }
      break;
    case ActionOutcome::kOwnDirectory:
      std::cerr << Tr("the destination is the page's own directory: nothing was done",
                      "папка назначения — папка самой страницы: ничего не сделано")
                << '\n';
      break;
    case ActionOutcome::kNoDestination:
    case ActionOutcome::kDone:
      break;
  }
}

// The entries a move or delete left where they are, all of them, with what would take them along,
// in the order of the guards that left them.
void TellLeft(const PreparedAction& prepared) {
  const auto left = [&](EntryReason reason) {
    std::vector<std::size_t> entries;
    for (std::size_t i = 0; i < prepared.plan.entries.size(); ++i) {
      if (prepared.plan.entries[i].leftBecause == reason) {
        entries.push_back(i);
      }
    }
    return entries;
  };
  if (const auto linked = left(EntryReason::kLinkedPage); !linked.empty()) {
    std::cerr << Tr("kept, linked pages (--linked-pages takes them along):",
                    "оставлены, страницы по ссылкам (--linked-pages берёт их с собой):")
              << '\n';
    for (const std::size_t i : linked) {
      std::cerr << "  " << Utf8FromProgramText(ShownPath(prepared.plan.entries[i].source)) << '\n';
    }
  }
  if (const auto outside = left(EntryReason::kOutside); !outside.empty()) {
    std::cerr << Tr("left alone, outside the page's folder (--outside takes them along):",
                    "не тронуты, вне папки страницы (--outside берёт их с собой):")
              << '\n';
    for (const std::size_t i : outside) {
      std::cerr << "  " << Utf8FromProgramText(ShownPath(prepared.plan.entries[i].source)) << '\n';
    }
  }
  if (const auto unchecked = left(EntryReason::kUnchecked); !unchecked.empty()) {
    std::cerr << Fill(Tr("kept, not checked: could not read %1 (--shared takes them along):",
                         "оставлены, не проверены: не удалось прочесть %1 (--shared берёт их с "
                         "собой):"),
                      {Utf8FromProgramText(
                          ShownPath(prepared.plan.entries[unchecked.front()].unread))})
              << '\n';
    for (const std::size_t i : unchecked) {
      std::cerr << "  " << Utf8FromProgramText(ShownPath(prepared.plan.entries[i].source)) << '\n';
    }
  }
  if (!left(EntryReason::kShared).empty()) {
    std::cerr << Tr("kept, other pages use them (--shared takes them along):",
                    "оставлены, их используют другие страницы (--shared берёт их с собой):")
              << '\n';
    for (const SharedEntry& shared : prepared.shared) {
      if (shared.unchecked) {
        continue;
      }
      std::cerr << "  "
                << Utf8FromProgramText(ShownPath(prepared.plan.entries[shared.entry].source))
                << Tr("  used by", "  используют");
      for (const std::string& page : shared.pages) {
        std::cerr << ' ' << Utf8FromProgramText(std::string(FileNamePart(page)));
      }
      std::cerr << '\n';
    }
  }
}

const char* VerbOf(Action action) {
  switch (action) {
    case Action::kMove:
      return Tr("moving", "перенос");
    case Action::kDelete:
      return Tr("deleting", "удаление");
    default:
      return Tr("copying", "копирование");
  }
}

// The file work of the action, with the progress line on a terminal; true when every entry in
// scope was handled. The notes of the file list's entries, when there are any, learn what became
// of each, and pageRewritten how many references the page's copy changed when they were
// rewritten.
bool Act(WindowState& state, const Options& options, FileSystem& fs, TerminalDesktop& desktop,
         std::vector<FileNotes>& notes, std::optional<std::size_t>& pageRewritten) {
  NoFeedback feedback;
  const RemovalPolicy policy{options.outside ? Settle::kInclude : Settle::kLeave,
                             options.shared ? Settle::kInclude : Settle::kLeave,
                             options.linkedPages ? Settle::kInclude : Settle::kLeave};
  const PreparedAction prepared =
      PrepareAction(state, options.scope, fs, {desktop, desktop, feedback}, policy);
  if (prepared.outcome != ActionOutcome::kDone) {
    ExplainEarlyEnd(prepared.outcome, options.quiet);
    return prepared.outcome == ActionOutcome::kEmptyList && options.scope == Scope::kFilesOnly;
  }
  if (!options.quiet) {
    TellLeft(prepared);
  }
  ProgressLine line(std::cerr, !options.quiet && StandardErrorIsTerminal(), VerbOf(state.action),
                    ProgressLine::StyleFor(std::getenv("TERM")));
  // Without a line to show the work need not measure the files first.
  const ActionResult result =
      CarryOutAction(prepared.plan, fs, line.Enabled() ? line.Callback() : ProgressCallback());
  line.Finish();
  FinishAction(state, result, desktop, feedback);
  NoteOutcomes(result, notes, &pageRewritten);
  return result.AllHandled();
}

Action ActionOf(Command command) {
  switch (command) {
    case Command::kMove:
      return Action::kMove;
    case Command::kDelete:
      return Action::kDelete;
    default:
      return Action::kCopy;
  }
}

// The pages the command line names, then those of its --from list.
std::vector<std::string> PagesToRun(const Options& options, FileSystem& fs) {
  std::vector<std::string> pages = options.pages;
  if (options.pageList.empty()) {
    return pages;
  }
  std::string contents;
  if (options.pageList == "-") {
    contents.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else if (!fs.ReadWholeFile(ProgramPath(options.pageList), contents, kMaxPageBytes)) {
    throw UsageError{options.pageList +
                     Tr(": cannot read the list of pages", ": не удалось прочесть список страниц")};
  }
  const std::vector<std::string> listed = PagesOfList(contents);
  if (listed.empty() && pages.empty()) {
    throw UsageError{options.pageList + Tr(": names no page", ": не называет ни одной страницы")};
  }
  pages.insert(pages.end(), listed.begin(), listed.end());
  return pages;
}

// One page analysed, acted on and reported; the exit status of its part of the run. A plain
// report after another is set apart by an empty line; reported tells whether one was printed.
int RunPage(const std::string& hostPage, const Options& options, const TextLines& extensions,
            FileSystem& fs, TerminalDesktop& desktop, std::unique_ptr<WindowState>& held,
            bool& reported) {
  const std::string page = ProgramPath(hostPage);
  if (fs.DirectoryExists(page)) {
    throw UsageError{hostPage + Tr(": is a directory, not a page", ": это папка, а не страница")};
  }
  if (const FsStatus access = PageAccess(fs, page); !access) {
    if (access.error == FsError::kNotFound || access.error == FsError::kNotAFile) {
      throw UsageError{hostPage + Tr(": no such file (or not a regular file)",
                                     ": нет такого файла (или это не обычный файл)")};
    }
    throw UsageError{
        hostPage + Tr(": cannot be read: ", ": нельзя прочесть: ") + FsStatusText(access),
        kExitFailed};
  }
  held = std::make_unique<WindowState>();
  WindowState& state = *held;
  state.extensions = extensions;
  state.lowerCaseNames = !options.keepCase;
  state.webPaths = options.webPaths;
  state.keepFolders = options.keepFolders;
  state.rewriteCopies = options.rewrite;
  state.useTrash = options.trash;
  NoFeedback feedback;
  if (!LoadPage(state, page, fs, desktop, feedback)) {
    return kExitFailed;
  }
  if (const std::string hint = StatusHint(state.notes, HintReader::kCommandLine);
      !hint.empty() && !options.quiet) {
    std::cerr << Utf8FromProgramText(hint) << '\n';
  }
  std::vector<FileNotes> notes = options.json ? NotesOfFiles(state) : std::vector<FileNotes>();
  int status = kExitOk;
  std::optional<std::size_t> pageRewritten;
  if (options.command != Command::kScan) {
    state.action = ActionOf(options.command);
    status = Act(state, options, fs, desktop, notes, pageRewritten) ? kExitOk : kExitFailed;
  }
  if (options.json) {
    PrintJson(std::cout, state, notes, options.text, pageRewritten);
  } else if (!options.quiet) {
    std::cout << (reported ? "\n" : "");
    PrintText(std::cout, state, options.text);
    reported = true;
  }
  return status;
}

// Each page in turn with its own report (one JSON object a line with --json); the exit status is
// the worst of theirs. A page that cannot be analysed says why and the next one follows.
int Run(const Options& options) {
  const auto hostFileSystem = MakeHostFileSystem();
  FileSystem& fs = *hostFileSystem;
  std::string destination;
  if (!options.destination.empty()) {
    destination = ProgramPath(options.destination);
    if (!fs.DirectoryExists(destination)) {
      throw UsageError{options.destination + Tr(": is not a directory", ": это не папка")};
    }
  }
  const bool asks = options.command == Command::kMove || options.command == Command::kDelete;
  if (asks && !options.yes && !StandardInputIsTerminal()) {
    throw UsageError{Tr("standard input is not a terminal: confirm with --yes",
                        "стандартный ввод не терминал: подтвердите с --yes")};
  }
  const std::vector<std::string> pages = PagesToRun(options, fs);
  const TextLines extensions = Extensions(fs, options.extensionFile, options.webPaths);

  TerminalDesktop desktop(destination, options.yes, options.quiet);
  // The last page's state is never taken apart: the process ends right after, and freeing the
  // entries of a large page one by one would cost the run as much as a tenth of its time. Its
  // holder stays reachable to the end, as the leak checker wants.
  static auto* const held = new std::unique_ptr<WindowState>;
  int worst = kExitOk;
  bool reported = false;
  for (const std::string& page : pages) {
    int status = kExitOk;
    try {
      status = RunPage(page, options, extensions, fs, desktop, *held, reported);
    } catch (const UsageError& error) {
      std::cerr << "tarvolin-cli: " << error.message << '\n';
      status = error.status;
    }
    worst = std::max(worst, status);
  }
  return worst;
}

// Where the window program beside this one keeps its settings, for --help.
std::string SettingsFolderHelp() {
  const auto programDir = ExecutableFolder();
  const auto folder = programDir ? SettingsFolderFor(*programDir) : std::nullopt;
  return Tr("\nFiles:\n"
            "  The window program tarvolin keeps its settings (Tarvolin.ini) and its lists "
            "(~*.~~~)\n"
            "  in its own folder when that is writable and not an installed program's, otherwise "
            "in\n"
            "  $XDG_CONFIG_HOME/tarvolin/ (by default ~/.config/tarvolin/). For a tarvolin in the\n"
            "  folder of this program that is:\n    ",
            "\nФайлы:\n"
            "  Оконная программа tarvolin хранит свои настройки (Tarvolin.ini) и списки (~*.~~~) "
            "в\n"
            "  своей папке, когда та доступна для записи и не папка установленной программы, "
            "иначе\n"
            "  в $XDG_CONFIG_HOME/tarvolin/ (по умолчанию ~/.config/tarvolin/). Для tarvolin в "
            "папке\n"
            "  этой программы это:\n    ") +
         (folder ? *folder
                 : std::string(Tr("(none: this folder is not writable and HOME is not set)",
                                  "(нет: эта папка недоступна для записи, а HOME не задан)"))) +
         "\n";
}

// A report or a message that could not be written leaves the run failed (what it did stays
// done), told on standard error while that still works. A reader that went away ends the program
// as SIGPIPE ends the system's tools, quietly; where there is no such signal, the failed write
// ends it the same way, without a word.
int WithOutputWritten(int status) {
  std::cout.flush();
  if (!std::cout && errno != EPIPE) {
    std::cerr << "tarvolin-cli: "
              << Tr("the output could not be written", "не удалось записать вывод") << '\n';
  }
  std::cerr.flush();
  return (std::cout && std::cerr) || status != kExitOk ? status : kExitFailed;
}

}  // namespace
}  // namespace tarvolin::cli

int main(int argc, char** argv) {
  using namespace tarvolin::cli;
  tarvolin::PrepareHeapForLargeWork();
  // The program writes through the C++ streams alone: they need not wait on C's stdio.
  std::ios::sync_with_stdio(false);
  tarvolin::UseUtf8StandardStreams();
  SetLanguage(LanguageOfEnvironment());
  const std::vector<std::string> args = tarvolin::Utf8Arguments(argc, argv);
  const auto parsed = ParseArguments(args);
  if (!parsed.options) {
    std::cerr << "tarvolin-cli: " << parsed.error << Tr(" (see --help)", " (см. --help)") << '\n';
    return kExitUsage;
  }
  if (parsed.options->command == Command::kHelp) {
    std::cout << Usage() << SettingsFolderHelp();
    return WithOutputWritten(kExitOk);
  }
  if (parsed.options->command == Command::kVersion) {
    std::cout << "tarvolin-cli " << tarvolin::kVersion << "\n"
              << "Copyright (C) 2026 The Tarvolin developers\n"
                 "License GPL-3.0-or-later: GNU GPL version 3 or later "
                 "<https://gnu.org/licenses/gpl.html>\n"
                 "This is free software: you are free to change and redistribute it.\n"
                 "There is NO WARRANTY, to the extent permitted by law.\n";
    return WithOutputWritten(kExitOk);
  }
  if (parsed.options->command == Command::kCheck) {
    return WithOutputWritten(RunCheck(*parsed.options));
  }
  if (ActsOnASet(*parsed.options)) {
    return WithOutputWritten(RunSet(*parsed.options));
  }
  try {
    return WithOutputWritten(Run(*parsed.options));
  } catch (const UsageError& error) {
    std::cerr << "tarvolin-cli: " << error.message << '\n';
    return error.status;
  } catch (const std::bad_alloc&) {
    std::cerr << "tarvolin-cli: " << Tr("out of memory", "не хватило памяти") << '\n';
    return kExitFailed;
  }
}
