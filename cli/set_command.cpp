// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/set_command.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "actions/page_set.h"
#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "cli/progress_line.h"
#include "cli/report.h"
#include "cli/terminal_desktop.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/folder_lister.h"
#include "platform/host_file_system.h"
#include "platform/host_path.h"

namespace tarvolin::cli {

const char* const kSetUsage = R"(
Several pages:
  tarvolin-cli copy PAGE... DEST_DIR, move PAGE... DEST_DIR, delete PAGE... (or --from FILE, one
          page a line, with or without pages given) act on all the pages as one action: the
          files of all of them each once, one question for each guard, one result. With
          --keep-folders the pages and their files keep their places below the folder common to
          all of them. Move and delete keep the files that pages outside the set use (the other
          pages of the folders of the set's pages), the files outside the folder that holds all
          the pages and the listed pages that are not in the set, unless --shared, --outside or
          --linked-pages takes them along. --rewrite takes one page. The plain output lists the
          pages and the files, "*" in front of each one handled; --json prints one object:
          {pages, entries: [{path, page, handled, destination, reason}], handled, total}.
)";

namespace {

struct Failure {
  std::string message;
  int status = 2;
};

struct SetOptions {
  Action action = Action::kCopy;
  std::vector<std::string> pages;  // as given
  std::string destination;
  std::string fromFile;
  std::string extensionFile;
  Scope scope = Scope::kPageAndFiles;
  bool keepCase = false;
  bool keepFolders = false;
  bool webPaths = false;
  bool yes = false;
  bool json = false;
  bool quiet = false;
  bool outside = false;
  bool shared = false;
  bool linkedPages = false;
  bool trash = false;
};

bool TakesValue(const std::string& arg) {
  return arg == "--ext" || arg == "--from";
}

// The words that are no options, the values of options apart.
std::vector<std::string> Positional(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (TakesValue(args[i])) {
      ++i;
    } else if (args[i].size() <= 1 || args[i][0] != '-') {
      words.push_back(args[i]);
    }
  }
  return words;
}

SetOptions Parse(const std::vector<std::string>& args) {
  SetOptions options;
  bool filesOnly = false;
  bool pageOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (TakesValue(arg)) {
      if (i + 1 == args.size()) {
        throw Failure{arg + " needs a file name"};
      }
      (arg == "--ext" ? options.extensionFile : options.fromFile) = args[++i];
    } else if (arg == "--files-only") {
      filesOnly = true;
    } else if (arg == "--page-only") {
      pageOnly = true;
    } else if (arg == "--keep-case") {
      options.keepCase = true;
    } else if (arg == "--keep-folders") {
      options.keepFolders = true;
    } else if (arg == "--web-paths") {
      options.webPaths = true;
    } else if (arg == "--yes") {
      options.yes = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--outside") {
      options.outside = true;
    } else if (arg == "--shared") {
      options.shared = true;
    } else if (arg == "--linked-pages") {
      options.linkedPages = true;
    } else if (arg == "--trash") {
      options.trash = true;
    } else if (arg == "--rewrite") {
      throw Failure{"--rewrite takes one page"};
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw Failure{"unknown option " + arg};
    }
  }
  std::vector<std::string> words = Positional(args);
  const std::string command = words.front();
  words.erase(words.begin());
  options.action = command == "move"     ? Action::kMove
                   : command == "delete" ? Action::kDelete
                                         : Action::kCopy;
  if (options.action != Action::kDelete) {
    if (words.empty()) {
      throw Failure{command + " takes PAGE... and DEST_DIR"};
    }
    options.destination = words.back();
    words.pop_back();
  }
  options.pages = std::move(words);
  if (filesOnly && pageOnly) {
    throw Failure{"--files-only and --page-only exclude each other"};
  }
  options.scope = filesOnly  ? Scope::kFilesOnly
                  : pageOnly ? Scope::kPageOnly
                             : Scope::kPageAndFiles;
  if (options.action == Action::kDelete && (options.keepCase || options.keepFolders)) {
    throw Failure{std::string("delete takes no ") +
                  (options.keepCase ? "--keep-case" : "--keep-folders")};
  }
  if (options.action == Action::kCopy &&
      (options.outside || options.shared || options.linkedPages)) {
    throw Failure{"only move and delete take --outside, --shared and --linked-pages"};
  }
  if (options.action != Action::kDelete && options.trash) {
    throw Failure{"only delete takes --trash"};
  }
  return options;
}

std::string ProgramPath(const std::string& hostPath) {
  const auto path = ProgramPathOfArgument(hostPath);
  if (!path) {
    throw Failure{hostPath +
                  ": the name cannot be used (it holds a backslash inside a name or is not "
                  "valid UTF-8)"};
  }
  return *path;
}

// The pages given, then those the file lists, one a line (blank lines skipped, CR LF taken).
std::vector<std::string> PagesOf(const SetOptions& options, FileSystem& fs) {
  std::vector<std::string> given = options.pages;
  if (!options.fromFile.empty()) {
    std::ifstream in(options.fromFile, std::ios::binary);
    if (!in) {
      throw Failure{options.fromFile + ": cannot read the list of pages"};
    }
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      if (!line.empty()) {
        given.push_back(line);
      }
    }
  }
  if (given.empty()) {
    throw Failure{"no page given"};
  }
  std::vector<std::string> pages;
  for (const std::string& page : given) {
    std::string path = ProgramPath(page);
    if (!fs.FileExists(path)) {
      throw Failure{page + ": no such file (or not a regular file)"};
    }
    pages.push_back(std::move(path));
  }
  return pages;
}

