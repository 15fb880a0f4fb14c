// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/set_command.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "actions/page_set.h"
#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "cli/language.h"
#include "cli/progress_line.h"
#include "cli/report.h"
#include "cli/terminal_desktop.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/folder_lister.h"
#include "platform/host_file_system.h"
#include "platform/host_path.h"

namespace tarvolin::cli {

namespace {

// Carries out a copy, move or delete of a set of pages, from the command line options to the exit
// status. Run first turns the given names into program paths and checks them, then loads the
// pages, prepares a plan, carries it out and prints the result. Only the last of these steps acts
// on the plan, so a bad name or an unconfirmed action ends the run before it. Helpers give up by
// throwing a Failure, which RunSet turns into a line on standard error and an exit status, 2
// unless the thrower sets another. The report goes to standard output; questions, progress and
// messages go to standard error, so the report can be piped.
struct Failure {
  std::string message;
  int status = 2;
};

// Turns a path as typed into a program path, or throws with the typed path at the head of the
// message, so callers need not test the result.
std::string ProgramPath(const std::string& hostPath) {
  const auto path = ProgramPathOfArgument(hostPath);
  if (!path) {
    throw Failure{hostPath + Tr(": the name cannot be used (it holds a backslash inside a name "
                                "or is not valid UTF-8)",
                                ": имя нельзя использовать (в нём обратная косая черта внутри "
                                "имени, или это не UTF-8)")};
  }
  return *path;
}

// The pages given, then those of the --from list ("-": standard input).
std::vector<std::string> PagesOf(const Options& options, FileSystem& fs) {
  std::vector<std::string> given = options.pages;
  if (!options.pageList.empty()) {
    std::string contents;
    // Standard input is read to its end here. A piped list therefore leaves nothing for later
    // questions: Confirm then returns false and Choose returns 2, the cancelling button, unless
    // --yes answers for them.
    if (options.pageList == "-") {
      contents.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else if (!fs.ReadWholeFile(ProgramPath(options.pageList), contents, kMaxPageBytes)) {
      throw Failure{options.pageList +
                    Tr(": cannot read the list of pages", ": не удалось прочесть список страниц")};
    }
    const std::vector<std::string> listed = PagesOfList(contents);
    given.insert(given.end(), listed.begin(), listed.end());
  }
  if (given.empty()) {
    throw Failure{Tr("no page given", "не задано ни одной страницы")};
  }
  // Names from both sources pass the same checks, in the order given. One missing page throws and
  // stops the whole set, rather than leaving the action to run on the rest.
  std::vector<std::string> pages;
  for (const std::string& page : given) {
    std::string path = ProgramPath(page);
    if (!fs.FileExists(path)) {
      throw Failure{page + Tr(": no such file (or not a regular file)",
                              ": нет такого файла (или это не обычный файл)")};
    }
    pages.push_back(std::move(path));
  }
  return pages;
}

// The web extensions are added only to the default list; an extension file of the user's own is
// taken as it stands, with web paths or without.
TextLines Extensions(FileSystem& fs, const Options& options) {
  if (options.extensionFile.empty()) {
    TextLines defaults{DefaultExtensions(), true};
    if (options.webPaths) {
      AddMissingWebExtensions(defaults);
    }
    return defaults;
  }
  std::string contents;
  if (!fs.ReadWholeFile(ProgramPath(options.extensionFile), contents, kMaxPageBytes)) {
    throw Failure{options.extensionFile + Tr(": cannot read the extension list",
                                             ": не удалось прочесть список расширений")};
  }
  return TextLines::FromText(std::move(contents));
}

const char* VerbOf(Action action) {
  return action == Action::kMove     ? Tr("moving", "перенос")
         : action == Action::kDelete ? Tr("deleting", "удаление")
                                     : Tr("copying", "копирование");
}

// Whatever is neither move nor delete becomes a copy, so a new command needs its own case here
// before it reaches RunSet.
Action ActionOf(Command command) {
  return command == Command::kMove     ? Action::kMove
         : command == Command::kDelete ? Action::kDelete
                                       : Action::kCopy;
}

// The entries the guards left, on standard error.
void TellLeft(const PreparedSetAction& prepared) {
  const struct {
    EntryReason reason;
    const char* heading;
  } groups[] = {
      {EntryReason::kLinkedPage,
       Tr("kept, linked pages not in the set (--linked-pages takes them along)",
          "оставлены, страницы по ссылкам вне набора (--linked-pages берёт их с собой)")},
      {EntryReason::kOutside,
       Tr("left alone, outside the pages' folder (--outside takes them along)",
          "не тронуты, вне папки страниц (--outside берёт их с собой)")},
      {EntryReason::kShared,
       Tr("kept, pages outside the set use them (--shared takes them along)",
          "оставлены, их используют страницы вне набора (--shared берёт их с собой)")},
      {EntryReason::kUnchecked,
       Tr("kept, not checked: a page or folder could not be read (--shared takes them along)",
          "оставлены, не проверены: не удалось прочесть страницу или папку (--shared берёт их "
          "с собой)")},
  };
  // The entries are walked once for each group, so the output follows the order of groups, not of
  // the plan: a shared entry planned before an outside one is still told after it. An entry left
  // for a reason not among the groups is not told here.
  for (const auto& group : groups) {
    bool headed = false;
    for (const PlannedEntry& entry : prepared.plan.entries) {
      if (entry.leftBecause != group.reason) {
        continue;
      }
      // The heading waits for the first match, so a group without entries prints nothing.
      if (!headed) {
        std::cerr << group.heading << ":\n";
        headed = true;
      }
      std::cerr << "  " << PlainLine(ShownPath(entry.source)) << '\n';
    }
  }
}

// Two passes over the same entries put the pages before the files. A handled entry reads "
// *path", one not handled "  path    (reason)".
void PrintText(const PreparedSetAction& prepared, const ActionResult& result) {
  for (const bool pages : {true, false}) {
    std::cout << (pages ? "pages:\n" : "files:\n");
    for (std::size_t i = 0; i < result.entries.size(); ++i) {
      // pageEntries is read by the index of result.entries, so both must keep the same order and
      // pageEntries must be at least as long.
      if (prepared.pageEntries[i] != pages) {
        continue;
      }
      const EntryOutcome& entry = result.entries[i];
      std::cout << "  " << (entry.Handled() ? "*" : "") << PlainLine(ShownPath(entry.source));
      if (!entry.Handled()) {
        std::cout << "    (" << ReasonWord(entry) << ')';
      }
      std::cout << '\n';
    }
  }
}

// Writes the object by hand on one line. JsonText brings its own quotes and escapes, so the null,
// true and false beside it are written bare; the reason is null just when the entry was handled.
void PrintJson(const LoadedPageSet& set, const PreparedSetAction& prepared,
               const ActionResult& result) {
  std::cout << "{\"pages\": [";
  for (std::size_t i = 0; i < set.pages.size(); ++i) {
    std::cout << (i == 0 ? "" : ", ") << JsonText(ShownPath(set.pages[i].pagePath));
  }
  std::cout << "], \"entries\": [";
  for (std::size_t i = 0; i < result.entries.size(); ++i) {
    const EntryOutcome& entry = result.entries[i];
    std::cout << (i == 0 ? "" : ", ") << "{\"path\": " << JsonText(ShownPath(entry.source))
              << ", \"page\": " << (prepared.pageEntries[i] ? "true" : "false")
              << ", \"handled\": " << (entry.Handled() ? "true" : "false") << ", \"destination\": "
              << (entry.destination ? JsonText(ShownPath(*entry.destination)) : "null")
              << ", \"reason\": "
              << (entry.Handled() ? "null" : JsonText(std::string(ReasonWord(entry)))) << '}';
  }
  std::cout << "], \"handled\": " << result.HandledCount()
            << ", \"total\": " << result.entries.size() << "}\n";
}

int Run(const Options& options) {
  const auto hostFileSystem = MakeHostFileSystem();
  FileSystem& fs = *hostFileSystem;
  const std::vector<std::string> pages = PagesOf(options, fs);
  std::string destination;
  const Action action = ActionOf(options.command);
  // A delete has no destination: the string stays empty and no directory is looked for.
  if (action != Action::kDelete) {
    destination = ProgramPath(options.destination);
    if (!fs.DirectoryExists(destination)) {
      throw Failure{options.destination + Tr(": is not a directory", ": это не папка")};
    }
  }
  // Move and delete have to be confirmed, and without a terminal the answer would be read from
  // piped data. Asking for --yes here ends the run before the pages are loaded.
  if (action != Action::kCopy && !options.yes && !StandardInputIsTerminal()) {
    throw Failure{Tr("standard input is not a terminal: confirm with --yes",
                     "стандартный ввод не терминал: подтвердите с --yes")};
  }
  WindowState settings;
  settings.extensions = Extensions(fs, options);
  settings.lowerCaseNames = !options.keepCase;
  settings.webPaths = options.webPaths;
  settings.keepFolders = options.keepFolders;
  settings.useTrash = options.trash;
  const LoadedPageSet set = LoadPageSet(pages, settings, fs);
  if (!set.error.empty()) {
    // Status 1 marks trouble with the pages rather than with the command line, so RunSet leaves
    // out the hint at --help.
    throw Failure{PlainLine(set.error), 1};
  }
  // One object serves below as both the asker of questions and the file dialogs; its save dialog
  // answers with this destination without asking.
  TerminalDesktop desktop(destination, options.yes, options.quiet);
  NoFeedback feedback;
  const RemovalPolicy policy{options.outside ? Settle::kInclude : Settle::kLeave,
                             options.shared ? Settle::kInclude : Settle::kLeave,
                             options.linkedPages ? Settle::kInclude : Settle::kLeave};
  const auto folders = MakeHostFolderLister(*hostFileSystem);
  const PreparedSetAction prepared = PrepareSetAction(
      set, action, options.scope, settings, fs, *folders, {desktop, desktop, feedback}, policy);
  switch (prepared.outcome) {
    case ActionOutcome::kRefused:
      std::cerr << Tr("not confirmed: nothing was done", "не подтверждено: ничего не сделано")
                << '\n';
      return 1;
    case ActionOutcome::kEmptyList:
      if (!options.quiet) {
        std::cerr << Tr("the pages name no files: nothing was done",
                        "страницы не называют файлов: ничего не сделано")
                  << '\n';
      }
      // With files only, an empty list means there was nothing to do, which counts as success; in
      // other scopes it gives 1. --quiet silences the message but not the status.
      return options.scope == Scope::kFilesOnly ? 0 : 1;
    case ActionOutcome::kOwnDirectory:
      std::cerr << Tr("the destination is the folder of one of the pages: nothing was done",
                      "папка назначения — папка одной из страниц: ничего не сделано")
                << '\n';
      return 1;
    case ActionOutcome::kNoDestination:
      return 1;
    case ActionOutcome::kDone:
      break;
  }
  if (!options.quiet) {
    TellLeft(prepared);
  }
  // Drawn only when standard error is a terminal, so a redirected log gets no progress text.
  ProgressLine line(std::cerr, !options.quiet && StandardErrorIsTerminal(), VerbOf(action),
                    ProgressLine::StyleFor(std::getenv("TERM")));
  // The callback holds a pointer to line, which must outlive this call. A line that is not enabled
  // passes an empty callback instead.
  const ActionResult result =
      CarryOutAction(prepared.plan, fs, line.Enabled() ? line.Callback() : ProgressCallback());
  // Must come before the message: both write to standard error, and the message would otherwise
  // continue the progress line.
  line.Finish();
  desktop.ShowMessage(ResultMessage(result));
  // JSON was asked for by name, so it is printed even with --quiet, which drops only the plain
  // report.
  if (options.json) {
    PrintJson(set, prepared, result);
  } else if (!options.quiet) {
    PrintText(prepared, result);
  }
  return result.AllHandled() ? 0 : 1;
}

}  // namespace

// Only Failure is caught; any other exception goes on to the caller.
int RunSet(const Options& options) {
  try {
    return Run(options);
  } catch (const Failure& failure) {
    std::cerr << "tarvolin-cli: " << failure.message
              << (failure.status == 2 ? Tr(" (see --help)", " (см. --help)") : "") << '\n';
    return failure.status;
  }
}

}  // namespace tarvolin::cli
