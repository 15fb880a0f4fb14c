// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "util/ini_file.h"

namespace tarvolin {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedDesktop;

// Runs the settings loader, the saver and the integer parser against an in-memory file system and
// checks what comes out. The load tests put bytes into Tarvolin.ini and compare the returned
// fields. The save tests compare the resulting bytes, read single values back with IniFile, or
// load the saved file again. The expected rules are that a bad or absent value gives the default,
// that saving edits the file line by line, and that a failed save is reported and changes nothing.
// Each test builds its own file systems and desktop, so no files or log entries pass from one test
// to another.
const std::string kMainDir = "\\opt\\tarvolin\\";
const std::string kIniPath = kMainDir + "Tarvolin.ini";

// An empty optional leaves the file missing, while an empty string makes a file of zero bytes; the
// save tests need both. The main directory exists either way, so a save can create the file in it.
FakeFileSystem FileSystemWith(const std::optional<std::string>& ini) {
  FakeFileSystem fs;
  fs.AddDirectory(kMainDir);
  if (ini) {
    fs.AddFile(kIniPath, *ini);
  }
  return fs;
}

// A value distinct at every position, so that a cut in the wrong place shows.
std::string LongValue(std::size_t length) {
  std::string value;
  for (std::size_t i = 0; i < length; ++i) {
    // The letters run from a to z and start over, so neighbouring positions differ and a cut that
    // starts one character off no longer matches.
    value += static_cast<char>('a' + i % 26);
  }
  return value;
}

// A value is an optional minus, then decimal digits or a hexadecimal number behind 0x, 0X or $.
// The sign comes before the prefix: -$10 is -16, but $-5 is refused. Leading zeros stay decimal,
// so 007 is 7. The parser cuts no blanks itself, and a number outside the range of int is refused,
// not clamped or wrapped: 0x80000000 gives nothing instead of INT_MIN.
TEST(ParseIniInteger, TakesOnlyWholeNumbers) {
  struct Case {
    std::string value;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {"0", 0},
      {"17", 17},
      {"-1", -1},
      {"-0", 0},
      {"007", 7},
      {"0x1F", 31},
      {"0X1f", 31},
      {"$1F", 31},
      {"$ff", 255},
      {"-0x10", -16},
      {"-$10", -16},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"0x7FFFFFFF", INT_MAX},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"0x80000000", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"12abc", std::nullopt},
      {"yes", std::nullopt},
      {"1.0", std::nullopt},
      {"0x1G", std::nullopt},
      {"0x0x1", std::nullopt},
      {"+5", std::nullopt},
      {"--5", std::nullopt},
      {"$-5", std::nullopt},
      {"0x-5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"1F", std::nullopt},
  };
  for (const auto& c : cases) {
    // The quotes in the failure message make an empty value or an outer blank visible.
    EXPECT_EQ(ParseIniInteger(c.value), c.expected) << '"' << c.value << '"';
  }
}

