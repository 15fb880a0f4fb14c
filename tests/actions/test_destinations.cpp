// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/destinations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace tarvolin {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Pins down the path arithmetic that decides where files go, with literal Windows-style paths and
// no file system. CommonFolder finds the folder a set of paths shares, KeptPlacement cuts that
// folder off a source and puts the rest below the destination, and FlatPlacement keeps only the
// file name. FoldersOnTheWay lists the folders between the destination and a placed file.
TEST(CommonFolder, TheDeepestFolderHoldingEveryPath) {
  struct Case {
    std::vector<std::string> paths;
    std::string folder;
  };
  // Whole folder names are compared, so ab and abc share only \site\. The result ends in a
  // backslash, takes its letters from the first path, and is empty for different roots, relative
  // paths or no paths.
  const Case cases[] = {
      {{"\\site\\index.html", "\\site\\Page_files\\a.png"}, "\\site\\"},
      {{"\\site\\index.html", "\\img\\bg.jpg"}, "\\"},
      {{"\\site\\Page_files\\a.png", "\\site\\Page_files\\sub\\b.png"}, "\\site\\Page_files\\"},
      {{"\\site\\index.html"}, "\\site\\"},
      {{"C:\\Site\\index.htm", "c:\\SITE\\pics\\a.gif"}, "C:\\Site\\"},
      {{"\\Сайт\\a.htm"_w, "\\сайт\\б\\b.gif"_w}, "\\Сайт\\"_w},
      {{"\\site\\sub\\..\\index.html", "\\site\\.\\a.png"}, "\\site\\"},
      {{"\\site\\ab\\x.htm", "\\site\\abc\\y.gif"}, "\\site\\"},
      {{"C:\\a\\x.htm", "D:\\a\\y.gif"}, ""},
      {{"C:\\a\\x.htm", "\\a\\y.gif"}, ""},
      {{"a\\x.htm", "a\\y.gif"}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommonFolder(c.paths), c.folder) << ::testing::PrintToString(c.paths);
  }
}

TEST(LiesBelow, StrictlyInsideWithLetterCaseIgnored) {
  struct Case {
    std::string path;
    std::string folder;
    bool below;
  };
  const Case cases[] = {
      {"\\site\\a.png", "\\site\\", true},
      {"\\SITE\\Page_files\\", "\\site\\", true},
      {"\\site\\", "\\site\\", false},
      {"\\sites\\a.png", "\\site\\", false},
      {"\\site\\..\\a.png", "\\site\\", false},
      {"\\site\\x\\..\\a.png", "\\site\\", true},
      {"\\a.png", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LiesBelow(c.path, c.folder), c.below) << c.path << " in " << c.folder;
  }
}

TEST(Placements, FlatAsEverOrKeptBelowTheCommonFolder) {
  EXPECT_EQ(FlatPlacement("\\Out\\", "\\site\\Logo.GIF", true),
            (Placement{"\\Out\\logo.gif", "\\OUT\\LOGO.GIF"}));
  EXPECT_EQ(FlatPlacement("\\Out\\", "\\site\\Logo.GIF", false),
            (Placement{"\\Out\\Logo.GIF", "\\OUT\\LOGO.GIF"}));
  // The second member is the upper-cased target, so spellings that differ only in case compare
  // equal.
  EXPECT_EQ(KeptPlacement("\\Out\\", "\\", "\\site\\Page_files\\My Photo.PNG"),
            (Placement{"\\Out\\site\\Page_files\\My Photo.PNG",
                       "\\OUT\\SITE\\PAGE_FILES\\MY PHOTO.PNG"}));
  EXPECT_EQ(KeptPlacement("\\Out\\", "\\site\\", "\\site\\.\\x\\..\\Кот.png"_w).target,
            "\\Out\\Кот.png"_w);
}

TEST(FoldersOnTheWay, FromTheChosenFolderDown) {
  // Parents come before children, the order in which folders can be created; the starting folder
  // itself is left out.
  EXPECT_THAT(FoldersOnTheWay("\\out\\", "\\out\\site\\Page_files\\a.png"),
              ElementsAre("\\out\\site", "\\out\\site\\Page_files"));
  EXPECT_THAT(FoldersOnTheWay("\\out\\", "\\out\\a.png"), IsEmpty());
}

}  // namespace
}  // namespace tarvolin
