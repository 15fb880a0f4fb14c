// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/posix/installed_marker.h"

namespace tarvolin {
namespace {

// Works out which folder holds the settings and creates folders on request. SettingsFolderFactsFor
// gathers what the system says about the program's folder and the environment;
// ChooseSettingsFolder then decides from those facts alone, without asking the system. Folder
// strings carry a trailing slash, so that names can be appended directly. Choosing a folder does
// not create it: that takes a separate call to CreateFolder.
constexpr char kFolderName[] = "tarvolin/";

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') {
    dir += '/';
  }
  return dir;
}

// An unset variable and an empty one look the same to callers.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) {
    return home;
  }
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with found left null, so both are tested. pw_dir points into
  // buffer and is copied before that goes.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir) {
    home = found->pw_dir;
  }
  return home;
}

// Writable for this user, and with a write bit left: a folder made read-only with chmod counts
// as read-only for root too.
bool WritableFolder(const std::string& dir) {
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0222) != 0 &&
         ::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool RegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::optional<std::string> ChooseSettingsFolder(const SettingsFolderFacts& facts) {
  // The installed marker rules out the program's folder even when it is writable.
  if (!facts.programDir.empty() && facts.programDirWritable && !facts.installed) {
    return WithSlash(facts.programDir);
  }
  // Only an absolute $XDG_CONFIG_HOME counts; a relative one is to be ignored.
  if (!facts.xdgConfigHome.empty() && facts.xdgConfigHome.front() == '/') {
    return WithSlash(facts.xdgConfigHome) + kFolderName;
  }
  if (!facts.home.empty() && facts.home.front() == '/') {
    return WithSlash(facts.home) + ".config/" + kFolderName;
  }
  return std::nullopt;
}

const char* InstalledMarker() {
  return kInstalledMarker;
}

SettingsFolderFacts SettingsFolderFactsFor(const std::string& programDir) {
  SettingsFolderFacts facts;
  facts.programDir = WithSlash(programDir);
  facts.programDirWritable = WritableFolder(facts.programDir);
  facts.installed = RegularFile(facts.programDir + InstalledMarker());
  facts.xdgConfigHome = Environment("XDG_CONFIG_HOME");
  facts.home = HomeFolder();
  return facts;
}

std::optional<std::string> SettingsFolderFor(const std::string& programDir) {
  return ChooseSettingsFolder(SettingsFolderFactsFor(programDir));
}

bool CreateFolder(const std::string& hostDir) {
  const std::string dir = WithSlash(hostDir);
  // Starting at 1 skips the root's slash, and the added trailing slash brings in the last
  // component: "/a/b" makes "/a", then "/a/b".
  for (std::size_t slash = dir.find('/', 1); slash != std::string::npos;
       slash = dir.find('/', slash + 1)) {
    if (::mkdir(dir.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) {
      return false;
    }
  }
  // EEXIST is also what mkdir reports for a plain file, so the result is checked.
  return IsDirectory(dir);
}

std::optional<std::string> ExecutableFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      return std::nullopt;
    }
    // readlink cuts a long path silently and adds no terminator; a completely filled buffer may
    // hold a cut path, so it is doubled and read again.
    if (static_cast<std::size_t>(length) < buffer.size()) {
      const std::string path(buffer.data(), static_cast<std::size_t>(length));
      return path.substr(0, path.rfind('/') + 1);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace tarvolin
