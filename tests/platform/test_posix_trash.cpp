// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX file system's trash: GIO's freedesktop.org trash, in a home folder of this program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host_path.h"
#include "platform/posix/file_system.h"
#include "tests/fakes/trash_home.h"

namespace tarvolin {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

class PosixTrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::TrashHome() / "site";
    trash = testing::TrashHome() / "data" / "Trash";
    fs::remove_all(dir);
    fs::remove_all(trash);
    fs::create_directories(dir);
  }

  void Put(const std::string& name, const std::string& contents, fs::perms perms) {
    std::ofstream(dir / name, std::ios::binary) << contents;
    fs::permissions(dir / name, perms);
  }

  std::string Program(const std::string& name) const {
    return ProgramPathFromHost((dir / name).string()).value();
  }

  fs::path dir;
  fs::path trash;
  PosixFileSystem files;
};

TEST_F(PosixTrashTest, AFileGoesWithItsRecordAndComesBackWhole) {
  const std::string bytes("line\r\n\0 binary \xFF", 16);
  Put("Страница.htm", bytes, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(files.FileExists(Program("страница.HTM")));  // the listing is cached now

  EXPECT_EQ(files.TrashFile(Program("СТРАНИЦА.htm")), FsStatus{});
  EXPECT_FALSE(fs::exists(dir / "Страница.htm"));
  EXPECT_FALSE(files.FileExists(Program("страница.HTM")));
  const fs::path kept = trash / "files" / "Страница.htm";
  EXPECT_EQ(ReadFile(kept), bytes);
  const std::string record = ReadFile(trash / "info" / "Страница.htm.trashinfo");
  // The record names where the file was, escaped as a URI path.
  EXPECT_EQ(record.rfind("[Trash Info]\nPath=", 0), 0u) << record;
  EXPECT_NE(record.find("/site/%D0%A1%D1%82%D1%80%D0%B0%D0%BD%D0%B8%D1%86%D0%B0.htm\n"),
            std::string::npos)
      << record;
  EXPECT_NE(record.find("\nDeletionDate="), std::string::npos) << record;

  fs::rename(kept, dir / "Страница.htm");
  EXPECT_EQ(ReadFile(dir / "Страница.htm"), bytes);
}

// A name the trash holds already takes the next free one, with a record of its own; a file on
// another file system than the home goes into the trash at the top of its own.
TEST_F(PosixTrashTest, EachFileGetsANameAndATrashOfItsOwn) {
  for (const char* contents : {"first", "second"}) {
    Put("a.gif", contents, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(files.TrashFile(Program("a.gif")), FsStatus{});
  }
  EXPECT_EQ(ReadFile(trash / "files" / "a.gif"), "first");
  EXPECT_EQ(ReadFile(trash / "files" / "a.2.gif"), "second");
  EXPECT_NE(ReadFile(trash / "info" / "a.2.gif.trashinfo").find("/site/a.gif\n"),
            std::string::npos);

  struct stat home {};
  struct stat shm {};
  if (::stat(dir.c_str(), &home) != 0 || ::stat("/dev/shm", &shm) != 0 ||
      home.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0) {
    return;  // no other file system to try
  }
  const fs::path top = "/dev/shm";
  const fs::path own = top / (".Trash-" + std::to_string(::geteuid()));
  const bool hadTrash = fs::exists(own);
  const fs::path file = top / ("tarvolin-trash-" + std::to_string(::getpid()) + ".gif");
  std::ofstream(file) << "elsewhere";
  ASSERT_EQ(files.TrashFile(ProgramPathFromHost(file.string()).value()), FsStatus{});
  const fs::path kept = own / "files" / file.filename();
  EXPECT_EQ(ReadFile(kept), "elsewhere");
  const fs::path record = own / "info" / (file.filename().string() + ".trashinfo");
  // Relative to the top of the mount, as the trash there keeps it.
  EXPECT_NE(ReadFile(record).find("\nPath=" + file.filename().string() + "\n"), std::string::npos)
      << ReadFile(record);
  fs::remove(kept);
  fs::remove(record);
  if (!hadTrash) {
    fs::remove_all(own);
  }
}

// What a delete refuses the trash refuses too, and the file stays where it is.
TEST_F(PosixTrashTest, RefusesWhatADeleteRefuses) {
  Put("ro.gif", "read-only", fs::perms::owner_read);
  fs::create_directory(dir / "folder.gif");
  const struct {
    const char* name;
    FsError error;
  } cases[] = {{"ro.gif", FsError::kReadOnly},
               {"folder.gif", FsError::kNotAFile},
               {"missing.gif", FsError::kNotFound}};
  for (const auto& c : cases) {
    EXPECT_EQ(files.TrashFile(Program(c.name)).error, c.error) << c.name;
  }
  EXPECT_EQ(ReadFile(dir / "ro.gif"), "read-only");
  EXPECT_TRUE(fs::is_directory(dir / "folder.gif"));
  EXPECT_FALSE(fs::exists(trash / "files" / "ro.gif"));
}

}  // namespace
}  // namespace tarvolin