TEST(LoadSettings, ReadsTheFileAsTheWindowsProfileFunctionsDo) {
  // Three characters of drive prefix and 2997 letters make 3000, well over the 2047 that a loaded
  // value may keep. The expected result is therefore the prefix and the first 2044 letters.
  const std::string longName = "C:\\" + LongValue(2997);
  struct Case {
    const char* what;
    std::optional<std::string> ini;
    // The initializers below give pagePath, lowerCaseNames, actOnDrop and charsetIndex in this
    // order. The remaining members keep their defaults and are not compared in this test.
    Settings expected;
  };
  // Some cases turn on the order of steps. For '0' the quotes go and 0 is read, but " 0" keeps its
  // inner blank, is no whole number, and leaves the default true. If the cut to 2047 came before
  // the quotes went, the long quoted name would lose its closing quote and keep the opening one. A
  // heading without its closing bracket is skipped as garbage and FILES goes on, while [] does end
  // the section, so the CharSetHTML behind it is not seen.
  const Case cases[] = {
      {"no file", std::nullopt, {"", true, true, -1}},
      {"every key",
       "[FILES]\r\nFileNameHTML=C:\\Site\\index.htm\r\nFileNameIsLittle=0\r\n"
       "ActionNowDragAndDrop=0\r\nCharSetHTML=1\r\n",
       {"C:\\Site\\index.htm", false, false, 1}},
      {"charset is not clamped here", "[FILES]\r\nCharSetHTML=7\r\n", {"", true, true, 7}},
      {"negative charset", "[FILES]\r\nCharSetHTML=-5\r\n", {"", true, true, -5}},
      {"words are not numbers",
       "[FILES]\r\nFileNameIsLittle=yes\r\nActionNowDragAndDrop=no\r\nCharSetHTML=KOI8\r\n",
       {"", true, true, -1}},
      {"booleans as integers",
       "[FILES]\r\nFileNameIsLittle=0x0\r\nActionNowDragAndDrop=$0\r\nCharSetHTML=0X1\r\n",
       {"", false, false, 1}},
      {"any other number is true", "[FILES]\r\nFileNameIsLittle=-2\r\n", {"", true, true, -1}},
      {"trailing garbage gives the default",
       "[FILES]\r\nFileNameIsLittle=0abc\r\nCharSetHTML=1;\r\n",
       {"", true, true, -1}},
      {"blanks and one pair of quotes go",
       "[FILES]\r\n \tFileNameHTML \t= \t\" C:\\a b.htm \" \t\r\nCharSetHTML=\t'0'\t\r\n"
       "FileNameIsLittle=\" 0\"\r\n",
       {" C:\\a b.htm ", true, true, 0}},
      {"only one pair of quotes goes",
       "[FILES]\r\nFileNameHTML=\"\"x\"\"\r\n",
       {"\"x\"", true, true, -1}},
      {"unmatched quotes stay", "[FILES]\r\nFileNameHTML='x\"\r\n", {"'x\"", true, true, -1}},
      {"a lone quote stays", "[FILES]\r\nFileNameHTML=\"\r\n", {"\"", true, true, -1}},
      {"empty value", "[FILES]\r\nFileNameHTML=\r\nCharSetHTML=\r\n", {"", true, true, -1}},
      {"letter case of sections and keys",
       "[ files ]\r\nfilenamehtml=a.htm\r\nFILENAMEISLITTLE=0\r\nCharsetHtml=1\r\n",
       {"a.htm", false, true, 1}},
      {"only section FILES is read",
       "FileNameHTML=before any section\r\n[OTHER]\r\nCharSetHTML=1\r\n[FILES]\r\n"
       "FileNameIsLittle=0\r\n[DIR]\r\nFileNameHTML=dir\r\nActionNowDragAndDrop=0\r\n",
       {"", false, true, -1}},
      {"comments and garbage are skipped",
       "; FileNameHTML=commented\r\n[FILES]\r\ngarbage line\r\n  ;CharSetHTML=1\r\n=0\r\n"
       "[broken heading\r\nFileNameHTML=x.htm\r\n[]\r\nCharSetHTML=1\r\n",
       {"x.htm", true, true, -1}},
      {"lone CR, lone LF, no last break",
       "[FILES]\rFileNameHTML=a\nCharSetHTML=1\r\nFileNameIsLittle=0",
       {"a", false, true, 1}},
      {"the first of a repeated key wins, a repeated section is read on",
       "[FILES]\r\nFileNameHTML=first\r\nFileNameHTML=second\r\n[X]\r\n[Files]\r\n"
       "CharSetHTML=1\r\n",
       {"first", true, true, 1}},
      {"a long value is cut to 2047",
       "[FILES]\r\nFileNameHTML=" + longName + "\r\n",
       {longName.substr(0, 2047), true, true, -1}},
      {"quotes go before the cut",
       "[FILES]\r\nFileNameHTML=\"" + longName + "\"\r\n",
       {longName.substr(0, 2047), true, true, -1}},
  };
  for (const auto& c : cases) {
    FakeFileSystem fs = FileSystemWith(c.ini);
    const Settings read = LoadSettings(fs, kMainDir);
    // The fields are compared one at a time, so a failure names the field as well as the case.
    EXPECT_EQ(read.pagePath, c.expected.pagePath) << c.what;
    EXPECT_EQ(read.lowerCaseNames, c.expected.lowerCaseNames) << c.what;
    EXPECT_EQ(read.actOnDrop, c.expected.actOnDrop) << c.what;
    EXPECT_EQ(read.charsetIndex, c.expected.charsetIndex) << c.what;
  }
}

