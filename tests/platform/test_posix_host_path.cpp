// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Program paths and the paths of a POSIX host.
#include <gtest/gtest.h>

#include <string>

#include "platform/host_path.h"

namespace tarvolin {
namespace {

// Converts paths both ways between the program's spelling, Windows-1251 with backslashes, and the
// host's UTF-8 with slashes. Paths that have no counterpart on the other side must give an empty
// optional.
TEST(HostPath, MapsSlashesAndEveryCharacterAndRefusesWhatCannotBeAProgramPath) {
  EXPECT_EQ(HostPathFromProgram("\\home\\u\\\xB8\xEB\xEA\xE0.gif"), "/home/u/ёлка.gif");
  EXPECT_EQ(ProgramPathFromHost("/home/u/ёлка.gif"), "\\home\\u\\\xB8\xEB\xEA\xE0.gif");
  EXPECT_FALSE(HostPathFromProgram("C:\\Site\\a.gif").has_value());
  EXPECT_FALSE(HostPathFromProgram("").has_value());
  // The explicit length keeps the NUL inside the string; a plain literal would end at "a".
  EXPECT_FALSE(HostPathFromProgram(std::string("a\0b", 3)).has_value());
  EXPECT_FALSE(ProgramPathFromHost("/home/a\\b").has_value());
  EXPECT_FALSE(ProgramPathFromHost("/home/caf\xE9").has_value());  // not UTF-8
  EXPECT_FALSE(HostPathFromProgram("\\a\x98"
                                   "0055296")
                   .has_value());  // a lone surrogate
  // A character outside the code page becomes \x98 and seven decimal digits: 日 is U+65E5, 26085,
  // hence 0026085. The literals are split so that the hex escape does not swallow the digits.
  EXPECT_EQ(ProgramPathFromHost("/home/日本"),
            "\\home\\\x98"
            "0026085\x98"
            "0026412");
  EXPECT_EQ(HostPathFromProgram("\\home\\\x98"
                                "0026085\x98"
                                "0026412"),
            "/home/日本");
  EXPECT_EQ(ShownPath("*\\home\\a b.gif"), "*/home/a b.gif");
}

}  // namespace
}  // namespace tarvolin
