// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/cli/cli_host.h"

namespace tarvolin::clitest {
namespace {

// Runs a program for the CLI tests on a POSIX host and hands back its exit status and what it
// wrote. Two of the runners build a shell command, with Quoted guarding each argument, and the
// third forks by itself so that it can give up root before the program starts. Output goes to
// fixed file names in the caller's folder and is read back once the run has ended, so runs at the
// same time need folders of their own. The remaining functions set up or describe a trash, a FIFO
// and an unreadable file.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

std::string Quoted(const std::string& arg) {
  std::string quoted = "'";
  for (const char c : arg) {
    // A single quote cannot be escaped within single quotes, so the string is closed, an escaped
    // quote added and the string opened again: it's becomes 'it'\''s'.
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

}  // namespace

// Standard input is /dev/null, as in CI, unless a file is given.
Result RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& dir, const Environment& env,
                  const std::filesystem::path& input) {
  std::string command;
  for (const auto& [name, value] : env) {
    // Assignments in front of a command hold for that command alone. Only the value is quoted, as
    // the shell would not take a quoted name for an assignment.
    command.append(name).append("=").append(Quoted(value)).append(" ");
  }
  command.append(Quoted(program));
  for (const auto& arg : args) {
    command.append(" ").append(Quoted(arg));
  }
  const std::filesystem::path outFile = dir / "stdout", errFile = dir / "stderr";
  command.append(" <").append(Quoted(input.empty() ? "/dev/null" : input.string()));
  command.append(" >").append(Quoted(outFile.string()));
  command.append(" 2>").append(Quoted(errFile.string()));
  const int raw = std::system(command.c_str());
  // The raw value is a wait status, so an exit with 3 has to be unpacked to 3. A shell that did
  // not exit normally gives -1.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(outFile), ReadFile(errFile)};
}

// script(1) gives the program a terminal and keeps what it wrote there; a host without it gives
// an empty record, which no test takes for the program's.
std::optional<std::string> RunOnTerminal(const std::string& program,
                                         const std::vector<std::string>& args,
                                         const std::filesystem::path& dir, const Environment& env) {
  std::string inner;
  for (const auto& [name, value] : env) {
    inner.append(name).append("=").append(Quoted(value)).append(" ");
  }
  inner.append(Quoted(program));
  for (const auto& arg : args) {
    inner.append(" ").append(Quoted(arg));
  }
  const std::filesystem::path log = dir / "typescript";
  // The inner command line is quoted a second time to reach script as the single argument of -c;
  // the shell that script starts then undoes the first quoting.
  const std::string command =
      "script -qec " + Quoted(inner) + " " + Quoted(log.string()) + " </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return status == -1 ? std::string() : ReadFile(log);
}

// GIO takes the home trash from the data folder.
std::optional<OwnTrash> OwnTrashIn(const std::filesystem::path& home) {
  // Only home is made here; the folders below it are just named.
  std::filesystem::create_directories(home);
  const std::filesystem::path data = home / "data";
  return OwnTrash{{{"HOME", home.string()}, {"XDG_DATA_HOME", data.string()}},
                  data / "Trash" / "files",
                  data / "Trash" / "info"};
}

// RunProgramUnprivileged covers both cases: it leaves root if it has it, and any other user is
// bound already.
bool CanRunUnprivileged() {
  return true;
}

Result RunProgramUnprivileged(const std::string& program, const std::vector<std::string>& args,
                              const std::filesystem::path& dir) {
  const std::filesystem::path outFile = dir / "stdout", errFile = dir / "stderr";
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    // Both files are opened before the user changes, since the new user may have no right to
    // create files in dir.
    const int outFd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    // The groups go first and the user last, because without root the groups can no longer be
    // changed. If a step fails the child ends with 126 rather than run the program as root.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(126);
    }
    ::setenv("LC_ALL", "C", 1);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const auto& arg : args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int raw = 0;
  ::waitpid(child, &raw, 0);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(outFile), ReadFile(errFile)};
}

unsigned long ProcessId() {
  return static_cast<unsigned long>(::getpid());
}

bool MakeFifo(const std::filesystem::path& path) {
  return ::mkfifo(path.c_str(), 0644) == 0;
}

// Opening this path gives the memory of the opening process itself. Nothing is mapped at address
// 0, so a read from the start fails with EIO, whose text is the reason.
UnreadableFile::UnreadableFile(const std::filesystem::path& /*dir*/)
    : path_("/proc/self/mem"), reason_("input/output error") {}

}  // namespace tarvolin::clitest