TEST(LoadSettings, AFileThatCannotBeReadGivesTheDefaults) {
  // These values differ from the defaults, so a partly used file would show in the checks below.
  const std::string ini = "[FILES]\r\nFileNameHTML=x\r\nFileNameIsLittle=0\r\nCharSetHTML=1\r\n";
  for (const bool tooLarge : {false, true}) {
    // The file is present with its contents; only reading it fails. That sets this apart from the
    // missing file in the test above.
    FakeFileSystem fs = FileSystemWith(ini);
    (tooLarge ? fs.tooLarge : fs.unreadable).insert(kIniPath);
    const Settings read = LoadSettings(fs, kMainDir);
    EXPECT_EQ(read.pagePath, "") << tooLarge;
    EXPECT_TRUE(read.lowerCaseNames) << tooLarge;
    EXPECT_EQ(read.charsetIndex, -1) << tooLarge;
  }
}

TEST(IniFile, MatchesRussianNamesWithoutRegardToCase) {
  // In Windows-1251 the letter Ё lies outside the run from А to я, so case matching that only
  // shifts that run would miss it. Ё and Е must still stay different letters, which the second
  // lookup checks.
  const IniFile ini("[Ёлка]\r\nИмя=1\r\n"_w);
  EXPECT_EQ(ini.Value("ёЛКА"_w, "иМЯ"_w), "1");
  EXPECT_EQ(ini.Value("Елка"_w, "Имя"_w), std::nullopt);
}

TEST(SaveSettings, WritesTheKeysAndKeepsEveryOtherLine) {
  // The members not named here keep their defaults, and for those defaults no key is written into
  // a file that lacks it. That is why the expected text holds just four keys and MainDir.
  const Settings settings{"C:\\Site\\index.htm", false, true, 1};
  // Keys that the section lacks are added in this order, each line ended by CR LF whatever breaks
  // the rest of the file uses.
  const std::string keys =
      "FileNameHTML=C:\\Site\\index.htm\r\nFileNameIsLittle=0\r\nActionNowDragAndDrop=1\r\n"
      "CharSetHTML=1\r\n";
  const std::string dir = "[DIR]\r\nMainDir=\\opt\\tarvolin\\\r\n";
  struct Case {
    const char* what;
    std::optional<std::string> before;
    std::string after;
  };
  // In the third case the heading [files] and the key charsethtml are found without regard to case
  // and keep their spelling, while the blanks around the key and value go. The other three keys
  // are added behind Unknown, the last line there that is a key, and so before the garbage line.
  // Untouched lines keep their single LF, and Other=x still ends without a break.
  const Case cases[] = {
      {"a missing file is created", std::nullopt, "[FILES]\r\n" + keys + dir},
      {"an empty file", "", "[FILES]\r\n" + keys + dir},
      {"keys replaced in place or added behind the section's last key",
       "; Tarvolin\n[Window]\nLeft=10\n\n[files]\n charsethtml = 0 \nUnknown=keep me\n"
       "garbage\n\n; the next section\n[dir]\nMainDir=C:\\Old\\\nOther=x",
       "; Tarvolin\n[Window]\nLeft=10\n\n[files]\ncharsethtml=1\r\nUnknown=keep me\n"
       "FileNameHTML=C:\\Site\\index.htm\r\nFileNameIsLittle=0\r\nActionNowDragAndDrop=1\r\n"
       "garbage\n\n; the next section\n[dir]\nMainDir=\\opt\\tarvolin\\\r\nOther=x"},
      {"missing sections go to the end, behind a last line that lacked its break",
       "[Window]\r\nLeft=10", "[Window]\r\nLeft=10\r\n[FILES]\r\n" + keys + dir},
      {"a section without keys gets them behind its heading", "[FILES]\r\n\r\n[DIR]\r\n\r\n",
       "[FILES]\r\n" + keys + "\r\n" + dir + "\r\n"},
  };
  for (const auto& c : cases) {
    FakeFileSystem fs = FileSystemWith(c.before);
    ScriptedDesktop desktop;
    EXPECT_TRUE(SaveSettings(fs, desktop, kMainDir, settings)) << c.what;
    EXPECT_EQ(fs.Contents(kIniPath), c.after) << c.what;
    // A successful save shows the user nothing.
    EXPECT_TRUE(desktop.log.empty()) << c.what;
  }
}

