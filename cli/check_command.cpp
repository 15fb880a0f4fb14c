// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/check_command.h"

#include <charconv>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "analysis/default_extensions.h"
#include "analysis/folder_check.h"
#include "analysis/page_loader.h"
#include "cli/report.h"
#include "platform/console.h"
#include "platform/folder_lister.h"
#include "platform/host_file_system.h"
#include "platform/host_path.h"

namespace tarvolin::cli {

const char* const kCheckUsage = R"(
Whole folders:
  tarvolin-cli check FOLDER|PAGE... [--depth N] [--orphans] [--web-paths] [--ext FILE] [--json]
                    [--quiet]

check     analyses every page (*.htm, *.html, *.shtml, *.xhtml, any letter case) of the folders
          given and of their subfolders, and every page given, as scan does, on all cores, and
          prints each page that names missing files with those files: the 0-based line that
          names each, and with --web-paths the style sheet that does (its line, then the page
          line of the sheet). Then a summary: pages, files named, missing files, pages with
          missing files. Exit status 1 when anything is missing or a page or folder could not
          be read.
  --depth N       walk N levels of subfolders at most (0: the folders given alone)
  --orphans       list the files of the walked folders that no page names (pages excepted)
  --json          JSON Lines: one object a page, {page, files, missing: [{path, line, via}],
                  error}, via null or {sheet, line}, error null or why the page could not be
                  read; then {summary: {pages, unreadPages, filesNamed, missing, missingFiles,
                  pagesWithMissing, unlistedFolders, orphans}}, orphans with --orphans only
)";

namespace {

struct CheckOptions {
  std::vector<std::string> targets;
  std::string extensionFile;
  int depth = -1;
  bool orphans = false;
  bool webPaths = false;
  bool json = false;
  bool quiet = false;
};

struct Failure {
  std::string message;
  int status = 2;
};

// Options that take the next argument as their value.
bool TakesValue(const std::string& arg) {
  return arg == "--ext" || arg == "--depth";
}

CheckOptions Parse(const std::vector<std::string>& args) {
  CheckOptions options;
  bool commandSeen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (TakesValue(arg)) {
      if (i + 1 == args.size()) {
        throw Failure{arg + (arg == "--ext" ? " needs a file name" : " needs a number")};
      }
      const std::string& value = args[++i];
      if (arg == "--ext") {
        options.extensionFile = value;
        continue;
      }
      int depth = -1;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), depth);
      if (error != std::errc() || end != value.data() + value.size() || depth < 0) {
        throw Failure{"--depth takes a number of levels, 0 or more"};
      }
      options.depth = depth;
    } else if (arg == "--orphans") {
      options.orphans = true;
    } else if (arg == "--web-paths") {
      options.webPaths = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw Failure{"check takes no option " + arg};
    } else if (!commandSeen) {
      commandSeen = true;  // "check" itself
    } else {
      options.targets.push_back(arg);
    }
  }
  if (options.targets.empty()) {
    throw Failure{"check takes at least one FOLDER or PAGE"};
  }
  return options;
}

TextLines Extensions(FileSystem& fs, const CheckOptions& options) {
  if (options.extensionFile.empty()) {
    TextLines defaults{DefaultExtensions(), true};
    if (options.webPaths) {
      AddMissingWebExtensions(defaults);
    }
    return defaults;
  }
  const auto path = ProgramPathOfArgument(options.extensionFile);
  std::string contents;
  if (!path || !fs.ReadWholeFile(*path, contents, kMaxPageBytes)) {
    throw Failure{options.extensionFile + ": cannot read the extension list"};
  }
  return TextLines::FromText(std::move(contents));
}

std::string Shown(const std::string& path) {
  return PlainLine(ShownPath(path));
}

void PrintPageText(std::ostream& out, const PageCheck& page) {
  if (page.error.empty() && page.missing.empty()) {
    return;
  }
  out << Shown(page.page) << '\n';
  if (!page.error.empty()) {
    out << "  not read: " << PlainLine(page.error) << '\n';
  }
  for (const MissingFile& missing : page.missing) {
    out << "  " << Shown(missing.path) << "    line ";
    if (missing.via) {
      out << missing.via->line << " of " << Shown(missing.via->sheet) << " (page line "
          << missing.line << ')';
    } else {
      out << missing.line;
    }
    out << '\n';
  }
}

void PrintSummaryText(std::ostream& out, const CheckSummary& summary, bool orphans) {
  for (const std::string& folder : summary.unlistedFolders) {
    out << "folder not listed: " << Shown(folder) << '\n';
  }
  if (orphans) {
    out << "files no page names: " << summary.orphans.size() << '\n';
    for (const std::string& orphan : summary.orphans) {
      out << "  " << Shown(orphan) << '\n';
    }
  }
  out << "pages: " << summary.pages << ", files named: " << summary.filesNamed
      << ", missing: " << summary.missing << " (" << summary.missingFiles
      << " different files), pages with missing files: " << summary.pagesWithMissing;
  if (summary.unreadPages != 0) {
    out << ", pages not read: " << summary.unreadPages;
  }
  if (summary.cancelled) {
    out << ", stopped before the end";
  }
  out << '\n';
}

