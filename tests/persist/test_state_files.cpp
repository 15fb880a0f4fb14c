// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/state_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "util/ini_file.h"

namespace tarvolin {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedDesktop;

// Checks that a window's state survives being saved to and restored from one program folder, held
// as a settings file and six text files. Tests put files into a FakeFileSystem, run a save or a
// restore on a WindowState, and then compare the fields, the stored bytes or the logged calls. A
// round trip keeps the same fake file system but restores into a fresh WindowState, so what comes
// back can only have come from the files. ScriptedDesktop logs what the user is told, so an empty
// log means the run was silent. The settings file is written first and the state files follow in a
// fixed order, which decides what a failure leaves behind.
const std::string kMainDir = "\\opt\\tarvolin\\";
const std::string kIni = "Tarvolin.ini";
// The order counts: WritesEveryFileInItsForm puts these names after the settings file and compares
// the result with the log of writes. The failure tests also rely on ~HTML.~~~ coming third, with
// two files before it and three after.
const std::string kStateFiles[] = {"~LFiles1.~~~", "~LFiles2.~~~", "~HTML.~~~",
                                   "~EXT.~~~",     "~REF.~~~",     "~REF1.~~~"};

// Plain concatenation, which works because kMainDir ends in a backslash: In("~EXT.~~~") is
// "\opt\tarvolin\~EXT.~~~".
std::string In(const std::string& name) {
  return kMainDir + name;
}

// Compared as a whole vector, so the order counts as much as the names. It is not strictly
// alphabetical: AVI stands before AU, JPG before JPEG and MPG before MOV, so sorting this list
// would fail the tests.
const std::vector<std::string> kDefaultExtensions = {
    "AIF",  "AIN", "ANI", "ARC", "ARJ",  "AVI", "AU",  "BAT", "BMP", "CAM",  "CGI",
    "CLP",  "COM", "CSS", "CUR", "DIB",  "DOC", "EMF", "EPS", "EXE", "GIF",  "HTM",
    "HTML", "ICO", "IFF", "JPG", "JPEG", "LBM", "LWF", "MID", "MP3", "MPEG", "MPG",
    "MOV",  "PBM", "PCD", "PCX", "PGM",  "PIF", "PNG", "PPM", "PSD", "RAR",  "RAS",
    "RLE",  "RMI", "SCM", "TGA", "TIF",  "TXT", "WAV", "WMF", "ZIP"};

// The folder exists but holds no file, which is the state of a first start. Tests that need files
// from an earlier run add them to the copy returned here.
FakeFileSystem ProgramDir() {
  FakeFileSystem fs;
  fs.AddDirectory(kMainDir);
  return fs;
}

// What a view shows, whether a list box or a text view; list boxes never end in a break.
TextLines Shown(const WindowState& state, const std::string& file) {
  // The two list boxes are plain vectors of strings in WindowState, so they are wrapped with the
  // flag false to compare with the same type as the text views. Table rows for these files must
  // therefore expect false even when the contents end in a break.
  if (file == "~LFiles1.~~~") {
    return {state.fileInfo, false};
  }
  if (file == "~LFiles2.~~~") {
    return {state.fileList, false};
  }
  // The pointers lead into state and are used only within this call; the return copies the lines.
  // A name missing from the table makes at() throw, so a mistyped file fails its test instead of
  // being compared with some empty view.
  const std::map<std::string, const TextLines*> memos = {
      {"~HTML.~~~", &state.pageText},
      {"~EXT.~~~", &state.extensions},
      {"~REF.~~~", &state.links},
      {"~REF1.~~~", &state.pageLinks},
  };
  return *memos.at(file);
}

// Gives the paths in the order the writes were tried, cutting the six characters of "write " off
// each entry. An attempt that fails is in the list too: the test with unwritable settings expects
// the settings path here although the file kept its bytes.
std::vector<std::string> Writes(const FakeFileSystem& fs) {
  std::vector<std::string> writes;
  for (const auto& call : fs.calls) {
    if (call.starts_with("write ")) {
      writes.push_back(call.substr(6));
    }
  }
  return writes;
}

// Looks for a log entry of "read " and the full path. It lets a test tell a view that is empty
// because its file was never opened from one whose file was read and held nothing.
bool WasRead(const FakeFileSystem& fs, const std::string& file) {
  for (const auto& call : fs.calls) {
    if (call == "read " + In(file)) {
      return true;
    }
  }
  return false;
}

// Neither the settings nor a state file exists, and that is no failure: the restore returns true
// and tells the user nothing. Of the views only the extension list is filled.
TEST(RestoreWindowState, FirstStartGivesTheDefaults) {
  FakeFileSystem fs = ProgramDir();
  ScriptedDesktop desktop;
  WindowState state;
  ASSERT_TRUE(RestoreWindowState(state, fs, desktop, kMainDir));
  EXPECT_TRUE(state.lowerCaseNames);
  EXPECT_TRUE(state.actOnDrop);
  EXPECT_TRUE(state.useTrash);  // the window deletes into the trash until told otherwise
  EXPECT_EQ(state.charset, Charset::kNone);
  EXPECT_EQ(state.action, Action::kCopy);
  EXPECT_EQ(state.pagePath, "");
  EXPECT_TRUE(state.RecodeEnabled);
  EXPECT_TRUE(state.fileInfo.empty());
  EXPECT_TRUE(state.fileList.empty());
  EXPECT_TRUE(state.pageText.Empty());
  EXPECT_TRUE(state.links.Empty());
  EXPECT_TRUE(state.pageLinks.Empty());
  EXPECT_EQ(state.extensions.Lines(), kDefaultExtensions);
  // The flag matters to the next save, which ends the last line with a break only when it is set:
  // {"GIF"} with true is stored as "GIF\r\n".
  EXPECT_TRUE(state.extensions.EndsWithBreak());
  EXPECT_TRUE(desktop.log.empty());
}

TEST(RestoreWindowState, ReadsEachFileIntoItsView) {
  struct Case {
    std::string file;
    // Rows with a NUL byte build the string with an explicit length, since a bare literal would
    // end at the NUL. In "one\r\ntwo\0three\r\nfour" that is 3 + 2 + 3 + 1 + 5 + 2 + 4 = 20 bytes;
    // change the text and the number must follow.
    std::string contents;
    TextLines expected;  // endsWithBreak is false for a list box
  };
  // CR, LF and CRLF each end a line, so "\n\r\r\n" is three breaks and three empty lines. A NUL
  // ends the text: "three" and "four" after it are lost, and "two" counts as unbroken. Only the
  // extension list drops lines that are empty or all spaces, and it falls back to the defaults
  // when none is left. "\r\n jpg\r\n   \r\nPNG" splits into "", " jpg", "   " and "PNG"; the first
  // and third go, and " jpg" keeps its space.
  const Case cases[] = {
      {"~EXT.~~~", "  \r\n\r\n \r\n", {kDefaultExtensions, true}},
      {"~EXT.~~~", "", {kDefaultExtensions, true}},
      {"~EXT.~~~", " gif \r\n\r\n", {{" gif "}, true}},
      {"~EXT.~~~", "\r\n jpg\r\n   \r\nPNG", {{" jpg", "PNG"}, false}},
      {"~EXT.~~~", "\t\r\n\xA0\r\n", {{"\t", "\xA0"}, true}},  // only byte 32 is a blank
      {"~HTML.~~~", "a\rb\nc\r\nd", {{"a", "b", "c", "d"}, false}},
      {"~HTML.~~~", "a\r\n\r\nb\r\n", {{"a", "", "b"}, true}},
      {"~HTML.~~~", "\n\r\r\n", {{"", "", ""}, true}},
      {"~HTML.~~~", "", {{}, false}},
      {"~HTML.~~~", "Привет, мир"_w, {{"Привет, мир"_w}, false}},
      {"~HTML.~~~", std::string("one\r\ntwo\0three\r\nfour", 20), {{"one", "two"}, false}},
      {"~HTML.~~~", std::string("\0abc\r\n", 6), {{}, false}},
      {"~LFiles2.~~~", "C:\\a.gif\nC:\\b.gif\r", {{"C:\\a.gif", "C:\\b.gif"}, false}},
      {"~LFiles1.~~~", "1 KB 3\r\n\r\n", {{"1 KB 3", ""}, false}},
      {"~LFiles1.~~~", std::string("a\r\nb\0c\r\n", 8), {{"a", "b"}, false}},
      {"~REF.~~~", "x\ry", {{"x", "y"}, false}},
      {"~REF1.~~~", "x\r\n", {{"x"}, true}},
  };
  // Each row gets its own file system with just the one file, so rows cannot influence each other
  // and the other views are restored from missing files.
  for (const auto& c : cases) {
    FakeFileSystem fs = ProgramDir();
    fs.AddFile(In(c.file), c.contents);
    ScriptedDesktop desktop;
    WindowState state;
    ASSERT_TRUE(RestoreWindowState(state, fs, desktop, kMainDir)) << c.file;
    // PrintToString shows control bytes as escapes, so a failing row can be told by its breaks and
    // NULs.
    EXPECT_EQ(Shown(state, c.file), c.expected)
        << c.file << " " << ::testing::PrintToString(c.contents);
  }
}

// Lists left from an earlier run of the window are replaced, not added to.
TEST(RestoreWindowState, EmptiesTheViewsFirst) {
  // Only one state file exists, so both ways of replacing are covered: fileList gets the contents
  // of its file, while the views without a file must be emptied rather than left alone. The old
  // extension gives way to the defaults.
  FakeFileSystem fs = ProgramDir();
  fs.AddFile(In("~LFiles2.~~~"), "new\r\n");
  ScriptedDesktop desktop;
  WindowState state;
  state.fileInfo = {"old info"};
  state.fileList = {"old"};
  state.pageText.Add("old page");
  state.links.Add("old link");
  state.pageLinks.Add("old page link");
  state.extensions.Add("OLD");
  ASSERT_TRUE(RestoreWindowState(state, fs, desktop, kMainDir));
  EXPECT_TRUE(state.fileInfo.empty());
  EXPECT_EQ(state.fileList, std::vector<std::string>{"new"});
  EXPECT_TRUE(state.pageText.Empty());
  EXPECT_TRUE(state.links.Empty());
  EXPECT_TRUE(state.pageLinks.Empty());
  EXPECT_EQ(state.extensions.Lines(), kDefaultExtensions);
}

// The settings pass through the controls: what is out of range is written back as the control
// showed it.
TEST(StateFiles, SettingsGoThroughTheControls) {
  struct Case {
    std::string ini;
    Charset charset;
    bool lowerCaseNames;
    std::string savedCharset;
    std::string savedLittle;
  };
  // The charset is stored as -1 for kNone, 0 for kWindows and 1 for kKoi8r, and a number outside
  // that range lands on the nearer end: 7 and $1F, which is 31, become 1, and -5 becomes -1. For
  // FileNameIsLittle, 0 and 0x0 switch the setting off, while "yes" leaves it on and is saved as
  // 1.
  const Case cases[] = {
      {"[FILES]\r\nCharSetHTML=7\r\n", Charset::kKoi8r, true, "1", "1"},
      {"[FILES]\r\nCharSetHTML=-5\r\n", Charset::kNone, true, "-1", "1"},
      {"[FILES]\r\nCharSetHTML=$1F\r\n", Charset::kKoi8r, true, "1", "1"},
      {"[FILES]\r\nCharSetHTML=0\r\nFileNameIsLittle=0x0\r\n", Charset::kWindows, false, "0", "0"},
      {"[FILES]\r\nCharSetHTML=1\r\nFileNameIsLittle=yes\r\n", Charset::kKoi8r, true, "1", "1"},
      {"[files]\r\ncharsethtml=' -1 '\r\nfilenameislittle=\" 0\"\r\n", Charset::kNone, true, "-1",
       "1"},
  };
  for (const auto& c : cases) {
    FakeFileSystem fs = ProgramDir();
    fs.AddFile(In(kIni), c.ini);
    ScriptedDesktop desktop;
    WindowState state;
    ASSERT_TRUE(RestoreWindowState(state, fs, desktop, kMainDir)) << c.ini;
    EXPECT_EQ(state.charset, c.charset) << c.ini;
    EXPECT_EQ(state.lowerCaseNames, c.lowerCaseNames) << c.ini;
    // Saves the very state just restored over the same settings file, so the values read back
    // below show what the restore made of the text, not the text itself.
    ASSERT_TRUE(SaveWindowState(state, fs, desktop, kMainDir)) << c.ini;
    // Parsed instead of compared as bytes, so a row fixes just its two keys and says nothing about
    // the rest of the file.
    const IniFile saved(fs.Contents(In(kIni)));
    EXPECT_EQ(saved.Value("FILES", "CharSetHTML"), c.savedCharset) << c.ini;
    EXPECT_EQ(saved.Value("FILES", "FileNameIsLittle"), c.savedLittle) << c.ini;
  }
}

TEST(StateFiles, CloseAndStartAgainGivesEverythingBack) {
  WindowState closed;
  closed.pagePath = "*C:\\Сайт\\index.htm"_w;
  closed.PageDir = "C:\\Сайт\\"_w;
  // The three switches and the charset are set away from what a first start gives, so a value lost
  // on the way would come back as its default and be noticed.
  closed.lowerCaseNames = false;
  closed.actOnDrop = false;
  closed.useTrash = false;
  closed.charset = Charset::kWindows;
  closed.action = Action::kDelete;
  closed.fileInfo = {"12 KB 3", "", "0 KB 7"};  // longer than the file list, as a file can be
  closed.fileList = {"*C:\\Сайт\\a.gif"_w, "C:\\Сайт\\b c.jpg"_w};
  // The text views differ in whether they end in a break, and this one also has an empty line, a
  // leading tab and a trailing space. All of that has to come back exactly, because TextLines
  // compares the flag as well as the lines.
  closed.pageText = {{"<html>", "", "\tтело "_w, "</html>"}, false};
  closed.links = {{"0 : a.htm", "3 : b.gif"}, true};
  closed.pageLinks = {{"0 : a.htm"}, true};
  closed.extensions = {{" gif ", "jpg"}, false};

  FakeFileSystem fs = ProgramDir();
  ScriptedDesktop desktop;
  ASSERT_TRUE(SaveWindowState(closed, fs, desktop, kMainDir));
  WindowState started;
  ASSERT_TRUE(RestoreWindowState(started, fs, desktop, kMainDir));
  EXPECT_TRUE(desktop.log.empty());

  EXPECT_EQ(started.pagePath, closed.pagePath);
  EXPECT_EQ(started.lowerCaseNames, false);
  EXPECT_EQ(started.actOnDrop, false);
  EXPECT_EQ(started.useTrash, false);
  EXPECT_EQ(started.charset, Charset::kWindows);
  EXPECT_EQ(started.fileInfo, closed.fileInfo);
  EXPECT_EQ(started.fileList, closed.fileList);
  EXPECT_EQ(started.pageText, closed.pageText);
  EXPECT_EQ(started.links, closed.links);
  EXPECT_EQ(started.pageLinks, closed.pageLinks);
  EXPECT_EQ(started.extensions, closed.extensions);
  // The closed window had kDelete and a PageDir, so getting kCopy and an empty string here shows
  // that these two are not carried over from one run to the next.
  EXPECT_EQ(started.action, Action::kCopy);
  EXPECT_EQ(started.PageDir, "");
  EXPECT_TRUE(started.RecodeEnabled);
}

// Names beyond Windows-1251 are stored as the program holds them, escaped, and come back; a
// file of the code page alone, a lone 0x98 in it included, is written as it always was.
TEST(StateFiles, NamesBeyondTheCodePageSurviveARestart) {
  const std::string page = *ProgramTextFromUtf8("*\\home\\u\\日本\\café 😀.htm");
  WindowState closed;
  closed.pagePath = page;
  closed.fileList = {*ProgramTextFromUtf8("\\home\\u\\日本\\αβγ.png")};
  closed.fileInfo = {"0.001   -> [1]"};
  closed.pageText = {{*ProgramTextFromUtf8("<p>ёїé</p>"), "\x98 lone"}, false};
  FakeFileSystem fs = ProgramDir();
  ScriptedDesktop desktop;
  ASSERT_TRUE(SaveWindowState(closed, fs, desktop, kMainDir));
  // Looks for the value between the equals sign and the line end, so the page path must be stored
  // whole and in its escaped form, whatever key it stands under.
  EXPECT_NE(fs.Contents(In(kIni)).find("=" + page + "\r\n"), std::string::npos)
      << fs.Contents(In(kIni));
  EXPECT_EQ(fs.Contents(In("~HTML.~~~")), std::string(closed.pageText[0]) + "\r\n\x98 lone");
  WindowState started;
  ASSERT_TRUE(RestoreWindowState(started, fs, desktop, kMainDir));
  EXPECT_EQ(started.pagePath, page);
  EXPECT_EQ(started.fileList, closed.fileList);
  EXPECT_EQ(started.pageText, closed.pageText);
  // Equal program text would also result if both sides held the same damaged name; turning it back
  // into UTF-8 shows that the original characters are still there.
  EXPECT_EQ(Utf8FromProgramText(started.pagePath), "*\\home\\u\\日本\\café 😀.htm");
}

TEST(StateFiles, WebPathsAndKeepFoldersSurviveARestart) {
  // Both passes start with all three settings on in the file, so reading a 1 is checked each time.
  // Then keepFolders takes the opposite of the other two, and a save or restore that mixed it up
  // with either of them would fail.
  for (const bool on : {true, false}) {
    FakeFileSystem fs = ProgramDir();
    fs.AddFile(In(kIni), "[FILES]\r\nWebPaths=1\r\nKeepFolders=1\r\nRewriteCopies=1\r\n");
    ScriptedDesktop desktop;
    WindowState closed;
    ASSERT_TRUE(RestoreWindowState(closed, fs, desktop, kMainDir));
    EXPECT_TRUE(closed.webPaths);
    EXPECT_TRUE(closed.keepFolders);
    EXPECT_TRUE(closed.rewriteCopies);
    closed.webPaths = on;
    closed.keepFolders = !on;
    closed.rewriteCopies = on;
    ASSERT_TRUE(SaveWindowState(closed, fs, desktop, kMainDir));
    WindowState started;
    ASSERT_TRUE(RestoreWindowState(started, fs, desktop, kMainDir));
    EXPECT_EQ(started.webPaths, on);
    EXPECT_EQ(started.keepFolders, !on);
    EXPECT_EQ(started.rewriteCopies, on);
  }
}

// A settings file of a run before the two settings existed: they are off, and the file is
// written back as such a run wrote it.
TEST(StateFiles, AnOlderSettingsFileWorksUnchanged) {
  const std::string ini =
      "[FILES]\r\nFileNameHTML=C:\\a.htm\r\nFileNameIsLittle=0\r\nActionNowDragAndDrop=1\r\n"
      "CharSetHTML=0\r\n[DIR]\r\nMainDir=\\opt\\tarvolin\\\r\n";
  FakeFileSystem fs = ProgramDir();
  fs.AddFile(In(kIni), ini);
  ScriptedDesktop desktop;
  WindowState state;
  ASSERT_TRUE(RestoreWindowState(state, fs, desktop, kMainDir));
  EXPECT_FALSE(state.webPaths);
  EXPECT_FALSE(state.keepFolders);
  EXPECT_FALSE(state.lowerCaseNames);
  ASSERT_TRUE(SaveWindowState(state, fs, desktop, kMainDir));
  // A byte for byte comparison: settings the file does not name must not gain a line while they
  // hold their defaults, and the order of the keys and sections must stay as it was.
  EXPECT_EQ(fs.Contents(In(kIni)), ini);
}

TEST(SaveWindowState, WritesEveryFileInItsForm) {
  WindowState state;
  state.fileInfo = {"1 KB 0", "2 KB 5"};
  state.pageText = {{"a", "б"_w}, false};
  state.extensions = {{"GIF"}, true};
  // Two empty lines with a final break are stored as two breaks, "\r\n\r\n", whereas a view with
  // no lines, such as links here, gives an empty file.
  state.pageLinks = {{"", ""}, true};

  FakeFileSystem fs = ProgramDir();
  // Every file starts with other contents, so an empty view has to overwrite its file with
  // nothing; skipping the write would leave "old contents" behind.
  for (const auto& file : kStateFiles) {
    fs.AddFile(In(file), "old contents");
  }
  ScriptedDesktop desktop;
  ASSERT_TRUE(SaveWindowState(state, fs, desktop, kMainDir));
  const std::map<std::string, std::string> expected = {
      {"~LFiles1.~~~", "1 KB 0\r\n2 KB 5\r\n"},
      {"~LFiles2.~~~", ""},
      {"~HTML.~~~", "a\r\n" + "б"_w},
      {"~EXT.~~~", "GIF\r\n"},
      {"~REF.~~~", ""},
      {"~REF1.~~~", "\r\n\r\n"},
  };
  for (const auto& [file, contents] : expected) {
    EXPECT_EQ(fs.Contents(In(file)), contents) << file;
  }
  // Everything is rewritten at every close, in this order.
  std::vector<std::string> order = {In(kIni)};
  for (const auto& file : kStateFiles) {
    order.push_back(In(file));
  }
  EXPECT_EQ(Writes(fs), order);
  // Clears the log so that the second save is counted alone. Nothing has changed in between, and
  // all seven files must still be written.
  fs.calls.clear();
  ASSERT_TRUE(SaveWindowState(state, fs, desktop, kMainDir));
  EXPECT_EQ(Writes(fs), order);
}

// Because the settings go first, a failure there leaves the whole earlier set of state files as it
// was. The log of writes must hold that one attempt and no other.
TEST(SaveWindowState, UnwritableSettingsWriteNoStateFile) {
  FakeFileSystem fs = ProgramDir();
  fs.AddFile(In(kIni), "[FILES]\r\nCharSetHTML=1\r\n");
  fs.AddFile(In("~LFiles1.~~~"), "old\r\n");
  fs.unwritable.insert(In(kIni));
  ScriptedDesktop desktop;
  WindowState state;
  state.fileInfo = {"new"};
  EXPECT_FALSE(SaveWindowState(state, fs, desktop, kMainDir));
  EXPECT_EQ(desktop.log,
            std::vector<std::string>{"exception Unable to write to " + ShownPath(kMainDir + kIni) +
                                     "\nReason: permission denied"});
  EXPECT_EQ(Writes(fs), std::vector<std::string>{In(kIni)});
  EXPECT_EQ(fs.Contents(In(kIni)), "[FILES]\r\nCharSetHTML=1\r\n");
  EXPECT_EQ(fs.Contents(In("~LFiles1.~~~")), "old\r\n");
}

// There is no rollback: the two files written before the failing one keep their new contents, and
// the failing one and the three after it keep their old ones.
TEST(SaveWindowState, AFailedStateFileStopsTheSave) {
  FakeFileSystem fs = ProgramDir();
  for (const auto& file : kStateFiles) {
    fs.AddFile(In(file), "old " + file + "\r\n");
  }
  fs.unwritable.insert(In("~HTML.~~~"));
  ScriptedDesktop desktop;
  WindowState state;
  state.fileInfo = {"1 KB 0"};
  state.fileList = {"C:\\a.gif"};
  state.pageText = {{"new page"}, true};
  state.extensions = {{"GIF"}, true};
  state.links = {{"0 : a.htm"}, true};
  state.pageLinks = {{"0 : a.htm"}, true};
  EXPECT_FALSE(SaveWindowState(state, fs, desktop, kMainDir));
  EXPECT_EQ(desktop.log, std::vector<std::string>{"exception Cannot create file " +
                                                  ShownPath(kMainDir + "~HTML.~~~") +
                                                  "\nReason: permission denied"});
  EXPECT_EQ(fs.Contents(In("~LFiles1.~~~")), "1 KB 0\r\n");
  EXPECT_EQ(fs.Contents(In("~LFiles2.~~~")), "C:\\a.gif\r\n");
  for (const std::string file : {"~HTML.~~~", "~EXT.~~~", "~REF.~~~", "~REF1.~~~"}) {
    EXPECT_EQ(fs.Contents(In(file)), "old " + file + "\r\n") << file;
  }
  EXPECT_EQ(Writes(fs).back(), In("~HTML.~~~"));
}

// The read and the write tell nobody: they return the text the error box shows.
TEST(WriteWindowState, ReturnsTheFailureItsCallerTells) {
  FakeFileSystem fs = ProgramDir();
  fs.AddFile(In("~REF.~~~"), "old\r\n");
  WindowState state;
  // The first write succeeds and gives nullopt, so the messages expected below come from the
  // entries put into unwritable and unreadable, not from the setup.
  EXPECT_EQ(WriteWindowState(state, fs, kMainDir), std::nullopt);
  fs.unwritable.insert(In("~REF.~~~"));
  EXPECT_EQ(
      WriteWindowState(state, fs, kMainDir),
      "Cannot create file " + ShownPath(kMainDir + "~REF.~~~") + "\nReason: permission denied");
  // Lifted again so that only the read can fail; the message then says "open" where the write said
  // "create".
  fs.unwritable.clear();
  fs.unreadable.insert(In("~REF.~~~"));
  EXPECT_EQ(ReadWindowState(state, fs, kMainDir),
            "Cannot open file " + ShownPath(kMainDir + "~REF.~~~") + "\nReason: permission denied");
}

TEST(RestoreWindowState, AFileThatCannotBeReadEndsTheRestore) {
  enum Failure { kUnreadable, kTooLarge, kTooManyLines };
  for (const Failure failure : {kUnreadable, kTooLarge, kTooManyLines}) {
    FakeFileSystem fs = ProgramDir();
    fs.AddFile(In(kIni), "[FILES]\r\nFileNameHTML=C:\\a.htm\r\nCharSetHTML=1\r\n");
    fs.AddFile(In("~LFiles1.~~~"), "1 KB 0\r\n");
    fs.AddFile(In("~LFiles2.~~~"), "C:\\a.gif\r\n");
    fs.AddFile(In("~HTML.~~~"), "page\r\n");
    fs.AddFile(In("~EXT.~~~"), "GIF\r\n");
    fs.AddFile(In("~REF.~~~"), "0 : a.htm\r\n");
    fs.AddFile(In("~REF1.~~~"), "0 : a.htm\r\n");
    if (failure == kTooManyLines) {
      // Each LF ends one empty line, so the text has one line more than kMaxTextLines while
      // staying small in bytes. It replaces the "page" contents, and the user is told "file too
      // large", as for a file over the size limit.
      fs.AddFile(In("~HTML.~~~"), std::string(kMaxTextLines + 1, '\n'));
    } else {
      (failure == kTooLarge ? fs.tooLarge : fs.unreadable).insert(In("~HTML.~~~"));
    }
    ScriptedDesktop desktop;
    WindowState state;
    EXPECT_FALSE(RestoreWindowState(state, fs, desktop, kMainDir));
    const std::string reason = failure == kUnreadable ? "permission denied" : "file too large";
    EXPECT_EQ(desktop.log,
              std::vector<std::string>{"exception Cannot open file " +
                                       ShownPath(kMainDir + "~HTML.~~~") + "\nReason: " + reason});
    // What came before the failure is there.
    EXPECT_EQ(state.pagePath, "C:\\a.htm");
    EXPECT_EQ(state.charset, Charset::kKoi8r);
    EXPECT_TRUE(state.RecodeEnabled);
    EXPECT_EQ(state.fileInfo, std::vector<std::string>{"1 KB 0"});
    EXPECT_EQ(state.fileList, std::vector<std::string>{"C:\\a.gif"});
    // Nothing after it: no extension list, not even the defaults, and no links.
    EXPECT_TRUE(state.pageText.Empty());
    EXPECT_TRUE(state.extensions.Empty());
    EXPECT_TRUE(state.links.Empty());
    EXPECT_TRUE(state.pageLinks.Empty());
    for (const std::string file : {"~EXT.~~~", "~REF.~~~", "~REF1.~~~"}) {
      EXPECT_FALSE(WasRead(fs, file)) << file;
    }
  }
}

// A saved page text is as large as its page; one of a few hundred megabytes must come back.
TEST(RestoreWindowState, ReadsLargeStateFiles) {
  // Notes the byte limit passed for each path and then reads as the fake normally does. The limit
  // can so be checked with files of three bytes instead of a real file of hundreds of megabytes.
  class LimitRecorder : public FakeFileSystem {
   public:
    std::map<std::string, std::uint64_t> limits;
    FsStatus ReadWholeFile(const std::string& path, std::string& contents,
                           std::uint64_t maxBytes) override {
      limits[path] = maxBytes;
      return FakeFileSystem::ReadWholeFile(path, contents, maxBytes);
    }
  };
  LimitRecorder fs;
  fs.AddDirectory(kMainDir);
  for (const auto& file : kStateFiles) {
    fs.AddFile(In(file), "x\r\n");
  }
  ScriptedDesktop desktop;
  WindowState state;
  ASSERT_TRUE(RestoreWindowState(state, fs, desktop, kMainDir));
  for (const auto& file : kStateFiles) {
    // Has to come first: indexing a path that was never read would insert a limit of 0, and the
    // comparison below would then blame the limit. 200 << 20 is 209715200 bytes.
    ASSERT_EQ(fs.limits.count(In(file)), 1u) << file;
    EXPECT_GE(fs.limits[In(file)], std::uint64_t{200} << 20) << file;
  }
}

}  // namespace
}  // namespace tarvolin