TEST(SaveSettings, PageNamesComeBackAsSaved) {
  // Loading cuts outer blanks and one pair of quotes, so a name such as "quoted", written as it
  // is, would come back without its quotes. The last name is exactly as long as a loaded value may
  // be; one more character would be cut.
  const std::string names[] = {
      " leading blank", "trailing tab\t",       "\"quoted\"",    "'single'", "\"",
      "a=b;c [d]",      "C:\\Сайт\\Ёлка.htm"_w, LongValue(2047),
  };
  for (const auto& name : names) {
    FakeFileSystem fs = FileSystemWith(std::nullopt);
    ScriptedDesktop desktop;
    // actOnDrop false and charset 0 differ from the defaults true and -1, so the checks below can
    // pass only if the values were really read from the file.
    ASSERT_TRUE(SaveSettings(fs, desktop, kMainDir, {name, true, false, 0}));
    const Settings read = LoadSettings(fs, kMainDir);
    EXPECT_EQ(read.pagePath, name);
    EXPECT_FALSE(read.actOnDrop) << name;
    EXPECT_EQ(read.charsetIndex, 0) << name;
  }
}

// A line break cannot be part of a value: the rest of the name must not become lines of the file.
TEST(SaveSettings, ALineBreakEndsTheValue) {
  FakeFileSystem fs = FileSystemWith(std::nullopt);
  ScriptedDesktop desktop;
  ASSERT_TRUE(
      SaveSettings(fs, desktop, kMainDir, {"a.htm\r\n[FILES]\r\nCharSetHTML=1", true, true, 0}));
  const Settings read = LoadSettings(fs, kMainDir);
  EXPECT_EQ(read.pagePath, "a.htm");
  // The name is written before CharSetHTML, and the first of a repeated key wins. Had the rest of
  // the name become lines of the file, its 1 would have been read ahead of the saved 0.
  EXPECT_EQ(read.charsetIndex, 0);
}

TEST(SaveSettings, MainDirIsWrittenButNeverRead) {
  FakeFileSystem fs =
      FileSystemWith("[FILES]\r\nCharSetHTML=1\r\n[DIR]\r\nMainDir=\\elsewhere\\\r\n");
  // A second settings file stands where MainDir points, with a different charset and a page name.
  // A loader that followed MainDir would return 0 and "wrong".
  fs.AddFile("\\elsewhere\\Tarvolin.ini", "[FILES]\r\nCharSetHTML=0\r\nFileNameHTML=wrong\r\n");
  const Settings read = LoadSettings(fs, kMainDir);
  EXPECT_EQ(read.charsetIndex, 1);
  EXPECT_EQ(read.pagePath, "");

  ScriptedDesktop desktop;
  ASSERT_TRUE(SaveSettings(fs, desktop, kMainDir, read));
  // The save replaces the stale entry with the directory it was called with.
  EXPECT_EQ(IniFile(fs.Contents(kIniPath)).Value("DIR", "MainDir"), kMainDir);
}

