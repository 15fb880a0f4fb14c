// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings_folder.h"

#include <cwchar>
#include <vector>

#include "platform/windows/api.h"
#include "platform/windows/text.h"

namespace tarvolin {
namespace {

// On Windows the folders end in a backslash, and the user's configuration folder is %APPDATA%,
// which stands where $XDG_CONFIG_HOME stands on POSIX; the program's folder there is named as
// Windows programs name theirs.
constexpr char kFolderName[] = "Tarvolin\\";

std::string WithBackslash(std::string dir) {
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') {
    dir += '\\';
  }
  return dir;
}

std::string Environment(const wchar_t* name) {
  const wchar_t* value = ::_wgetenv(name);
  return value != nullptr ? win::Utf8FromWide(value) : std::string();
}

// Whether a file can be made in dir, tried with a file that is gone again at once.
bool WritableFolder(const std::string& dir) {
  const auto wide = win::WideFromUtf8(dir + "~tarvolin-probe.tmp");
  if (!wide) {
    return false;
  }
  const HANDLE probe = ::CreateFileW(wide->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (probe == INVALID_HANDLE_VALUE) {
    return false;
  }
  ::CloseHandle(probe);
  return true;
}

}  // namespace

std::optional<std::string> ChooseSettingsFolder(const SettingsFolderFacts& facts) {
  if (!facts.programDir.empty() && facts.programDirWritable && !facts.installed) {
    return WithBackslash(facts.programDir);
  }
  if (!facts.xdgConfigHome.empty()) {
    return WithBackslash(facts.xdgConfigHome) + kFolderName;
  }
  return std::nullopt;
}

// A Windows build is not installed by these rules: it is one program file, wherever it lies.
const char* InstalledMarker() {
  return "";
}

SettingsFolderFacts SettingsFolderFactsFor(const std::string& programDir) {
  SettingsFolderFacts facts;
  facts.programDir = WithBackslash(programDir);
  facts.programDirWritable = WritableFolder(facts.programDir);
  facts.xdgConfigHome = Environment(L"APPDATA");
  facts.home = Environment(L"USERPROFILE");
  return facts;
}

std::optional<std::string> SettingsFolderFor(const std::string& programDir) {
  return ChooseSettingsFolder(SettingsFolderFactsFor(programDir));
}

bool CreateFolder(const std::string& hostDir) {
  const auto wide = win::WideFromUtf8(WithBackslash(hostDir));
  if (!wide) {
    return false;
  }
  for (std::size_t at = wide->find_first_of(L"\\/", 3); at != std::wstring::npos;
       at = wide->find_first_of(L"\\/", at + 1)) {
    ::CreateDirectoryW(wide->substr(0, at).c_str(), nullptr);
  }
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::string> ExecutableFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      return std::nullopt;
    }
    if (length < buffer.size()) {
      const std::string path = win::Utf8FromWide(std::wstring_view(buffer.data(), length));
      return path.substr(0, path.find_last_of("\\/") + 1);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace tarvolin
