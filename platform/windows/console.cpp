// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// windows.h comes before the other Win32 headers.
#include "platform/windows/api.h"

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/console.h"
#include "platform/windows/text.h"

namespace tarvolin {
namespace {

// The arguments of the process's own wide command line, parsed by the system's rules.
std::vector<std::wstring> WideArguments() {
  std::vector<std::wstring> arguments;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) {
    return arguments;
  }
  for (int i = 1; i < count; ++i) {
    arguments.emplace_back(wide[i]);
  }
  ::LocalFree(wide);
  return arguments;
}

// A console that is the stream's takes the escape sequences the terminal's way.
void ActOnEscapeSequences(DWORD stream) {
  const HANDLE handle = ::GetStdHandle(stream);
  DWORD mode = 0;
  if (::GetConsoleMode(handle, &mode) != 0) {
    ::SetConsoleMode(handle, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}

bool IsConsole(DWORD stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(stream), &mode) != 0;
}

}  // namespace

void UseUtf8StandardStreams() {
  ::SetConsoleOutputCP(CP_UTF8);
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  ActOnEscapeSequences(STD_OUTPUT_HANDLE);
  ActOnEscapeSequences(STD_ERROR_HANDLE);
}

// argv holds the command line in the ANSI code page, which loses what it cannot spell; the wide
// command line has every character.
std::vector<std::string> Utf8Arguments(int /*argc*/, char** /*argv*/) {
  std::vector<std::string> arguments;
  for (const auto& wide : WideArguments()) {
    arguments.push_back(win::Utf8FromWide(wide));
  }
  return arguments;
}

bool StandardInputIsTerminal() {
  return IsConsole(STD_INPUT_HANDLE);
}

bool StandardErrorIsTerminal() {
  return IsConsole(STD_ERROR_HANDLE);
}

std::optional<std::string> ProgramPathOfArgument(const std::string& argument) {
  const auto wide = win::WideFromUtf8(argument);
  if (!wide || wide->empty() || wide->find(L'\0') != std::wstring::npos) {
    return std::nullopt;
  }
  const DWORD needed = ::GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
  if (needed == 0) {
    return std::nullopt;
  }
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(wide->c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) {
    return std::nullopt;
  }
  full.resize(length);
  return win::ProgramFromWide(full);
}

}  // namespace tarvolin
