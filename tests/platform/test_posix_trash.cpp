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
