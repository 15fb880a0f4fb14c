// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "platform/host_path.h"

namespace tarvolin {

// On Windows a program path is a host path: the wide calls get its program text as UTF-16.
std::optional<std::string> HostPathFromProgram(std::string_view programPath) {
  if (programPath.empty() || programPath.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(programPath);
}

// The system takes '/' for '\'; the program's path rules need '\'.
std::optional<std::string> ProgramPathFromHost(std::string_view hostPath) {
  if (hostPath.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string program(hostPath);
  std::replace(program.begin(), program.end(), '/', '\\');
  return program;
}

std::string ShownPath(std::string_view programPath) {
  return std::string(programPath);
}

}  // namespace tarvolin
