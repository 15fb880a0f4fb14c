// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the CLI tests need of the host they run on: starting the program, and the few things that
// only some hosts have.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvolin::clitest {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Names and values (UTF-8) a program gets in its environment beside those it inherits.
using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs program with the arguments (UTF-8), standard input empty as in CI or read from the file
// input, standard output and error caught in files in dir.
Result RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& dir, const Environment& env = {},
                  const std::filesystem::path& input = {});

// What a program run on a terminal wrote to it, standard error included; nothing on a host whose
// tests have no terminal to give it. env is added to its environment.
std::optional<std::string> RunOnTerminal(const std::string& program,
                                         const std::vector<std::string>& args,
                                         const std::filesystem::path& dir,
                                         const Environment& env = {});

// A desktop trash of a program's own, below home: the environment that gives it to the program,
// and the folders of the trashed files and of their records. Nothing on a host whose trash is the
// system's and cannot be looked into so.
struct OwnTrash {
  Environment environment;
  std::filesystem::path files;
  std::filesystem::path info;
};
std::optional<OwnTrash> OwnTrashIn(const std::filesystem::path& home);

// Whether RunProgramUnprivileged can run a program as a user whom the permission bits bind.
bool CanRunUnprivileged();

// As RunProgram, as such a user: as root, the program runs as "nobody". Its texts are English.
Result RunProgramUnprivileged(const std::string& program, const std::vector<std::string>& args,
                              const std::filesystem::path& dir);

// This process's id, to keep the folders of concurrent test programs apart.
unsigned long ProcessId();

// Makes a FIFO; false on a host that has none.
bool MakeFifo(const std::filesystem::path& path);

// A file that the program cannot read from its start, and the reason it says then. On POSIX a
// file of the kernel's that even root cannot read; on Windows a file this process holds open
// for itself alone, for as long as the object lives.
class UnreadableFile {
 public:
  explicit UnreadableFile(const std::filesystem::path& dir);

  const std::filesystem::path& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path path_;
  std::string reason_;
  std::shared_ptr<void> hold_;  // what keeps the file unreadable, if anything
};

}  // namespace tarvolin::clitest
