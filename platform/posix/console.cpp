// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <filesystem>

#include "platform/console.h"
#include "platform/host_path.h"

namespace tarvolin {

// The streams take bytes as they are already.
void UseUtf8StandardStreams() {}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool StandardInputIsTerminal() {
  return ::isatty(STDIN_FILENO) != 0;
}

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) != 0;
}

std::optional<std::string> ProgramPathOfArgument(const std::string& argument) {
  std::error_code error;
  // Normalised, so that "./site" and "site/" name the page's folder the way the page path does.
  const std::filesystem::path absolute =
      std::filesystem::absolute(argument, error).lexically_normal();
  if (error) {
    return std::nullopt;
  }
  return ProgramPathFromHost(absolute.string());
}

}  // namespace tarvolin
