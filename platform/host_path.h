// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Program paths (program text, see code_page.h, with backslashes) and the paths of the host
// system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvolin {

// The host path of a program path (on POSIX UTF-8 with slashes, on Windows the same bytes, which
// the wide calls get as UTF-16); nothing when it names no host file (on a POSIX host a program
// path with a drive colon, or an escaped lone surrogate, names none).
std::optional<std::string> HostPathFromProgram(std::string_view programPath);

// The program path of a host path, every character kept; nothing when it cannot be one (a
// backslash inside a name, a NUL, invalid UTF-8 on POSIX).
std::optional<std::string> ProgramPathFromHost(std::string_view hostPath);

// A program path in the form a person on this host expects to read, still program text.
std::string ShownPath(std::string_view programPath);

}  // namespace tarvolin
