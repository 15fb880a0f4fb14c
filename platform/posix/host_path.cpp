// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "platform/code_page.h"
#include "platform/host_path.h"

namespace tarvolin {

// Converts paths between backslashed program text and slashed UTF-8 host text, giving nothing for
// a path it cannot carry over: dir\a.txt becomes dir/a.txt, while c:\a.txt is refused for its
// colon.
std::optional<std::string> HostPathFromProgram(std::string_view programPath) {
  if (programPath.empty() || std::any_of(programPath.begin(), programPath.end(),
                                         [](char c) { return c == ':' || c == '\0'; })) {
    return std::nullopt;
  }
  bool exact = true;
  std::string host = Utf8FromProgramText(programPath, &exact);
  if (!exact) {
    return std::nullopt;  // an escaped lone surrogate, which a POSIX name cannot hold
  }
  // Multi-byte UTF-8 characters use only bytes from 0x80 up, so this matches real backslashes
  // alone.
  std::replace(host.begin(), host.end(), '\\', '/');
  return host;
}

std::optional<std::string> ProgramPathFromHost(std::string_view hostPath) {
  // A host name a\b would come back as the path a/b, naming another file.
  if (std::any_of(hostPath.begin(), hostPath.end(),
                  [](char c) { return c == '\\' || c == '\0'; })) {
    return std::nullopt;
  }
  auto program = ProgramTextFromUtf8(hostPath);
  if (program) {
    std::replace(program->begin(), program->end(), '/', '\\');
  }
  return program;
}

// Changes separators only; the text keeps its program encoding.
std::string ShownPath(std::string_view programPath) {
  std::string shown(programPath);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

}  // namespace tarvolin