TEST(SaveSettings, AFailureIsShownAndTheOldFileStays) {
  const std::string old = "; mine\r\n[FILES]\r\nCharSetHTML=1\r\n";
  struct Case {
    const char* what;
    // A pointer to member selects which of the fake's failure sets receives the path, so one loop
    // covers the three kinds of failure.
    std::set<std::string> FakeFileSystem::*failing;
    const char* reason;
  };
  // Saving has to read the existing file first to keep its foreign lines, so a file that cannot be
  // read must stop the save even though writing might succeed.
  const Case cases[] = {
      {"cannot be written", &FakeFileSystem::unwritable, "permission denied"},
      {"cannot be read, so its other lines would be lost", &FakeFileSystem::unreadable,
       "permission denied"},
      {"too large to read", &FakeFileSystem::tooLarge, "file too large"},
  };
  for (const auto& c : cases) {
    FakeFileSystem fs = FileSystemWith(old);
    (fs.*c.failing).insert(kIniPath);
    ScriptedDesktop desktop;
    EXPECT_FALSE(SaveSettings(fs, desktop, kMainDir, {"new.htm", false, false, 0})) << c.what;
    // Comparing the whole log also proves that the failure is reported once only. The path appears
    // in its shown form, not in the program's own form.
    EXPECT_EQ(desktop.log,
              std::vector<std::string>{"exception Unable to write to " + ShownPath(kIniPath) +
                                       "\nReason: " + std::string(c.reason)})
        << c.what;
    EXPECT_EQ(fs.Contents(kIniPath), old) << c.what;
  }
}

TEST(LoadSettings, WebPathsAndKeepFoldersAreOffUnlessTheFileTurnsThemOn) {
  struct Case {
    const char* what;
    std::optional<std::string> ini;
    bool webPaths;
    bool keepFolders;
  };
  // These two default to false, so KEEPFOLDERS=yes, which is no number, leaves the option off. The
  // same word leaves FileNameIsLittle on, because there the default is true.
  const Case cases[] = {
      {"no file", std::nullopt, false, false},
      {"a file of the four keys", "[FILES]\r\nFileNameIsLittle=0\r\nCharSetHTML=1\r\n", false,
       false},
      {"both on", "[FILES]\r\nWebPaths=1\r\nKeepFolders=1\r\n", true, true},
      {"read as integers", "[files]\r\nwebpaths=0x1\r\nKEEPFOLDERS=yes\r\n", true, false},
      {"both off", "[FILES]\r\nWebPaths=0\r\nKeepFolders=0\r\n", false, false},
      {"in another section", "[DIR]\r\nWebPaths=1\r\n", false, false},
  };
  for (const auto& c : cases) {
    FakeFileSystem fs = FileSystemWith(c.ini);
    const Settings read = LoadSettings(fs, kMainDir);
    EXPECT_EQ(read.webPaths, c.webPaths) << c.what;
    EXPECT_EQ(read.keepFolders, c.keepFolders) << c.what;
  }
}

// Off, the keys are written only into a file that has them already: a file of an older run is
// rewritten as that run wrote it.
TEST(SaveSettings, WritesWebPathsAndKeepFoldersOnceTheyWereOn) {
  FakeFileSystem fs = FileSystemWith(std::nullopt);
  ScriptedDesktop desktop;
  Settings settings{"a.htm", true, true, -1};
  ASSERT_TRUE(SaveSettings(fs, desktop, kMainDir, settings));
  const std::string off = fs.Contents(kIniPath);
  EXPECT_EQ(off.find("WebPaths"), std::string::npos);
  EXPECT_EQ(off.find("KeepFolders"), std::string::npos);

  settings.webPaths = true;
  ASSERT_TRUE(SaveSettings(fs, desktop, kMainDir, settings));
  EXPECT_EQ(IniFile(fs.Contents(kIniPath)).Value("FILES", "WebPaths"), "1");
  // Turning one option on must not bring in the key of the other.
  EXPECT_EQ(IniFile(fs.Contents(kIniPath)).Value("FILES", "KeepFolders"), std::nullopt);
  EXPECT_TRUE(LoadSettings(fs, kMainDir).webPaths);

  settings.webPaths = false;
  settings.keepFolders = true;
  ASSERT_TRUE(SaveSettings(fs, desktop, kMainDir, settings));
  const IniFile both(fs.Contents(kIniPath));
  // Once the key is in the file, off is written as 0. Leaving the old 1 in place would turn the
  // option on again at the next load.
  EXPECT_EQ(both.Value("FILES", "WebPaths"), "0");
  EXPECT_EQ(both.Value("FILES", "KeepFolders"), "1");
  const Settings read = LoadSettings(fs, kMainDir);
  EXPECT_FALSE(read.webPaths);
  EXPECT_TRUE(read.keepFolders);
  EXPECT_TRUE(desktop.log.empty());
}

