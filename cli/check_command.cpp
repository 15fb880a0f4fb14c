// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/check_command.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "analysis/default_extensions.h"
#include "analysis/folder_check.h"
#include "analysis/page_loader.h"
#include "cli/language.h"
#include "cli/report.h"
#include "platform/console.h"
#include "platform/folder_lister.h"
#include "platform/host_file_system.h"
#include "platform/host_path.h"

namespace tarvolin::cli {

namespace {

// Carries out the check command: turns the options into a request, has CheckPages examine the
// pages, and prints its report as text or JSON. Run does this in order and throws this type for
// input it cannot use, which RunCheck turns into a line on standard error and an exit status.
// Targets and the extension list are settled before the check starts, so such a failure leaves
// standard output empty. The Print functions only format the finished report, while PageProgress
// writes to standard error as the check runs.
struct Failure {
  std::string message;
  int status = 2;
};

// A list given by the user is taken as it stands: the web extensions are added to the defaults
// only, even when webPaths is set.
TextLines Extensions(FileSystem& fs, const Options& options) {
  if (options.extensionFile.empty()) {
    TextLines defaults{DefaultExtensions(), true};
    if (options.webPaths) {
      AddMissingWebExtensions(defaults);
    }
    return defaults;
  }
  const auto path = ProgramPathOfArgument(options.extensionFile);
  std::string contents;
  // An unusable name and a failed read end in the same message; the test of path comes first
  // because it is dereferenced right after.
  if (!path || !fs.ReadWholeFile(*path, contents, kMaxPageBytes)) {
    throw Failure{options.extensionFile + Tr(": cannot read the extension list",
                                             ": не удалось прочесть список расширений")};
  }
  return TextLines::FromText(std::move(contents));
}

// For the text report only; the JSON functions hand ShownPath's result to JsonText instead.
std::string Shown(const std::string& path) {
  return PlainLine(ShownPath(path));
}

// A page with neither an error nor a missing file prints nothing, so the text report lists only
// pages that need attention. The JSON report has a line for every page.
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
  // The count is printed even when it is 0, which tells a search that found nothing from one that
  // was not asked for.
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

// Writes one complete object and a line break, so a reader can take the output line by line. The
// keys are the same for every page: via and error become null rather than being left out.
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
  // Without the option the key is absent; with it, an empty array means that no orphan was found.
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
  // Ends the line that '\r' kept rewriting, but only if one was written, so a disabled or unused
  // object leaves standard error untouched.
  ~PageProgress() {
    if (shown_) {
      std::cerr << '\n';
    }
  }
  // The callback holds this, and a copy would also print a second closing line break.
  PageProgress(const PageProgress&) = delete;
  PageProgress& operator=(const PageProgress&) = delete;

  // The callback refers to this object, which must therefore outlive it; Run keeps it as a local
  // beyond the call of CheckPages. When disabled, an empty callback is returned.
  CheckProgress Callback() {
    if (!enabled_) {
      return {};
    }
    return [this](std::size_t done, std::size_t total) {
      const auto now = std::chrono::steady_clock::now();
      // The last count is let through whatever the time, so the line does not stop short of the
      // total.
      if (done == total || now - last_ >= std::chrono::milliseconds(100)) {
        last_ = now;
        shown_ = true;
        std::cerr << '\r'
                  << Fill(Tr("checking: %1 of %2 pages", "проверка: %1 из %2 страниц"),
                          {std::to_string(done), std::to_string(total)})
                  << std::flush;
      }
      return true;
    };
  }

 private:
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_{};
};

int Run(const Options& options) {
  const auto hostFileSystem = MakeHostFileSystem();
  FileSystem& fs = *hostFileSystem;
  CheckRequest request;
  request.depth = options.depth;
  request.orphans = options.orphans;
  // All targets are tested before any page is checked, so one bad name among good ones ends the
  // command with status 2 and no partial report. The message repeats the argument as the user
  // typed it.
  for (const std::string& target : options.pages) {
    const auto path = ProgramPathOfArgument(target);
    if (!path) {
      throw Failure{target + Tr(": the name cannot be used (it holds a backslash inside a name "
                                "or is not valid UTF-8)",
                                ": имя нельзя использовать (в нём обратная косая черта внутри "
                                "имени, или это не UTF-8)")};
    }
    if (!fs.DirectoryExists(*path) && !fs.FileExists(*path)) {
      throw Failure{target + Tr(": no such folder or page", ": нет такой папки или страницы")};
    }
    request.targets.push_back(*path);
  }
  WindowState settings;
  settings.extensions = Extensions(fs, options);
  settings.webPaths = options.webPaths;
  const auto folders = MakeHostFolderLister(*hostFileSystem);
  // Rewriting a line makes sense on a terminal only; with standard error sent to a file, the
  // counts would pile up there.
  PageProgress progress(!options.quiet && !options.json && StandardErrorIsTerminal());
  const CheckReport report =
      CheckPages(request, settings, fs, *folders, progress.Callback(),
                 []() -> std::unique_ptr<FileSystem> { return MakeHostFileSystem(); });
  // JSON is tested first, so it is printed even when quiet is set as well. The page objects come
  // before the summary object.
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
  // The status does not depend on the form of output, so a quiet run still tells its result
  // through it.
  return report.summary.Clean() ? 0 : 1;
}

}  // namespace

// Only Failure is caught here; an exception of another type passes on to the caller.
int RunCheck(const Options& options) {
  try {
    return Run(options);
  } catch (const Failure& failure) {
    std::cerr << "tarvolin-cli: " << failure.message << Tr(" (see --help)", " (см. --help)")
              << '\n';
    return failure.status;
  }
}

}  // namespace tarvolin::cli