TextLines Extensions(FileSystem& fs, const SetOptions& options) {
  if (options.extensionFile.empty()) {
    TextLines defaults{DefaultExtensions(), true};
    if (options.webPaths) {
      AddMissingWebExtensions(defaults);
    }
    return defaults;
  }
  std::string contents;
  if (!fs.ReadWholeFile(ProgramPath(options.extensionFile), contents, kMaxPageBytes)) {
    throw Failure{options.extensionFile + ": cannot read the extension list"};
  }
  return TextLines::FromText(std::move(contents));
}

const char* VerbOf(Action action) {
  return action == Action::kMove ? "moving" : action == Action::kDelete ? "deleting" : "copying";
}

// The entries the guards left, on standard error.
void TellLeft(const PreparedSetAction& prepared) {
  const struct {
    EntryReason reason;
    const char* heading;
  } groups[] = {
      {EntryReason::kLinkedPage,
       "kept, linked pages not in the set (--linked-pages takes them along)"},
      {EntryReason::kOutside, "left alone, outside the pages' folder (--outside takes them along)"},
      {EntryReason::kShared, "kept, pages outside the set use them (--shared takes them along)"},
      {EntryReason::kUnchecked,
       "kept, not checked: a page or folder could not be read (--shared takes them along)"},
  };
  for (const auto& group : groups) {
    bool headed = false;
    for (const PlannedEntry& entry : prepared.plan.entries) {
      if (entry.leftBecause != group.reason) {
        continue;
      }
      if (!headed) {
        std::cerr << group.heading << ":\n";
        headed = true;
      }
      std::cerr << "  " << PlainLine(ShownPath(entry.source)) << '\n';
    }
  }
}

void PrintText(const PreparedSetAction& prepared, const ActionResult& result) {
  for (const bool pages : {true, false}) {
    std::cout << (pages ? "pages:\n" : "files:\n");
    for (std::size_t i = 0; i < result.entries.size(); ++i) {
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

int Run(const SetOptions& options) {
  const auto hostFileSystem = MakeHostFileSystem();
  FileSystem& fs = *hostFileSystem;
  const std::vector<std::string> pages = PagesOf(options, fs);
  std::string destination;
  if (options.action != Action::kDelete) {
    destination = ProgramPath(options.destination);
    if (!fs.DirectoryExists(destination)) {
      throw Failure{options.destination + ": is not a directory"};
    }
  }
  if (options.action != Action::kCopy && !options.yes && !StandardInputIsTerminal()) {
    throw Failure{"standard input is not a terminal: confirm with --yes"};
  }
  WindowState settings;
  settings.extensions = Extensions(fs, options);
  settings.lowerCaseNames = !options.keepCase;
  settings.webPaths = options.webPaths;
  settings.keepFolders = options.keepFolders;
  settings.useTrash = options.trash;
  const LoadedPageSet set = LoadPageSet(pages, settings, fs);
  if (!set.error.empty()) {
    throw Failure{PlainLine(set.error), 1};
  }
  TerminalDesktop desktop(destination, options.yes, options.quiet);
  NoFeedback feedback;
  const RemovalPolicy policy{options.outside ? Settle::kInclude : Settle::kLeave,
                             options.shared ? Settle::kInclude : Settle::kLeave,
                             options.linkedPages ? Settle::kInclude : Settle::kLeave};
  const auto folders = MakeHostFolderLister(*hostFileSystem);
  const PreparedSetAction prepared =
      PrepareSetAction(set, options.action, options.scope, settings, fs, *folders,
                       {desktop, desktop, feedback}, policy);
  switch (prepared.outcome) {
    case ActionOutcome::kRefused:
      std::cerr << "not confirmed: nothing was done\n";
      return 1;
    case ActionOutcome::kEmptyList:
      if (!options.quiet) {
        std::cerr << "the pages name no files: nothing was done\n";
      }
      return options.scope == Scope::kFilesOnly ? 0 : 1;
    case ActionOutcome::kOwnDirectory:
      std::cerr << "the destination is the folder of one of the pages: nothing was done\n";
      return 1;
    case ActionOutcome::kNoDestination:
      return 1;
    case ActionOutcome::kDone:
      break;
  }
  if (!options.quiet) {
    TellLeft(prepared);
  }
  ProgressLine line(std::cerr, !options.quiet && StandardErrorIsTerminal(), VerbOf(options.action));
  const ActionResult result =
      CarryOutAction(prepared.plan, fs, line.Enabled() ? line.Callback() : ProgressCallback());
  line.Finish();
  desktop.ShowMessage(ResultMessage(result));
  if (options.json) {
    PrintJson(set, prepared, result);
  } else if (!options.quiet) {
    PrintText(prepared, result);
  }
  return result.AllHandled() ? 0 : 1;
}

}  // namespace

bool IsSetCommand(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      return false;
    }
  }
  const std::vector<std::string> words = Positional(args);
  if (words.empty() || (words[0] != "copy" && words[0] != "move" && words[0] != "delete")) {
    return false;
  }
  const bool from = std::find(args.begin(), args.end(), "--from") != args.end();
  // The command and, for copy and move, the destination are no pages.
  const std::size_t others = words[0] == "delete" ? 1 : 2;
  return from || words.size() > others + 1;
}

int RunSetCommand(const std::vector<std::string>& args) {
  try {
    return Run(Parse(args));
  } catch (const Failure& failure) {
    std::cerr << "tarvolin-cli: " << failure.message << (failure.status == 2 ? " (see --help)" : "")
              << '\n';
    return failure.status;
  }
}

}  // namespace tarvolin::cli
