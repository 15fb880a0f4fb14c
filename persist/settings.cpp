// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/settings.h"

#include <cstdint>

#include "platform/fs_status.h"
#include "platform/host_path.h"
#include "util/ini_file.h"

namespace tarvolin {
namespace {

constexpr char kSettingsFileName[] = "Tarvolin.ini";
constexpr char kFilesSection[] = "FILES";
constexpr char kDirSection[] = "DIR";

// Far beyond any settings file the program writes; a bigger one is not ours to read or rewrite.
constexpr std::uint64_t kMaxSettingsBytes = std::uint64_t{64} << 20;

// The settings that came after the first four: their defaults unless the file says otherwise. A
// file that never had them is written back without them, as the program wrote it before, as long
// as they keep their defaults.
constexpr char kWebPathsKey[] = "WebPaths";
constexpr char kKeepFoldersKey[] = "KeepFolders";
constexpr char kUseTrashKey[] = "UseTrash";
constexpr char kRewriteCopiesKey[] = "RewriteCopies";

void WriteLaterBool(IniFile& ini, const char* key, bool value, bool defaultValue) {
  if (value != defaultValue || ini.Value(kFilesSection, key)) {
    ini.WriteBool(kFilesSection, key, value);
  }
}

}  // namespace

Settings LoadSettings(FileSystem& fs, const std::string& mainDir) {
  Settings settings;
  const std::string path = mainDir + kSettingsFileName;
  std::string contents;
  if (!fs.FileExists(path) || !fs.ReadWholeFile(path, contents, kMaxSettingsBytes)) {
    return settings;
  }
  const IniFile ini(contents);
  settings.pagePath = ini.ReadString(kFilesSection, "FileNameHTML", settings.pagePath);
  settings.lowerCaseNames =
      ini.ReadBool(kFilesSection, "FileNameIsLittle", settings.lowerCaseNames);
  settings.actOnDrop = ini.ReadBool(kFilesSection, "ActionNowDragAndDrop", settings.actOnDrop);
  settings.charsetIndex = ini.ReadInteger(kFilesSection, "CharSetHTML", settings.charsetIndex);
  settings.webPaths = ini.ReadBool(kFilesSection, kWebPathsKey, settings.webPaths);
  settings.keepFolders = ini.ReadBool(kFilesSection, kKeepFoldersKey, settings.keepFolders);
  settings.useTrash = ini.ReadBool(kFilesSection, kUseTrashKey, settings.useTrash);
  settings.rewriteCopies = ini.ReadBool(kFilesSection, kRewriteCopiesKey, settings.rewriteCopies);
  return settings;
}

std::optional<std::string> WriteSettings(FileSystem& fs, const std::string& mainDir,
                                         const Settings& settings) {
  const std::string path = mainDir + kSettingsFileName;
  const auto fail = [&](const FsStatus& status) {
    return WithReason("Unable to write to " + ShownPath(path), status);
  };
  // The keys are merged into the file as it is; a file that is there but cannot be read is left
  // alone rather than replaced by one that lost its other lines.
  std::string contents;
  if (fs.FileExists(path)) {
    if (const FsStatus read = fs.ReadWholeFile(path, contents, kMaxSettingsBytes); !read) {
      return fail(read);
    }
  }
  IniFile ini(contents);
  ini.WriteString(kFilesSection, "FileNameHTML", settings.pagePath);
  ini.WriteBool(kFilesSection, "FileNameIsLittle", settings.lowerCaseNames);
  ini.WriteBool(kFilesSection, "ActionNowDragAndDrop", settings.actOnDrop);
  ini.WriteInteger(kFilesSection, "CharSetHTML", settings.charsetIndex);
  WriteLaterBool(ini, kWebPathsKey, settings.webPaths, false);
  WriteLaterBool(ini, kKeepFoldersKey, settings.keepFolders, false);
  WriteLaterBool(ini, kUseTrashKey, settings.useTrash, true);
  WriteLaterBool(ini, kRewriteCopiesKey, settings.rewriteCopies, false);
  ini.WriteString(kDirSection, "MainDir", mainDir);
  if (const FsStatus written = fs.WriteWholeFile(path, ini.Text()); !written) {
    return fail(written);
  }
  return std::nullopt;
}

bool SaveSettings(FileSystem& fs, Questions& questions, const std::string& mainDir,
                  const Settings& settings) {
  const std::optional<std::string> failure = WriteSettings(fs, mainDir, settings);
  if (failure) {
    questions.ShowException(*failure);
  }
  return !failure;
}

}  // namespace tarvolin
