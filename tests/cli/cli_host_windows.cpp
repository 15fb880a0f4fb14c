// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/api.h"

#include <algorithm>
#include <cwchar>
#include <fstream>
#include <sstream>

#include "platform/fs_status.h"
#include "platform/windows/text.h"
#include "tests/cli/cli_host.h"

namespace tarvolin::clitest {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// One argument as the program's command-line parser reads it back: quoted, with the
// backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& arg) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

HANDLE Inheritable(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(path.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// This process's environment block with env's names set: each entry "NAME=value", the block
// ended by an empty one. Names are compared with letter case ignored, as the system does.
std::wstring EnvironmentBlock(const Environment& env) {
  std::wstring block;
  wchar_t* own = ::GetEnvironmentStringsW();
  for (const wchar_t* entry = own; entry != nullptr && *entry != L'\0';
       entry += std::wcslen(entry) + 1) {
    const std::wstring line(entry);
    const bool replaced = std::any_of(env.begin(), env.end(), [&](const auto& pair) {
      const std::wstring name = win::WideFromUtf8(pair.first).value_or(L"") + L"=";
      return ::_wcsnicmp(line.c_str(), name.c_str(), name.size()) == 0;
    });
    if (!replaced) {
      block += line + L'\0';
    }
  }
  ::FreeEnvironmentStringsW(own);
  for (const auto& [name, value] : env) {
    block += win::WideFromUtf8(name + "=" + value).value_or(L"") + L'\0';
  }
  return block + L'\0';
}

}  // namespace

// Standard input is NUL, as /dev/null in CI, unless a file is given.
Result RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& dir, const Environment& env,
                  const std::filesystem::path& input) {
  std::wstring command = Quoted(win::WideFromUtf8(program).value_or(L""));
  for (const auto& arg : args) {
    command += L" " + Quoted(win::WideFromUtf8(arg).value_or(L"?"));
  }
  const std::filesystem::path outFile = dir / "stdout", errFile = dir / "stderr";
  const HANDLE in = Inheritable(input.empty() ? std::filesystem::path("NUL") : input, GENERIC_READ,
                                OPEN_EXISTING);
  const HANDLE out = Inheritable(outFile, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE err = Inheritable(errFile, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  Result result;
  std::wstring block = EnvironmentBlock(env);
  if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                       block.data(), nullptr, &startup, &process) != 0) {
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code) != 0) {
      result.status = static_cast<int>(code);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  for (const HANDLE handle : {in, out, err}) {
    ::CloseHandle(handle);
  }
  result.out = ReadFile(outFile);
  result.err = ReadFile(errFile);
  return result;
}

// The tests run without a console of their own.
std::optional<std::string> RunOnTerminal(const std::string& /*program*/,
                                         const std::vector<std::string>& /*args*/,
                                         const std::filesystem::path& /*dir*/,
                                         const Environment& /*env*/) {
  return std::nullopt;
}

// The Recycle Bin is the system's; no program can be given one of its own.
std::optional<OwnTrash> OwnTrashIn(const std::filesystem::path& /*home*/) {
  return std::nullopt;
}

// The read-only attribute binds every user alike; there is no user to become for the test.
bool CanRunUnprivileged() {
  return false;
}

Result RunProgramUnprivileged(const std::string& program, const std::vector<std::string>& args,
                              const std::filesystem::path& dir) {
  return RunProgram(program, args, dir, {{"LC_ALL", "C"}});
}

unsigned long ProcessId() {
  return ::GetCurrentProcessId();
}

bool MakeFifo(const std::filesystem::path& /*path*/) {
  return false;
}

UnreadableFile::UnreadableFile(const std::filesystem::path& dir)
    : path_(dir / "locked.htm"), reason_(FsStatusText({FsError::kOther, ERROR_SHARING_VIOLATION})) {
  const HANDLE handle = ::CreateFileW(path_.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    hold_ = std::shared_ptr<void>(handle, [](void* held) { ::CloseHandle(held); });
  }
}

}  // namespace tarvolin::clitest
