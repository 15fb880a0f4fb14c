// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace tarvolin {
namespace {

namespace fs = std::filesystem;

// Checks where the settings are kept, first as a pure choice from given facts, then against real
// folders. The table needs no disk: ChooseSettingsFolder gets the facts and returns a folder
// ending in a slash, or nothing. The fixture tests let SettingsFolderFactsFor gather those facts
// from a temporary tree, with XDG_CONFIG_HOME pointed into it, and SettingsFolderFor joins both
// steps. CreateFolder and ExecutableFolder are tested on their own.
TEST(ChooseSettingsFolder, ProgramFolderWhenWritableElseTheUsersConfiguration) {
  struct Case {
    const char* what;
    // Filled by position: program folder, writable, installed, XDG_CONFIG_HOME, home.
    SettingsFolderFacts facts;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {"portable copy", {"/opt/t/", true, false, "/x", "/home/u"}, "/opt/t/"},
      {"portable copy, no slash given", {"/opt/t", true, false, "", ""}, "/opt/t/"},
      {"read-only folder", {"/usr/bin/", false, false, "/cfg", "/home/u"}, "/cfg/tarvolin/"},
      {"installed, though writable",
       {"/home/u/.local/bin/", true, true, "", "/home/u"},
       "/home/u/.config/tarvolin/"},
      {"XDG_CONFIG_HOME with a slash",
       {"/usr/bin/", false, false, "/cfg/", "/h"},
       "/cfg/tarvolin/"},
      {"XDG_CONFIG_HOME unset",
       {"/usr/bin/", false, false, "", "/home/u"},
       "/home/u/.config/tarvolin/"},
      {"XDG_CONFIG_HOME relative, ignored",
       {"/usr/bin/", false, false, "cfg", "/home/u/"},
       "/home/u/.config/tarvolin/"},
      {"no home either", {"/usr/bin/", false, false, "", ""}, std::nullopt},
      {"relative home", {"/usr/bin/", false, false, "", "home"}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseSettingsFolder(c.facts), c.folder) << c.what;
  }
}

// Real folders: one the test makes read-only, one laid out as an installation.
class SettingsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvolin-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    // Copied into a string before setenv, which may invalidate the pointer getenv returned. An
    // unset variable stays nullopt, apart from an empty one, so TearDown can unset it again.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    oldXdg_ = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  }

  void TearDown() override {
    if (oldXdg_) {
      ::setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    // Entries of a folder without its write bit cannot be removed by an ordinary user, so the
    // folders get their bits back before the tree goes.
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      if (entry.is_directory()) {
        ::chmod(entry.path().c_str(), 0700);
      }
    }
    fs::remove_all(root_);
  }

  std::string root_;
  std::optional<std::string> oldXdg_;
};

// Root can write into a folder of mode 0555, so an attempt to write would call it writable; these
// expectations hold for root only if the mode bits decide.
TEST_F(SettingsFolderTest, TheFolderFollowsItsWriteBitsForRootToo) {
  const std::string program = root_ + "/program/";
  fs::create_directory(program);
  EXPECT_EQ(SettingsFolderFor(program), program);

  ::chmod(program.c_str(), 0555);
  const SettingsFolderFacts facts = SettingsFolderFactsFor(program);
  EXPECT_FALSE(facts.programDirWritable);
  EXPECT_FALSE(facts.installed);
  EXPECT_EQ(facts.xdgConfigHome, root_ + "/config");
  EXPECT_EQ(SettingsFolderFor(program), root_ + "/config/tarvolin/");
  EXPECT_FALSE(fs::exists(root_ + "/config")) << "the folder is made on the first save only";
}

TEST_F(SettingsFolderTest, AnInstalledProgramUsesTheConfigurationFolder) {
  const fs::path bin = fs::path(root_) / "usr/bin";
  // The marker is a path relative to the program's folder; normalising takes any dot steps out of
  // the text, so its parent can be created directly.
  const fs::path entry = (bin / InstalledMarker()).lexically_normal();
  fs::create_directories(bin);
  fs::create_directories(entry.parent_path());
  // The layout alone does not count as installed: until the marker file exists, the writable
  // program folder is chosen.
  EXPECT_EQ(SettingsFolderFor(bin.string()), bin.string() + "/");
  std::ofstream(entry) << "[Desktop Entry]\n";
  EXPECT_TRUE(SettingsFolderFactsFor(bin.string()).installed);
  EXPECT_EQ(SettingsFolderFor(bin.string()), root_ + "/config/tarvolin/");
}

TEST_F(SettingsFolderTest, CreateFolderMakesTheMissingParentsForTheUserOnly) {
  const std::string folder = root_ + "/config/deep/tarvolin/";
  ASSERT_TRUE(CreateFolder(folder));
  // SetUp only names the config folder and does not make it, so all three levels are created by
  // the call above.
  for (const std::string& made : {root_ + "/config", root_ + "/config/deep", folder}) {
    struct stat st {};
    ASSERT_EQ(::stat(made.c_str(), &st), 0) << made;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
  }
  EXPECT_TRUE(CreateFolder(folder)) << "an existing folder is fine";
  EXPECT_TRUE(CreateFolder(root_ + "/config/deep")) << "without its slash too";

  std::ofstream(root_ + "/file") << "x";
  // A regular file stands where a folder is wanted, first as the last part of the path, then as a
  // parent.
  EXPECT_FALSE(CreateFolder(root_ + "/file/"));
  EXPECT_FALSE(CreateFolder(root_ + "/file/below/"));
}

TEST(ExecutableFolder, HoldsThisTestProgram) {
  const auto folder = ExecutableFolder();
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(folder->back(), '/');
  // Relies on the test binary keeping this file name.
  EXPECT_TRUE(fs::exists(*folder + "platform_test_posix_settings_folder")) << *folder;
}

}  // namespace
}  // namespace tarvolin
