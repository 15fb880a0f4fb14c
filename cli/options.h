// The command line of tarvolin-cli.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "actions/action_runner.h"

namespace tarvolin::cli {

enum class Command { kScan, kCopy, kMove, kDelete, kHelp, kVersion };

struct Options {
  Command command = Command::kHelp;
  std::string page;         // host path as given
  std::string destination;  // host path of the destination directory, copy and move only
  std::string extensionFile;
  Scope scope = Scope::kPageAndFiles;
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

Parsed ParseArguments(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace tarvolin::cli
