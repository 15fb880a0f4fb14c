// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The standard streams and the command line of a console program, as the host provides them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvolin {

// Makes standard output and standard error pass UTF-8 bytes through as they are: on Windows no
// carriage return is added before a line feed, a console shows the bytes as UTF-8 and acts on the
// terminal's escape sequences, as a POSIX terminal does.
void UseUtf8StandardStreams();

// The program's arguments (without the program's name) in UTF-8, whatever encoding the host uses
// for its command lines.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Whether standard input is a terminal that a person can answer at.
bool StandardInputIsTerminal();

// Whether standard error is a terminal, where a line can be rewritten in place.
bool StandardErrorIsTerminal();

// The program path of a path given on the command line (UTF-8, in this host's form), made
// absolute against the current directory and normalised; nothing when it cannot be a program
// path (a backslash inside a name, invalid UTF-8).
std::optional<std::string> ProgramPathOfArgument(const std::string& argument);

}  // namespace tarvolin