// The rewriting of copies is off until the file turns it on; off, its key is written only into a
// file that has it already.
TEST(Settings, RewriteCopiesIsOffUntilTurnedOn) {
  FakeFileSystem fs = FileSystemWith("[FILES]\r\nRewriteCopies=1\r\n");
  EXPECT_TRUE(LoadSettings(fs, kMainDir).rewriteCopies);
  ScriptedDesktop desktop;
  Settings settings{"a.htm", true, true, -1};
  // A separate file system without the file is needed here: the first one already holds the key,
  // so a save into it could not show that the key is left out.
  FakeFileSystem fresh = FileSystemWith(std::nullopt);
  ASSERT_TRUE(SaveSettings(fresh, desktop, kMainDir, settings));
  EXPECT_EQ(fresh.Contents(kIniPath).find("RewriteCopies"), std::string::npos);
  settings.rewriteCopies = true;
  ASSERT_TRUE(SaveSettings(fresh, desktop, kMainDir, settings));
  EXPECT_EQ(IniFile(fresh.Contents(kIniPath)).Value("FILES", "RewriteCopies"), "1");
  settings.rewriteCopies = false;
  ASSERT_TRUE(SaveSettings(fresh, desktop, kMainDir, settings));
  EXPECT_EQ(IniFile(fresh.Contents(kIniPath)).Value("FILES", "RewriteCopies"), "0");
  EXPECT_FALSE(LoadSettings(fresh, kMainDir).rewriteCopies);
}

// The trash is on unless the file turns it off; on, the key is written only into a file that has
// it already.
TEST(Settings, UseTrashIsOnUntilTurnedOff) {
  // The default is the reverse of the options above: an absent key means true, and only an
  // explicit 0 turns the trash off.
  struct Case {
    const char* what;
    std::optional<std::string> ini;
    bool useTrash;
  };
  const Case cases[] = {
      {"no file", std::nullopt, true},
      {"no key", "[FILES]\r\nCharSetHTML=1\r\n", true},
      {"off", "[FILES]\r\nUseTrash=0\r\n", false},
      {"on", "[files]\r\nusetrash=1\r\n", true},
  };
  for (const auto& c : cases) {
    FakeFileSystem fs = FileSystemWith(c.ini);
    EXPECT_EQ(LoadSettings(fs, kMainDir).useTrash, c.useTrash) << c.what;
  }

  FakeFileSystem fs = FileSystemWith(std::nullopt);
  ScriptedDesktop desktop;
  // Default settings have the trash on, so the first save must leave the key out.
  Settings settings;
  ASSERT_TRUE(SaveSettings(fs, desktop, kMainDir, settings));
  EXPECT_EQ(fs.Contents(kIniPath).find("UseTrash"), std::string::npos);
  settings.useTrash = false;
  ASSERT_TRUE(SaveSettings(fs, desktop, kMainDir, settings));
  EXPECT_EQ(IniFile(fs.Contents(kIniPath)).Value("FILES", "UseTrash"), "0");
  EXPECT_FALSE(LoadSettings(fs, kMainDir).useTrash);
  // Now the file holds UseTrash=0, so on has to be written as 1. Omitting the key because the
  // value is the default again would leave the trash off.
  settings.useTrash = true;
  ASSERT_TRUE(SaveSettings(fs, desktop, kMainDir, settings));
  EXPECT_EQ(IniFile(fs.Contents(kIniPath)).Value("FILES", "UseTrash"), "1");
  EXPECT_TRUE(desktop.log.empty());
}

}  // namespace
}  // namespace tarvolin