void PrintPageJson(std::ostream& out, const PageCheck& page) {
  out << "{\"page\": " << JsonText(ShownPath(page.page)) << ", \"files\": " << page.files
      << ", \"missing\": [";
  for (std::size_t i = 0; i < page.missing.size(); ++i) {
    const MissingFile& missing = page.missing[i];
    out << (i == 0 ? "" : ", ") << "{\"path\": " << JsonText(ShownPath(missing.path))
        << ", \"line\": " << missing.line << ", \"via\": ";
    if (missing.via) {
      out << "{\"sheet\": " << JsonText(ShownPath(missing.via->sheet))
          << ", \"line\": " << missing.via->line << '}';
    } else {
      out << "null";
    }
    out << '}';
  }
  out << "], \"error\": " << (page.error.empty() ? std::string("null") : JsonText(page.error))
      << "}\n";
}

void PrintPathsJson(std::ostream& out, const std::vector<std::string>& paths) {
  out << '[';
  for (std::size_t i = 0; i < paths.size(); ++i) {
    out << (i == 0 ? "" : ", ") << JsonText(ShownPath(paths[i]));
  }
  out << ']';
}

void PrintSummaryJson(std::ostream& out, const CheckSummary& summary, bool orphans) {
  out << "{\"summary\": {\"pages\": " << summary.pages
      << ", \"unreadPages\": " << summary.unreadPages << ", \"filesNamed\": " << summary.filesNamed
      << ", \"missing\": " << summary.missing << ", \"missingFiles\": " << summary.missingFiles
      << ", \"pagesWithMissing\": " << summary.pagesWithMissing << ", \"unlistedFolders\": ";
  PrintPathsJson(out, summary.unlistedFolders);
  if (orphans) {
    out << ", \"orphans\": ";
    PrintPathsJson(out, summary.orphans);
  }
  out << "}}\n";
}

// "checking: 120 of 10000 pages" on a terminal, rewritten at most ten times a second.
class PageProgress {
 public:
  explicit PageProgress(bool enabled) : enabled_(enabled) {}
  ~PageProgress() {
    if (shown_) {
      std::cerr << '\n';
    }
  }
  PageProgress(const PageProgress&) = delete;
  PageProgress& operator=(const PageProgress&) = delete;

  CheckProgress Callback() {
    if (!enabled_) {
      return {};
    }
    return [this](std::size_t done, std::size_t total) {
      const auto now = std::chrono::steady_clock::now();
      if (done == total || now - last_ >= std::chrono::milliseconds(100)) {
        last_ = now;
        shown_ = true;
        std::cerr << "\rchecking: " << done << " of " << total << " pages" << std::flush;
      }
      return true;
    };
  }

 private:
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_{};
};

int Run(const CheckOptions& options) {
  const auto hostFileSystem = MakeHostFileSystem();
  FileSystem& fs = *hostFileSystem;
  CheckRequest request;
  request.depth = options.depth;
  request.orphans = options.orphans;
  for (const std::string& target : options.targets) {
    const auto path = ProgramPathOfArgument(target);
    if (!path) {
      throw Failure{target +
                    ": the name cannot be used (it holds a backslash inside a name or is not "
                    "valid UTF-8)"};
    }
    if (!fs.DirectoryExists(*path) && !fs.FileExists(*path)) {
      throw Failure{target + ": no such folder or page"};
    }
    request.targets.push_back(*path);
  }
  WindowState settings;
  settings.extensions = Extensions(fs, options);
  settings.webPaths = options.webPaths;
  const auto folders = MakeHostFolderLister(*hostFileSystem);
  PageProgress progress(!options.quiet && !options.json && StandardErrorIsTerminal());
  const CheckReport report =
      CheckPages(request, settings, fs, *folders, progress.Callback(),
                 []() -> std::unique_ptr<FileSystem> { return MakeHostFileSystem(); });
  if (options.json) {
    for (const PageCheck& page : report.pages) {
      PrintPageJson(std::cout, page);
    }
    PrintSummaryJson(std::cout, report.summary, options.orphans);
  } else if (!options.quiet) {
    for (const PageCheck& page : report.pages) {
      PrintPageText(std::cout, page);
    }
    PrintSummaryText(std::cout, report.summary, options.orphans);
  }
  return report.summary.Clean() ? 0 : 1;
}

}  // namespace

bool IsCheckCommand(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      return false;
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (TakesValue(args[i])) {
      ++i;
    } else if (args[i].empty() || args[i][0] != '-') {
      return args[i] == "check";
    }
  }
  return false;
}

int RunCheckCommand(const std::vector<std::string>& args) {
  try {
    return Run(Parse(args));
  } catch (const Failure& failure) {
    std::cerr << "tarvolin-cli: " << failure.message << " (see --help)\n";
    return failure.status;
  }
}

}  // namespace tarvolin::cli
