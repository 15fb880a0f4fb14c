// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window program of Windows keeps its settings: beside itself in a folder it can write,
// otherwise in %APPDATA%\Tarvolin\.
#include "platform/settings_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tarvolin {
namespace {

TEST(ChooseSettingsFolder, ProgramFolderWhenWritableElseAppData) {
  struct Case {
    const char* what;
    SettingsFolderFacts facts;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {"portable copy",
       {"C:\\Tools\\", true, false, "C:\\Users\\u\\AppData\\Roaming", ""},
       "C:\\Tools\\"},
      {"no backslash given", {"C:\\Tools", true, false, "", ""}, "C:\\Tools\\"},
      {"Program Files",
       {"C:\\Program Files\\Tarvolin\\", false, false, "C:\\Users\\u\\AppData\\Roaming", ""},
       "C:\\Users\\u\\AppData\\Roaming\\Tarvolin\\"},
      {"no APPDATA either", {"C:\\Program Files\\", false, false, "", ""}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseSettingsFolder(c.facts), c.folder) << c.what;
  }
}

// A folder that can be written is tried with a file that is gone again at once; one that cannot
// be written sends the settings to %APPDATA%.
TEST(SettingsFolderFor, TriesTheProgramFolder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "tarvolin-settings-folder-test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string programDir = dir.string() + "\\";
  EXPECT_EQ(SettingsFolderFor(programDir), programDir);
  EXPECT_TRUE(fs::is_empty(dir));

  const std::string missing = (dir / "not-there").string() + "\\";
  const std::optional<std::string> elsewhere = SettingsFolderFor(missing);
  ASSERT_TRUE(elsewhere.has_value());
  EXPECT_NE(*elsewhere, missing);
  EXPECT_EQ(elsewhere->substr(elsewhere->size() - 9), "Tarvolin\\");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarvolin
