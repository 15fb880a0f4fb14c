#include "platform/windows_api.h"

#include <fstream>
#include <sstream>

#include "platform/fs_status.h"
#include "platform/windows_text.h"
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

}  // namespace

// Standard input is NUL, as /dev/null in CI.
Result RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& dir) {
  std::wstring command = Quoted(win::WideFromUtf8(program).value_or(L""));
  for (const auto& arg : args) {
    command += L" " + Quoted(win::WideFromUtf8(arg).value_or(L"?"));
  }
  const std::filesystem::path outFile = dir / "stdout", errFile = dir / "stderr";
  const HANDLE in = Inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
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
  if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process) != 0) {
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

// The read-only attribute binds every user alike; there is no user to become for the test.
bool CanRunUnprivileged() {
  return false;
}

Result RunProgramUnprivileged(const std::string& program, const std::vector<std::string>& args,
                              const std::filesystem::path& dir) {
  return RunProgram(program, args, dir);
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
