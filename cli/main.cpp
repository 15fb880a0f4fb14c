// tarvolin-cli: the page analysis and the file actions of the window, from the command line.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "actions/action_runner.h"
#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "analysis/status_hint.h"
#include "cli/options.h"
#include "cli/report.h"
#include "cli/terminal_desktop.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/fs_status.h"
#include "platform/host_file_system.h"
#include "platform/settings_folder.h"
#include "tarvolin_version.h"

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
    throw UsageError{hostPath +
                     ": the name cannot be used (it holds a backslash or a character "
                     "outside Windows-1251)"};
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
    throw UsageError{extensionFile + ": cannot read the extension list"};
  }
  return TextLines::FromText(contents);
}

// Whether every entry the scope covers carries the mark of a handled file.
bool AllHandled(const WindowState& state, Scope scope, ActionOutcome outcome) {
  const bool withFiles = IncludesFiles(scope);
  const bool withPage = IncludesPage(scope);
  const auto marked = [](const std::string& entry) { return !entry.empty() && entry[0] == '*'; };
  bool all = !withPage || marked(state.pagePath);
  for (std::size_t i = 0; withFiles && i < state.fileList.size(); ++i) {
    all = all && marked(state.fileList[i]);
  }
  const bool nothingInScope = !withPage && state.fileList.empty();
  return (outcome == ActionOutcome::kDone || nothingInScope) && all;
}

void ExplainEarlyEnd(ActionOutcome outcome, bool quiet) {
  switch (outcome) {
    case ActionOutcome::kRefused:
      std::cerr << "not confirmed: nothing was done\n";
      break;
    case ActionOutcome::kEmptyList:
      if (!quiet) {
        std::cerr << "the page names no files: nothing was done\n";
      }
      break;
    case ActionOutcome::kOwnDirectory:
      std::cerr << "the destination is the page's own directory: nothing was done\n";
      break;
    case ActionOutcome::kNoDestination:
    case ActionOutcome::kDone:
      break;
  }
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

int Run(const Options& options) {
  const auto hostFileSystem = MakeHostFileSystem();
  FileSystem& fs = *hostFileSystem;
  const std::string page = ProgramPath(options.page);
  if (fs.DirectoryExists(page)) {
    throw UsageError{options.page + ": is a directory, not a page"};
  }
  if (const FsStatus access = PageAccess(fs, page); !access) {
    if (access.error == FsError::kNotFound || access.error == FsError::kNotAFile) {
      throw UsageError{options.page + ": no such file (or not a regular file)"};
    }
    throw UsageError{options.page + ": cannot be read: " + FsStatusText(access), kExitFailed};
  }
  std::string destination;
  if (!options.destination.empty()) {
    destination = ProgramPath(options.destination);
    if (!fs.DirectoryExists(destination)) {
      throw UsageError{options.destination + ": is not a directory"};
    }
  }
  const bool asks = options.command == Command::kMove || options.command == Command::kDelete;
  if (asks && !options.yes && !StandardInputIsTerminal()) {
    throw UsageError{"standard input is not a terminal: confirm with --yes"};
  }

  TerminalDesktop desktop(destination, options.yes, options.quiet);
  WindowState state;
  state.extensions = Extensions(fs, options.extensionFile, options.webPaths);
  state.lowerCaseNames = !options.keepCase;
  state.webPaths = options.webPaths;
  state.keepFolders = options.keepFolders;
  if (!LoadPage(state, page, fs, desktop)) {
    return kExitFailed;
  }
  if (const std::string hint = StatusHint(state.notes, HintReader::kCommandLine);
      !hint.empty() && !options.quiet) {
    std::cerr << Cp1251ToUtf8(hint) << '\n';
  }
  const std::vector<FileFacts> facts =
      options.json ? MeasureFiles(state, fs) : std::vector<FileFacts>();
  int status = kExitOk;
  if (options.command != Command::kScan) {
    state.action = ActionOf(options.command);
    const ActionOutcome outcome = RunAction(state, options.scope, fs, desktop);
    ExplainEarlyEnd(outcome, options.quiet);
    status = AllHandled(state, options.scope, outcome) ? kExitOk : kExitFailed;
  }
  if (options.json) {
    PrintJson(std::cout, state, facts, options.text);
  } else if (!options.quiet) {
    PrintText(std::cout, state, options.text);
  }
  return status;
}

// Where the window program beside this one keeps its settings, for --help.
std::string SettingsFolderHelp() {
  const auto programDir = ExecutableFolder();
  const auto folder = programDir ? SettingsFolderFor(*programDir) : std::nullopt;
  return "\nFiles:\n"
         "  The window program tarvolin keeps its settings (Tarvolin.ini) and its lists (~*.~~~)\n"
         "  in its own folder when that is writable and not an installed program's, otherwise in\n"
         "  $XDG_CONFIG_HOME/tarvolin/ (by default ~/.config/tarvolin/). For a tarvolin in the\n"
         "  folder of this program that is:\n    " +
         (folder ? *folder
                 : std::string("(none: this folder is not writable and HOME is not set)")) +
         "\n";
}

}  // namespace
}  // namespace tarvolin::cli

int main(int argc, char** argv) {
  using namespace tarvolin::cli;
  tarvolin::UseUtf8StandardStreams();
  const auto parsed = ParseArguments(tarvolin::Utf8Arguments(argc, argv));
  if (!parsed.options) {
    std::cerr << "tarvolin-cli: " << parsed.error << " (see --help)\n";
    return kExitUsage;
  }
  if (parsed.options->command == Command::kHelp) {
    std::cout << kUsage << SettingsFolderHelp();
    return kExitOk;
  }
  if (parsed.options->command == Command::kVersion) {
    std::cout << "tarvolin-cli " << tarvolin::kVersion << '\n';
    return kExitOk;
  }
  try {
    return Run(*parsed.options);
  } catch (const UsageError& error) {
    std::cerr << "tarvolin-cli: " << error.message << '\n';
    return error.status;
  } catch (const std::bad_alloc&) {
    std::cerr << "tarvolin-cli: out of memory\n";
    return kExitFailed;
  }
}
