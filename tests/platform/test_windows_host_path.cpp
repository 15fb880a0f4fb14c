// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Program paths and the paths of a Windows host: the same Windows-1251 bytes.
#include <gtest/gtest.h>

#include <string>

#include "platform/host_path.h"

namespace tarvolin {
namespace {

TEST(HostPath, IsTheProgramPathItselfWithBackslashes) {
  EXPECT_EQ(HostPathFromProgram("C:\\Site\\\xB8\xEB\xEA\xE0.gif"),
            "C:\\Site\\\xB8\xEB\xEA\xE0.gif");
  EXPECT_EQ(HostPathFromProgram("\\\\server\\share\\a b.gif"), "\\\\server\\share\\a b.gif");
  EXPECT_EQ(ProgramPathFromHost("C:/Site/pics\\\xB8.gif"), "C:\\Site\\pics\\\xB8.gif");
  EXPECT_FALSE(HostPathFromProgram("").has_value());
  EXPECT_FALSE(HostPathFromProgram(std::string("a\0b", 3)).has_value());
  EXPECT_FALSE(ProgramPathFromHost(std::string("C:\\a\0b", 6)).has_value());
  EXPECT_EQ(ShownPath("*C:\\Site\\a b.gif"), "*C:\\Site\\a b.gif");
}

}  // namespace
}  // namespace tarvolin
