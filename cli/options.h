// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of tarvolin-cli, read by getopt_long from two tables: the commands, each with
// its operands and the options it takes, and the options, each with what it sets. A new command
// or option is a row of each table (options.cpp) and a line of the usage.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "actions/action_runner.h"

namespace tarvolin::cli {

enum class Command { kScan, kCheck, kCopy, kMove, kDelete, kHelp, kVersion };

struct Options {
  Command command = Command::kHelp;
  std::vector<std::string> pages;  // host paths as given, in their order; check: folders too
  std::string pageList;     // --from: host path of a file naming pages, one a line; "-" for stdin
  std::string destination;  // host path of the destination directory, copy and move only
  std::string extensionFile;
  Scope scope = Scope::kPageAndFiles;
  int depth = -1;        // check: the levels of subfolders walked at most, -1 all of them
  bool orphans = false;  // check lists the files of the folders that no page names
  bool keepCase = false;
  bool keepFolders = false;
  bool rewrite = false;  // copy and move write the copies' references anew
  bool webPaths = false;
  bool yes = false;
  bool json = false;
  bool text = false;
  bool quiet = false;        // nothing but errors on standard error, no plain-text report
  bool outside = false;      // move and delete take the files outside the page's folder along
  bool shared = false;       // move and delete take the files other pages use along
  bool linkedPages = false;  // move and delete take the listed pages of their own along
  bool trash = false;        // delete into the desktop's trash
};

// The options, or the one-line reason why the arguments are not usable.
struct Parsed {
  std::optional<Options> options;
  std::string error;
};

// args: the arguments after the program's name, UTF-8. "--" ends the options; a long option may
// be shortened to any start that names it alone and takes its value as --ext=FILE or --ext FILE.
Parsed ParseArguments(const std::vector<std::string>& args);

// The pages of a --from list: one a line, empty lines skipped, a line's end "\r\n" or "\n".
std::vector<std::string> PagesOfList(const std::string& contents);

// Whether copy, move or delete acts on a set of pages (several, or those of a --from list) as one
// action, rather than on the one page given.
bool ActsOnASet(const Options& options);

// The usage --help prints, in the run's language.
const char* Usage();

}  // namespace tarvolin::cli
