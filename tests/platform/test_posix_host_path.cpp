// Program paths and the paths of a POSIX host.
#include <gtest/gtest.h>

#include <string>

#include "platform/host_path.h"

namespace tarvolin {
namespace {

TEST(HostPath, MapsSlashesAndRefusesWhatCannotBeAProgramPath) {
  EXPECT_EQ(HostPathFromProgram("\\home\\u\\\xB8\xEB\xEA\xE0.gif"), "/home/u/ёлка.gif");
  EXPECT_EQ(ProgramPathFromHost("/home/u/ёлка.gif"), "\\home\\u\\\xB8\xEB\xEA\xE0.gif");
  EXPECT_FALSE(HostPathFromProgram("C:\\Site\\a.gif").has_value());
  EXPECT_FALSE(HostPathFromProgram("").has_value());
  EXPECT_FALSE(HostPathFromProgram(std::string("a\0b", 3)).has_value());
  EXPECT_FALSE(ProgramPathFromHost("/home/a\\b").has_value());
  EXPECT_FALSE(ProgramPathFromHost("/home/日本").has_value());
  EXPECT_EQ(ShownPath("*\\home\\a b.gif"), "*/home/a b.gif");
}

}  // namespace
}  // namespace tarvolin
