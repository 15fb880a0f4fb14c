// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What every host's file system does alike, against real folders: one suite of typed tests,
// instantiated by each host's test with its own fixture,
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(HostFileSystem, FileSystemContract, HostFileSystemTest);
//
// The fixture makes a fresh folder for each test and offers, on the host's own calls:
//   files_                       the host's file system, made for the test
//   programRoot_                 the folder as the program spells it
//   Program(rel)                 rel (Windows-1251, backslashes) below the folder, as the program
//                                passes it
//   Put(rel, contents)           a file of those bytes, rel in UTF-8 with '/', folders made as
//                                needed; PutReadOnly(rel, contents) a read-only one
//   MakeDir(rel)                 a folder and the folders above it
//   HardLink(existing, rel)      a second name of a file
//   IsReadOnly(rel)              whether the host takes the file for read-only
//   Contents(rel)                a file's bytes, nothing when it cannot be read
//   Entries(rel)                 the names in a folder (the test's own when rel is empty), UTF-8,
//                                sorted: shows any temporary file left behind
//   DevicePaths()                program paths of devices, which are not files; the first of them
//                                is also tried as the source and target of changes
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/copy_batch.h"
#include "platform/fs_status.h"

namespace tarvolin {

// size bytes that repeat no short pattern, so that a piece copied to the wrong place shows.
inline std::string PatternedBytes(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    // The byte is bits 13 to 20 of the product, so i = 0, 1 and 2 give 0x00, 0xBB and 0x77.
    // Overflow of the product does not touch these bits, and the same size yields the same bytes
    // on every host.
    data[i] = static_cast<char>((i * 2654435761u) >> 13);
  }
  return data;
}

// Deriving from the host's fixture makes files_, Put, Program and the rest members of every test.
// The base depends on the template parameter, so the tests have to reach them through this->.
// TypeParam in a test is the fixture class itself.
template <typename HostTest>
class FileSystemContract : public HostTest {};

TYPED_TEST_SUITE_P(FileSystemContract);

// --- Letter case and the code page --------------------------------------------------------------

TYPED_TEST_P(FileSystemContract, FindsEveryComponentWithLetterCaseIgnored) {
  auto& files = this->files_;
  // Put works on the host's own calls with the exact spelling. Any match under another letter case
  // below is therefore the work of the file system under test.
  this->Put("Site/Pics/logo.gif", "logo");
  this->Put("Site/ёлка.gif", "tree");

  struct Case {
    std::string path;
    std::string contents;
  };
  // Folders are matched without regard to case just as the file name is, and "." and ".." are
  // resolved on the way: "site\PICS\..\pics\.\LOGO.gif" goes up from Pics and into it again.
  const Case cases[] = {
      {"Site\\Pics\\logo.gif", "logo"},    {"SITE\\PICS\\LOGO.GIF", "logo"},
      {"site\\pics\\Logo.Gif", "logo"},    {"site\\PICS\\..\\pics\\.\\LOGO.gif", "logo"},
      {"site\\"_w + "ЁЛКА.GIF"_w, "tree"}, {"SITE\\"_w + "ЁлКа.gif"_w, "tree"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string contents;
    EXPECT_TRUE(files.FileExists(this->Program(c.path)));
    EXPECT_TRUE(files.ReadWholeFile(this->Program(c.path), contents, 100));
    EXPECT_EQ(contents, c.contents);
    EXPECT_EQ(files.FileSize(this->Program(c.path)), static_cast<std::int64_t>(c.contents.size()));
  }
  // The answer is the name as it is stored, not as it was asked for: ЁЛКА.GIF finds ёлка.gif.
  EXPECT_THAT(files.FindFiles(this->Program("SITE\\"_w + "ЁЛКА.GIF"_w)),
              ::testing::ElementsAre("ёлка.gif"_w));
  EXPECT_TRUE(files.DirectoryExists(this->Program("SITE\\PICS")));
  EXPECT_TRUE(files.DirectoryExists(this->Program("site\\pics\\")));
  // A name cut short by one letter does not match, and a file is looked for only in the folder
  // named, not in those below it.
  EXPECT_FALSE(files.FileExists(this->Program("site\\pics\\logo.gi")));
  EXPECT_FALSE(files.FileExists(this->Program("site\\logo.gif")));
  // Only the program's letters change case: 'Е' is not 'Ё'.
  EXPECT_FALSE(files.FileExists(this->Program("site\\"_w + "ЕЛКА.GIF"_w)));
}

// Letters beyond Windows-1251 fold as Windows folds them (the simple upper-case mapping); nothing
// else of a name is normalised: a composed "é" is not "e" with a combining accent.
TYPED_TEST_P(FileSystemContract, LettersBeyondTheCodePageFoldAsWindowsFoldsThem) {
  auto& files = this->files_;
  this->Put("Café/café.png", "cafe");
  this->Put("αβγ.gif", "greek");
  this->Put("їжак.gif", "hedgehog");
  this->Put("e\xCC\x81.gif", "combining");
  // Turns the UTF-8 names into the program's form, where a character without a Windows-1251 byte
  // is written as an escape. The result is dereferenced at once, so each name passed in must be
  // one that converts.
  const auto program = [](const std::string& utf8) { return *ProgramTextFromUtf8(utf8); };
  // Escapes hold the number of the character, and that number differs between cases: Α is 913 and
  // α is 945. Comparing the escaped bytes could never match these rows, so the folding has to work
  // on the characters. In the last row only the e changes case, and the accent after it stays as
  // it is.
  const std::pair<std::string, std::string> found[] = {
      {"CAFÉ\\CAFÉ.PNG", "cafe"}, {"café\\Café.png", "cafe"}, {"ΑΒΓ.GIF", "greek"},
      {"ΑβΓ.gif", "greek"},       {"ЇЖАК.GIF", "hedgehog"},   {"E\xCC\x81.GIF", "combining"},
  };
  for (const auto& [name, contents] : found) {
    SCOPED_TRACE(name);
    std::string read;
    EXPECT_TRUE(files.FileExists(this->Program(program(name))));
    EXPECT_TRUE(files.ReadWholeFile(this->Program(program(name)), read, 100));
    EXPECT_EQ(read, contents);
  }
  EXPECT_THAT(files.FindFiles(this->Program(program("CAFÉ\\CAFÉ.PNG"))),
              ::testing::ElementsAre(program("café.png")));
  EXPECT_FALSE(files.FileExists(this->Program(program("\xC3\x89.gif"))));  // É, not E + accent
  EXPECT_FALSE(files.FileExists(this->Program(program("cafe\\cafe.png"))));
}

TYPED_TEST_P(FileSystemContract, WritingReplacesTheFileUnderTheNameItHas) {
  auto& files = this->files_;
  this->Put("Out/logo.gif", "old");
  this->Put("Out/pic.gif", "old picture");
  this->Put("src.gif", "new picture");
  // The first two writes go to files that exist under another letter case, and the third makes a
  // file. An existing file keeps its stored name, while a new one gets the spelling of the call.
  ASSERT_TRUE(files.WriteWholeFile(this->Program("OUT\\LOGO.GIF"), "new"));
  ASSERT_TRUE(files.CopyFile(this->Program("SRC.GIF"), this->Program("out\\PIC.GIF")));
  ASSERT_TRUE(files.WriteWholeFile(this->Program("out\\New.Gif"), "fresh"));
  // Entries sorts by bytes, so the capital N comes before the small letters. Three names also mean
  // that no second file such as LOGO.GIF was made beside logo.gif.
  EXPECT_THAT(this->Entries("Out"), ::testing::ElementsAre("New.Gif", "logo.gif", "pic.gif"));
  EXPECT_EQ(this->Contents("Out/logo.gif"), "new");
  EXPECT_EQ(this->Contents("Out/pic.gif"), "new picture");
  EXPECT_EQ(this->Contents("Out/New.Gif"), "fresh");
}

TYPED_TEST_P(FileSystemContract, NamesOutsideTheCodePageAreListedEscaped) {
  auto& files = this->files_;
  this->Put("ä.gif", "U+00E4 has no Windows-1251 byte");
  this->Put("日本.gif", "nor have these");
  this->Put("ё.gif", "ok");
  this->Put("ђ.gif", "ok too");
  this->MakeDir("б");
  // An escape is the byte 0x98 and the character's number in seven decimal digits: ä is U+00E4,
  // 228, hence 0000228, and 日 and 本 are 26085 and 26412. The literals are split after \x98 because
  // a hex escape would otherwise swallow the digits that follow.
  const std::string escaped[] = {
      "\x98"
      "0000228.gif",
      "\x98"
      "0026085\x98"
      "0026412.gif"};
  // The order is that of the characters' numbers, U+00E4, U+0451, U+0452 and U+65E5. Sorting the
  // program's bytes would differ: there ђ is 0x90 and would come before ё, which is 0xB8. The
  // folder б matches the second mask but is not listed.
  EXPECT_THAT(files.FindFiles(this->Program("*.GIF")),
              ::testing::ElementsAre(escaped[0], "ё.gif"_w, "ђ.gif"_w, escaped[1]));
  EXPECT_THAT(files.FindFiles(this->Program("*")),
              ::testing::ElementsAre(escaped[0], "ё.gif"_w, "ђ.gif"_w, escaped[1]));
  // The letter ä is not taken for a plain a, so the mask finds nothing, although its escaped name
  // can be used to open it like any other.
  EXPECT_FALSE(files.FileExists(this->Program("A*.GIF")));
  EXPECT_TRUE(files.FileExists(this->Program(escaped[1])));
  std::string contents;
  EXPECT_TRUE(files.ReadWholeFile(this->Program(escaped[1]), contents, 100));
  EXPECT_EQ(contents, "nor have these");
}

// --- Wildcards ----------------------------------------------------------------------------------

TYPED_TEST_P(FileSystemContract, WildcardsMatchTheLastComponentWithLetterCaseIgnored) {
  auto& files = this->files_;
  this->Put("Pics/a.gif", "1");
  this->Put("Pics/B.GIF", "22");
  this->Put("Pics/c.jpg", "333");
  this->Put("Pics/ab.gif", "4444");
  // Folders whose names fit the masks *.gif, d* and 0*. They must not be listed, and a mask that
  // meets nothing else must not count as an existing file.
  this->MakeDir("Pics/d.gif");
  this->MakeDir("Pics/0.dir");

  struct Case {
    std::string mask;
    std::vector<std::string> found;
    bool exists;
  };
  // FindFiles sorts capitals before small letters, hence B.GIF ahead of a.gif. A "?" stands for
  // exactly one character, so "?.GIF" leaves out ab.gif, while "*" may stand for none, as in "A*"
  // for a.gif. A path without wildcards is a mask that finds at most one file.
  const Case cases[] = {
      {"pics\\*.gif", {"B.GIF", "a.gif", "ab.gif"}, true},
      {"PICS\\?.GIF", {"B.GIF", "a.gif"}, true},
      {"Pics\\A*", {"a.gif", "ab.gif"}, true},
      {"Pics\\*b*", {"B.GIF", "ab.gif"}, true},
      {"Pics\\d*", {}, false},  // only a directory
      {"Pics\\0*", {}, false},
      {"Pics\\x*", {}, false},
      {"P*\\a.gif", {}, false},  // wildcards elsewhere name nothing
      {"pics\\C.JPG", {"c.jpg"}, true},
      {"pics\\d.gif", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(files.FindFiles(this->Program(c.mask)), c.found);
    EXPECT_EQ(files.FileExists(this->Program(c.mask)), c.exists);
  }
  EXPECT_THAT(files.FindFiles(this->Program("Pics\\*.*")),
              ::testing::ElementsAre("B.GIF", "a.gif", "ab.gif", "c.jpg"));
  EXPECT_FALSE(files.DirectoryExists(this->Program("P*")));
  EXPECT_FALSE(files.FileExists(this->Program("Pics\\*\\a.gif")));
}

// --- What is a file -----------------------------------------------------------------------------

TYPED_TEST_P(FileSystemContract, DirectoriesAndDevicesAreNotFiles) {
  auto& files = this->files_;
  this->Put("file.txt", "12345");
  this->MakeDir("dir");
  struct Case {
    std::string path;
    bool file;
    bool directory;
    std::string_view readReason;
  };
  // These paths have already gone through Program, because DevicePaths returns program paths and
  // both kinds share one loop.
  std::vector<Case> cases = {
      {this->Program("file.txt"), true, false, "ok"},
      {this->Program("FILE.TXT"), true, false, "ok"},
      {this->Program("dir"), false, true, "not-a-file"},
      {this->Program("DIR\\"), false, true, "not-a-file"},
  };
  // Called on the type, not on the object, so a fixture has to offer it as a static member. The
  // list must not be empty, since front() is used on it below.
  const std::vector<std::string> devices = TypeParam::DevicePaths();
  for (const std::string& device : devices) {
    cases.push_back({device, false, false, "not-a-file"});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Filled beforehand to show that a refused read leaves the caller's string as it was.
    std::string contents = "left over";
    EXPECT_EQ(files.FileExists(c.path), c.file);
    EXPECT_EQ(files.DirectoryExists(c.path), c.directory);
    // 5 is the length of "12345", and -1 stands for anything that is not a file, so that an empty
    // file with size 0 stays distinct.
    EXPECT_EQ(files.FileSize(c.path), c.file ? 5 : -1);
    EXPECT_EQ(FsStatusWord(files.ReadWholeFile(c.path, contents, 100)), c.readReason);
    EXPECT_EQ(contents, c.file ? "12345" : "left over");
    EXPECT_EQ(files.FindFiles(c.path).size(), c.file ? 1u : 0u);
    // The two kinds of identity exclude each other: a file has only a FileId, a folder only a
    // DirectoryId, and a device has neither.
    EXPECT_EQ(files.FileId(c.path).empty(), !c.file);
    EXPECT_EQ(files.DirectoryId(c.path).empty(), !c.directory);
  }
  EXPECT_THAT(files.FindFiles(this->Program("*")), ::testing::ElementsAre("file.txt"));
  EXPECT_FALSE(files.CopyFile(this->Program("dir"), this->Program("copy")));
  EXPECT_FALSE(files.CopyFile(devices.front(), this->Program("copy")));
  EXPECT_FALSE(files.CopyFile(this->Program("file.txt"), devices.front()));
  EXPECT_FALSE(files.DeleteFile(devices.front()));
  EXPECT_FALSE(files.WriteWholeFile(devices.front(), "x"));
  // The refused copies must not leave "copy" behind, not even empty, and the source file is still
  // there.
  EXPECT_THAT(this->Entries(), ::testing::ElementsAre("dir", "file.txt"));
}

// --- Reading ------------------------------------------------------------------------------------

TYPED_TEST_P(FileSystemContract, ReadWholeFileHonoursTheLimit) {
  auto& files = this->files_;
  // Six bytes with a NUL, a CRLF and 0xFF; the length is given because the literal would otherwise
  // end at the NUL. The read must neither stop there nor translate the break.
  const std::string binary("a\0b\r\n\xFF", 6);
  this->Put("six", binary);
  this->Put("empty", "");
  this->PutReadOnly("readonly", "1234");

  struct Case {
    std::string name;
    std::uint64_t maxBytes;
    std::string_view result;
    std::string contents;
  };
  // The limit is inclusive: six bytes pass with 6 and fail with 5, and an empty file passes with
  // 0. The row with UINT64_MAX guards against arithmetic on the limit, since adding 1 to it would
  // wrap to 0. Whenever the read is refused, the contents stay "left over".
  const Case cases[] = {
      {"six", 6, "ok", binary},
      {"SIX", 100, "ok", binary},
      {"six", 5, "too-large", "left over"},
      {"six", 0, "too-large", "left over"},
      {"empty", 0, "ok", ""},
      {"readonly", 4, "ok", "1234"},
      {"six", UINT64_MAX, "ok", binary},
      {"missing", 100, "missing", "left over"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " max " + std::to_string(c.maxBytes));
    std::string contents = "left over";
    EXPECT_EQ(FsStatusWord(files.ReadWholeFile(this->Program(c.name), contents, c.maxBytes)),
              c.result);
    EXPECT_EQ(contents, c.contents);
    // The read into a buffer of the program's own keeps the same limit and errors.
    ByteBuffer bytes("left over");
    EXPECT_EQ(FsStatusWord(files.ReadWholeFileBytes(this->Program(c.name), bytes, c.maxBytes)),
              c.result);
    EXPECT_EQ(bytes.View(), c.contents);
  }
  EXPECT_EQ(files.FileSize(this->Program("readonly")), 4);
  EXPECT_EQ(files.FileSize(this->Program("empty")), 0);
  // A missing file gives -1, where the empty one above gives 0, so a caller can tell them apart by
  // the size.
  EXPECT_EQ(files.FileSize(this->Program("missing")), -1);
}

// --- Deleting -----------------------------------------------------------------------------------

TYPED_TEST_P(FileSystemContract, DeleteRemovesOnlyFilesThatAreNotReadOnly) {
  auto& files = this->files_;
  this->Put("plain.txt", "1");
  this->Put("Upper.TXT", "2");
  this->PutReadOnly("readonly.txt", "3");
  this->MakeDir("dir");

  EXPECT_TRUE(files.DeleteFile(this->Program("plain.txt")));
  EXPECT_TRUE(files.DeleteFile(this->Program("upper.txt")));
  // The refusal has its own word, read-only, so a caller can tell a protected file from one that
  // is gone.
  EXPECT_EQ(FsStatusWord(files.DeleteFile(this->Program("READONLY.TXT"))), "read-only");
  EXPECT_EQ(FsStatusWord(files.DeleteFile(this->Program("dir"))), "not-a-file");
  EXPECT_EQ(FsStatusWord(files.DeleteFile(this->Program("missing.txt"))), "missing");
  EXPECT_EQ(FsStatusWord(files.DeleteFile(this->Program("plain.txt"))), "missing");
  // Wildcards are not expanded here. The remaining readonly.txt would fit the mask, yet the answer
  // is missing and not read-only.
  EXPECT_EQ(FsStatusWord(files.DeleteFile(this->Program("*.txt"))), "missing");
  EXPECT_THAT(this->Entries(), ::testing::ElementsAre("dir", "readonly.txt"));
}

// --- Folders ------------------------------------------------------------------------------------

TYPED_TEST_P(FileSystemContract, CreatesFoldersOneAtATimeAndFindsThemAtOnce) {
  auto& files = this->files_;
  this->MakeDir("Site");
  // Asked before the folder exists so that a remembered "no" would show: the write into it further
  // down has to find the folder once it has been made.
  EXPECT_FALSE(files.DirectoryExists(this->Program("Site\\Page_files")));
  EXPECT_FALSE(files.FileExists(this->Program("site\\page_files\\a.png")));  // looked up first
  EXPECT_TRUE(files.CreateDirectory(this->Program("site\\Page_files")));
  EXPECT_THAT(this->Entries("Site"), ::testing::ElementsAre("Page_files"));  // the name given
  EXPECT_TRUE(files.WriteWholeFile(this->Program("SITE\\page_files\\a.png"), "png"));
  EXPECT_EQ(this->Contents("Site/Page_files/a.png"), "png");
  EXPECT_TRUE(files.CreateDirectory(this->Program("Site\\Кот"_w)));
  EXPECT_THAT(this->Entries("Site"), ::testing::ElementsAre("Page_files", "Кот"));

  // A parent that is really a file counts as missing, just like one that does not exist. A name
  // already taken gives the same word whether a folder or a file has it.
  const std::pair<std::string, std::string_view> refused[] = {
      {"site\\PAGE_FILES", "exists"},         // a folder of that name, any case
      {"Site\\Page_files\\a.png", "exists"},  // a file of that name
      {"Site\\missing\\sub", "missing"},      // no parent
      {"Site\\Page_files\\a.png\\sub", "missing"},
  };
  for (const auto& [rel, word] : refused) {
    const FsStatus status = files.CreateDirectory(this->Program(rel));
    EXPECT_EQ(FsStatusWord(status), word) << rel << ": " << FsStatusText(status);
  }
  EXPECT_THAT(this->Entries("Site/Page_files"), ::testing::ElementsAre("a.png"));
}

TYPED_TEST_P(FileSystemContract, RemovesOnlyEmptyFolders) {
  auto& files = this->files_;
  this->Put("Site/Page_files/a.png", "png");
  this->MakeDir("Site/empty");
  // The folder still holds a.png, so it must stay. No particular word is demanded for this
  // refusal, unlike the two below.
  EXPECT_FALSE(files.RemoveEmptyDirectory(this->Program("Site\\Page_files")));
  EXPECT_EQ(FsStatusWord(files.RemoveEmptyDirectory(this->Program("Site\\Page_files\\a.png"))),
            "not-a-file");
  EXPECT_EQ(FsStatusWord(files.RemoveEmptyDirectory(this->Program("Site\\gone"))), "missing");
  EXPECT_THAT(this->Entries("Site"), ::testing::ElementsAre("Page_files", "empty"));

  // The file has to go before its folder can. After that each folder is removed through a spelling
  // that differs from its stored name.
  EXPECT_TRUE(files.DeleteFile(this->Program("Site\\page_files\\a.png")));
  EXPECT_TRUE(files.RemoveEmptyDirectory(this->Program("SITE\\PAGE_FILES")));
  EXPECT_TRUE(files.RemoveEmptyDirectory(this->Program("Site\\Empty")));
  EXPECT_THAT(this->Entries("Site"), ::testing::IsEmpty());
  EXPECT_FALSE(files.DirectoryExists(this->Program("Site\\Page_files")));
  // Making the folder again under the same name must work, and it must be found again after the
  // lookup above said it was gone.
  EXPECT_TRUE(files.CreateDirectory(this->Program("Site\\Page_files")));  // and back again
  EXPECT_TRUE(files.DirectoryExists(this->Program("Site\\Page_files")));
}

// One key for every spelling of a folder, and only the folders below it have keys that begin
// with it.
TYPED_TEST_P(FileSystemContract, FolderKeysResolveEverySpelling) {
  auto& files = this->files_;
  this->MakeDir("site/pics");
  this->MakeDir("site2");
  this->MakeDir("elsewhere");
  this->Put("site/a.txt", "a");
  const std::string site = files.FolderKey(this->Program("site"));
  ASSERT_FALSE(site.empty());
  // All of these name the one folder: a trailing backslash, another letter case, a single dot, and
  // a way into pics and out again.
  for (const char* spelling :
       {"site\\", "SITE", "site\\pics\\..", "site\\.\\", "Site\\PICS\\..\\"}) {
    EXPECT_EQ(files.FolderKey(this->Program(spelling)), site) << spelling;
  }
  const std::string pics = files.FolderKey(this->Program("Site\\PICS\\"));
  // A caller can test whether one folder lies in another by comparing the beginnings of their
  // keys; the inequality makes sure that pics has a key of its own.
  EXPECT_TRUE(pics.starts_with(site) && pics != site) << pics;
  // site2 is the telling case: its name begins with "site", so a key that ended right after the
  // name would wrongly take it for a folder inside. The last entry is the folder above, which must
  // not seem to lie below its child.
  for (const char* other : {"site2", "elsewhere", "site\\.."}) {
    const std::string key = files.FolderKey(this->Program(other));
    EXPECT_FALSE(key.empty()) << other;
    EXPECT_FALSE(key.starts_with(site)) << other << " " << key;
  }
  // An empty key means there is no such folder, so it has to be checked before any prefix test:
  // every key begins with an empty string.
  for (const char* none : {"missing", "site\\a.txt", "site\\*", "sit?"}) {
    EXPECT_EQ(files.FolderKey(this->Program(none)), "") << none;
  }
}

// Directories are told apart by identity: every spelling of one shares its key.
TYPED_TEST_P(FileSystemContract, DirectoryIdentityAndSyncs) {
  auto& files = this->files_;
  this->MakeDir("site/pics");
  this->MakeDir("other");
  this->Put("site/a.txt", "a");
  // Unlike FolderKey, this value promises only equality, so the checks below compare whole values
  // and nothing is said about pics lying inside site.
  const std::string site = files.DirectoryId(this->Program("site"));
  ASSERT_FALSE(site.empty());
  for (const char* same : {"site\\", "SITE", "Site\\", "site\\pics\\..", "other\\..\\site"}) {
    EXPECT_EQ(files.DirectoryId(this->Program(same)), site) << same;
  }
  EXPECT_NE(files.DirectoryId(this->Program("other")), site);
  EXPECT_NE(files.DirectoryId(this->Program("other")), "");
  EXPECT_NE(files.DirectoryId(this->Program("site\\pics")), site);
  for (const char* none : {"site\\a.txt", "missing", "site\\*"}) {
    EXPECT_EQ(files.DirectoryId(this->Program(none)), "") << none;
  }
  EXPECT_EQ(files.FileId(this->Program("site")), "");
  // MakeDurable takes a folder, in any spelling. A file's path is answered with missing, not with
  // not-a-file as the calls on files do for a folder.
  EXPECT_TRUE(files.MakeDurable(this->Program("SITE\\")));
  EXPECT_EQ(FsStatusWord(files.MakeDurable(this->Program("missing"))), "missing");
  EXPECT_EQ(FsStatusWord(files.MakeDurable(this->Program("site\\a.txt"))), "missing");
  // Taking the identities and making the folder durable must leave nothing behind in it.
  EXPECT_THAT(this->Entries("site"), ::testing::ElementsAre("a.txt", "pics"));
}

// A file's stamp holds while the file does, and changes when it is written or replaced.
TYPED_TEST_P(FileSystemContract, AStampTellsThatAFileChanged) {
  auto& files = this->files_;
  this->MakeDir("dir");
  // Both files hold the same bytes, so the different stamps expected below show that a stamp is
  // not made from the contents alone.
  this->Put("a.txt", "one");
  this->Put("b.txt", "one");
  const std::string first = files.FileStamp(this->Program("a.txt"));
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(files.FileStamp(this->Program("A.TXT")), first);
  EXPECT_EQ(files.FileStamp(this->Program("dir\\..\\a.txt")), first);
  EXPECT_NE(files.FileStamp(this->Program("b.txt")), first);
  for (const char* none : {"dir", "missing.txt"}) {
    EXPECT_EQ(files.FileStamp(this->Program(none)), "") << none;
  }
  // The contents have 3, 16 and 8 bytes in turn, so the size changes with each step and a stamp
  // need not depend on the clock having moved on between two quick writes.
  this->Put("a.txt", "written in place");
  const std::string written = files.FileStamp(this->Program("a.txt"));
  EXPECT_NE(written, first);
  // Writes through the file system under test, whereas Put above used the host's own calls; a
  // change has to show in the stamp either way.
  ASSERT_TRUE(files.WriteWholeFile(this->Program("a.txt"), "replaced"));
  EXPECT_NE(files.FileStamp(this->Program("a.txt")), written);
}

// --- Writing whole files ------------------------------------------------------------------------

TYPED_TEST_P(FileSystemContract, WriteWholeFileReplacesTheFileAsAWhole) {
  auto& files = this->files_;
  // Longer than what replaces it, so that a write over the old bytes without shortening the file
  // would leave a tail behind.
  this->Put("settings.ini", "old settings that are longer");
  ASSERT_TRUE(files.WriteWholeFile(this->Program("Settings.INI"), "new"));
  EXPECT_EQ(this->Contents("settings.ini"), "new");
  EXPECT_FALSE(this->IsReadOnly("settings.ini"));

  ASSERT_TRUE(files.WriteWholeFile(this->Program("fresh.ini"), std::string("a\0b", 3)));
  EXPECT_EQ(this->Contents("fresh.ini"), std::string("a\0b", 3));
  // Writing nothing is a valid write: the file stays and becomes empty.
  ASSERT_TRUE(files.WriteWholeFile(this->Program("fresh.ini"), ""));
  EXPECT_EQ(this->Contents("fresh.ini"), "");
  EXPECT_THAT(this->Entries(), ::testing::ElementsAre("fresh.ini", "settings.ini"));
}

TYPED_TEST_P(FileSystemContract, WriteWholeFileFailureLeavesTheOldFile) {
  auto& files = this->files_;
  this->PutReadOnly("readonly.ini", "kept");
  this->Put("plain.ini", "old");
  this->MakeDir("dir");
  // Every attempt writes "new", so if one of the refused writes got through, the contents checked
  // at the end would give it away.
  const auto write = [&](const char* rel) {
    return FsStatusWord(files.WriteWholeFile(this->Program(rel), "new"));
  };
  EXPECT_EQ(write("readonly.ini"), "read-only");
  EXPECT_EQ(write("missing\\a.ini"), "missing");
  // A file in the place of a folder makes the target's folder missing, and plain.ini itself must
  // keep its contents.
  EXPECT_EQ(write("plain.ini\\a.ini"), "missing");
  EXPECT_EQ(write("dir"), "not-a-file");
  EXPECT_EQ(this->Contents("readonly.ini"), "kept");
  EXPECT_EQ(this->Contents("plain.ini"), "old");
  EXPECT_THAT(this->Entries(), ::testing::ElementsAre("dir", "plain.ini", "readonly.ini"));
  // A write that puts its bytes into a temporary file first must not have left one in the folder
  // it was pointed at.
  EXPECT_THAT(this->Entries("dir"), ::testing::IsEmpty());
}

// --- Copying ------------------------------------------------------------------------------------

TYPED_TEST_P(FileSystemContract, CopyReplacesTheDestinationUnderTheNameItHas) {
  auto& files = this->files_;
  this->Put("site/logo.gif", "new picture");
  // The old file is longer and spelled differently from both the source and the path used for the
  // copy. The result must keep the name LOGO.gif but none of the surplus bytes.
  this->Put("out/LOGO.gif", "an older and longer picture");
  ASSERT_TRUE(files.CopyFile(this->Program("Site\\Logo.gif"), this->Program("OUT\\logo.GIF")));
  EXPECT_THAT(this->Entries("out"), ::testing::ElementsAre("LOGO.gif"));
  EXPECT_EQ(this->Contents("out/LOGO.gif"), "new picture");
  // Neither file was read-only, so the copy must not be either.
  EXPECT_FALSE(this->IsReadOnly("out/LOGO.gif"));
  EXPECT_EQ(this->Contents("site/logo.gif"), "new picture");
}

TYPED_TEST_P(FileSystemContract, CopyOfAReadOnlySourceIsReadOnlyAndIsNotReplacedLater) {
  auto& files = this->files_;
  this->PutReadOnly("ro.txt", "read only");
  this->Put("other.txt", "other");
  ASSERT_TRUE(files.CopyFile(this->Program("ro.txt"), this->Program("copy.txt")));
  EXPECT_EQ(this->Contents("copy.txt"), "read only");
  // The copy takes over the read-only state of its source, and that has a consequence: a later
  // copy onto it is refused, as the next attempt shows under another letter case.
  EXPECT_TRUE(this->IsReadOnly("copy.txt"));
  EXPECT_TRUE(this->IsReadOnly("ro.txt"));
  EXPECT_EQ(this->Contents("ro.txt"), "read only");

  EXPECT_EQ(FsStatusWord(files.CopyFile(this->Program("other.txt"), this->Program("COPY.TXT"))),
            "read-only");
  EXPECT_EQ(this->Contents("copy.txt"), "read only");
  EXPECT_THAT(this->Entries(), ::testing::ElementsAre("copy.txt", "other.txt", "ro.txt"));
}

TYPED_TEST_P(FileSystemContract, CopyOntoTheSameFileIsRefusedWhateverTheSpelling) {
  auto& files = this->files_;
  this->Put("site/a.txt", "source");
  this->Put("site/long file name.txt", "long");
  this->MakeDir("site/sub");
  // The second name shares nothing with the first that a comparison of paths could find, so the
  // check has to go by the file's identity.
  this->HardLink("site/a.txt", "site/hard.txt");

  const std::string source = this->Program("site\\a.txt");
  for (const char* spelling :
       {"site\\a.txt", "SITE\\A.TXT", "site\\sub\\..\\a.txt", "site\\.\\A.txt", "site\\hard.txt"}) {
    SCOPED_TRACE(spelling);
    const std::string destination = this->Program(spelling);
    EXPECT_EQ(FsStatusWord(files.CopyFile(source, destination)), "same-file");
    // Tried in both directions, since either path may be the odd spelling. A copy that opened the
    // target for writing before noticing would empty the source.
    EXPECT_EQ(FsStatusWord(files.CopyFile(destination, source)), "same-file");
    EXPECT_EQ(files.FileId(destination), files.FileId(source));
    EXPECT_FALSE(files.FileId(destination).empty());
  }
  // An unrelated file in the same folder must have another identity; otherwise every copy inside
  // the folder would be refused.
  EXPECT_NE(files.FileId(source), files.FileId(this->Program("site\\long file name.txt")));
  EXPECT_EQ(this->Contents("site/a.txt"), "source");
  EXPECT_THAT(this->Entries("site"),
              ::testing::ElementsAre("a.txt", "hard.txt", "long file name.txt", "sub"));
  EXPECT_THAT(this->Entries("site/sub"), ::testing::IsEmpty());
}

TYPED_TEST_P(FileSystemContract, FailedCopyChangesNothing) {
  auto& files = this->files_;
  this->Put("src.txt", "source");
  this->PutReadOnly("dst/ro.txt", "read only");
  this->Put("dst/plain.txt", "plain");
  this->MakeDir("dst/dir");

  struct Case {
    std::string from, to;
    std::string_view reason;
  };
  // A folder as source or target gives not-a-file, and a target path that ends in a backslash
  // names the folder itself. When the target's folder is absent or is really a file, the word is
  // missing, the same as for a missing source.
  const Case cases[] = {
      {"missing.txt", "dst\\new.txt", "missing"},         // no source
      {"dst", "dst\\new.txt", "not-a-file"},              // source is a directory
      {"src.txt", "dst\\dir", "not-a-file"},              // destination is a directory
      {"src.txt", "dst\\RO.TXT", "read-only"},            // destination is read-only
      {"src.txt", "nowhere\\new.txt", "missing"},         // destination folder is missing
      {"src.txt", "dst\\plain.txt\\new.txt", "missing"},  // destination folder is a file
      {"src.txt", "dst\\", "not-a-file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.to);
    const FsStatus status = files.CopyFile(this->Program(c.from), this->Program(c.to));
    EXPECT_EQ(FsStatusWord(status), c.reason) << FsStatusText(status);
  }
  EXPECT_EQ(this->Contents("src.txt"), "source");
  EXPECT_EQ(this->Contents("dst/ro.txt"), "read only");
  EXPECT_EQ(this->Contents("dst/plain.txt"), "plain");
  EXPECT_THAT(this->Entries(), ::testing::ElementsAre("dst", "src.txt"));
  // Of the new names tried, none may have appeared, nor any temporary file, and ro.txt and
  // plain.txt keep their places.
  EXPECT_THAT(this->Entries("dst"), ::testing::ElementsAre("dir", "plain.txt", "ro.txt"));
  EXPECT_THAT(this->Entries("dst/dir"), ::testing::IsEmpty());
}

TYPED_TEST_P(FileSystemContract, CopiesLargeFilesExactly) {
  auto& files = this->files_;
  // 3158073 bytes: enough for a copy to need several pieces, with a last one that is not full if
  // the pieces are a power of two in size.
  const std::string data = PatternedBytes(3 * (1 << 20) + 12345);
  this->Put("large.bin", data);
  ASSERT_TRUE(files.CopyFile(this->Program("large.bin"), this->Program("LARGE.copy")));
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, some three megabytes
  // each, when they differ.
  EXPECT_TRUE(this->Contents("LARGE.copy") == data);
  std::string contents;
  // The limit is exactly the file's size, which must still pass; one byte less is refused below.
  ASSERT_TRUE(files.ReadWholeFile(this->Program("large.copy"), contents, data.size()));
  EXPECT_TRUE(contents == data);
  EXPECT_EQ(
      FsStatusWord(files.ReadWholeFile(this->Program("large.copy"), contents, data.size() - 1)),
      "too-large");
}

TYPED_TEST_P(FileSystemContract, ABatchCopiesEachFileAsCopyFileDoes) {
  auto& files = this->files_;
  const std::string large = PatternedBytes(3 * (1 << 20) + 777);
  this->Put("site/large.bin", large);
  this->Put("site/new.txt", "new");
  this->Put("site/replacing.txt", "replacing");
  this->Put("site/kept.txt", "not written");
  this->Put("out/REPLACING.TXT", "the old one");
  this->Put("out/kept.txt", "kept");
  this->PutReadOnly("out/ro.txt", "read only");
  // Taken before the batch starts. The keep function gets the identity of the file at the target
  // and answers true for this one, so that copy is not made and the file holding "kept" stays.
  const std::string keptId = files.FileId(this->Program("out\\kept.txt"));

  struct Case {
    std::string from, to;
    std::string_view reason;  // empty for a copy made
    bool kept = false;
  };
  // The position in this list is the tag of the copy, so results can be matched to their rows in
  // whatever order they end. A kept file counts as success: its reason is empty and only the kept
  // flag sets it apart.
  std::vector<Case> cases = {
      {"site\\large.bin", "out\\large.bin", ""},
      {"site\\new.txt", "out\\new.txt", ""},
      {"site\\replacing.txt", "out\\replacing.txt", ""},
      {"site\\kept.txt", "out\\KEPT.txt", "", true},
      {"site\\missing.txt", "out\\missing.txt", "missing"},
      {"site\\new.txt", "out\\ro.txt", "read-only"},
      {"site\\new.txt", "site\\NEW.TXT", "same-file"},
      {"site\\new.txt", "nowhere\\new.txt", "missing"},
  };
  for (int i = 0; i < 40; ++i) {  // enough for several at once
    const std::string name = "many" + std::to_string(i) + ".txt";
    this->Put("site/" + name, name);
    cases.push_back({"site\\" + name, "out\\" + name, ""});
  }
  std::vector<CopyBatch::Done> ended;
  {
    // Copies may end at any time after Add, so finished ones are collected while others are still
    // being added. TakeDone hands over what has ended so far and Finish the rest, and together
    // they must report each copy exactly once.
    const auto batch = files.BeginCopies();
    const auto keep = [&](const std::string& id) { return id == keptId; };
    for (std::size_t i = 0; i < cases.size(); ++i) {
      batch->Add(i, this->Program(cases[i].from), this->Program(cases[i].to), keep);
      for (CopyBatch::Done& done : batch->TakeDone()) {
        ended.push_back(done);
      }
    }
    for (CopyBatch::Done& done : batch->Finish()) {
      ended.push_back(done);
    }
  }
  // Stops the test when the count is wrong; the loop below then finds repeated tags, and the two
  // together prove that no tag is missing.
  ASSERT_EQ(ended.size(), cases.size());
  std::vector<bool> seen(cases.size(), false);
  for (const CopyBatch::Done& done : ended) {
    ASSERT_LT(done.tag, cases.size());
    const Case& c = cases[done.tag];
    SCOPED_TRACE(c.from + " -> " + c.to);
    EXPECT_FALSE(seen[done.tag]);
    seen[done.tag] = true;
    // A good status is turned into an empty word, which is how the table marks a copy that was
    // made.
    EXPECT_EQ(done.status ? std::string_view() : FsStatusWord(done.status), c.reason);
    EXPECT_EQ(done.kept, c.kept);
  }
  EXPECT_TRUE(this->Contents("out/large.bin") == large);
  EXPECT_EQ(this->Contents("out/new.txt"), "new");
  EXPECT_EQ(this->Contents("out/REPLACING.TXT"), "replacing");
  EXPECT_EQ(this->Contents("out/kept.txt"), "kept");
  EXPECT_EQ(this->Contents("out/ro.txt"), "read only");
  EXPECT_EQ(this->Contents("site/new.txt"), "new");
  for (int i = 0; i < 40; ++i) {
    const std::string name = "many" + std::to_string(i) + ".txt";
    EXPECT_EQ(this->Contents("out/" + name), name);
  }
  // 45 is large.bin, new.txt, REPLACING.TXT, kept.txt and ro.txt together with the 40 small files.
  // The copy of missing.txt must not have made an entry.
  EXPECT_EQ(this->Entries("out").size(), 45u);  // no temporary file left
  EXPECT_THAT(this->Entries(), ::testing::ElementsAre("out", "site"));
}

// Copies into several folders by turns, each folder's replacing copies waiting for the end while
// the others are written: every copy lands in its own folder under its own name, and no
// temporary file stays.
TYPED_TEST_P(FileSystemContract, ABatchIntoSeveralFoldersPutsEachCopyInItsOwn) {
  auto& files = this->files_;
  const std::vector<std::string> folders = {"a", "b", "c"};
  constexpr int kPerFolder = 12;
  for (int i = 0; i < kPerFolder; ++i) {
    this->Put("site/f" + std::to_string(i) + ".txt", "new " + std::to_string(i));
    for (const std::string& folder : folders) {
      // Files with an even number already exist in every folder, so in each of them six copies
      // replace a file and six make a new one, by turns.
      if (i % 2 == 0) {
        this->Put(folder + "/f" + std::to_string(i) + ".txt", "old");
      }
    }
  }
  std::vector<CopyBatch::Done> ended;
  {
    const auto batch = files.BeginCopies();
    const auto keep = [](const std::string&) { return false; };
    std::size_t tag = 0;
    for (int i = 0; i < kPerFolder; ++i) {
      // The folder changes with every Add, so copies for a, b and c overlap. The contents depend
      // only on i and would not show a wrong folder; the count of entries per folder does.
      for (const std::string& folder : folders) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        batch->Add(tag++, this->Program("site\\" + name), this->Program(folder + "\\" + name),
                   keep);
      }
    }
    ended = batch->Finish();
  }
  // Three folders with twelve copies each give 36 results, all from Finish, as TakeDone is not
  // called here.
  ASSERT_EQ(ended.size(), folders.size() * kPerFolder);
  for (const CopyBatch::Done& done : ended) {
    EXPECT_TRUE(done.status) << done.tag << ": " << FsStatusWord(done.status);
  }
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    for (int i = 0; i < kPerFolder; ++i) {
      EXPECT_EQ(this->Contents(folder + "/f" + std::to_string(i) + ".txt"),
                "new " + std::to_string(i));
    }
    // The number of entries must not grow beyond the twelve names, which rules out leftover
    // temporary files and copies that strayed from another folder.
    EXPECT_EQ(this->Entries(folder).size(), static_cast<std::size_t>(kPerFolder));
  }
}

// A cancel drops the copies that are not begun and finishes those in hand: each copy ends once,
// as cancelled and absent, or made and whole, and no temporary file stays.
TYPED_TEST_P(FileSystemContract, ACancelledBatchLeavesEachCopyWholeOrAbsent) {
  auto& files = this->files_;
  constexpr std::size_t kCount = 200;
  for (std::size_t i = 0; i < kCount; ++i) {
    // The length tells the files apart: f0 has 100 bytes and f199 has 299, so a copy cut short or
    // put under the wrong name does not match.
    this->Put("site/f" + std::to_string(i) + ".txt", std::string(100 + i, 'a'));
  }
  // Makes the folder out exist before the batch, and is the extra entry in the final count.
  this->Put("out/placeholder", "");
  std::vector<CopyBatch::Done> ended;
  {
    const auto batch = files.BeginCopies();
    const auto keep = [](const std::string&) { return false; };
    for (std::size_t i = 0; i < kCount; ++i) {
      const std::string name = "f" + std::to_string(i) + ".txt";
      batch->Add(i, this->Program("site\\" + name), this->Program("out\\" + name), keep);
    }
    // Comes after all 200 copies have been added, when some may have ended already. How many get
    // through is not fixed, so the test counts them instead of expecting a number.
    batch->Cancel();
    for (CopyBatch::Done& done : batch->TakeDone()) {
      ended.push_back(done);
    }
    for (CopyBatch::Done& done : batch->Finish()) {
      ended.push_back(done);
    }
  }
  ASSERT_EQ(ended.size(), kCount);
  std::vector<bool> seen(kCount, false);
  std::size_t made = 0;
  for (const CopyBatch::Done& done : ended) {
    ASSERT_LT(done.tag, kCount);
    SCOPED_TRACE(done.tag);
    EXPECT_FALSE(seen[done.tag]);
    seen[done.tag] = true;
    // A cancelled copy also ends with a good status; only the cancelled flag tells it from one
    // that was made, so a caller has to look at both.
    EXPECT_TRUE(done.status);
    EXPECT_FALSE(done.kept);
    // Contents gives nothing for a file that cannot be read. A dropped copy must be absent
    // altogether, not there and empty, and one that was made must have its full length.
    const auto copy = this->Contents("out/f" + std::to_string(done.tag) + ".txt");
    if (done.cancelled) {
      EXPECT_FALSE(copy.has_value());
    } else {
      EXPECT_EQ(copy, std::string(100 + done.tag, 'a'));
      ++made;
    }
  }
  EXPECT_EQ(this->Entries("out").size(), made + 1);  // no temporary file left
}

// A typed test has to be named here as well as defined; googletest checks this list against the
// definitions, so a new or renamed test needs its entry changed too. Hosts pick up the whole list
// when they instantiate the suite.
REGISTER_TYPED_TEST_SUITE_P(
    FileSystemContract, FindsEveryComponentWithLetterCaseIgnored,
    WritingReplacesTheFileUnderTheNameItHas, NamesOutsideTheCodePageAreListedEscaped,
    LettersBeyondTheCodePageFoldAsWindowsFoldsThem,
    WildcardsMatchTheLastComponentWithLetterCaseIgnored, DirectoriesAndDevicesAreNotFiles,
    ReadWholeFileHonoursTheLimit, DeleteRemovesOnlyFilesThatAreNotReadOnly,
    CreatesFoldersOneAtATimeAndFindsThemAtOnce, RemovesOnlyEmptyFolders,
    FolderKeysResolveEverySpelling, DirectoryIdentityAndSyncs, AStampTellsThatAFileChanged,
    WriteWholeFileReplacesTheFileAsAWhole, WriteWholeFileFailureLeavesTheOldFile,
    CopyReplacesTheDestinationUnderTheNameItHas,
    CopyOfAReadOnlySourceIsReadOnlyAndIsNotReplacedLater,
    CopyOntoTheSameFileIsRefusedWhateverTheSpelling, FailedCopyChangesNothing,
    CopiesLargeFilesExactly, ABatchCopiesEachFileAsCopyFileDoes,
    ABatchIntoSeveralFoldersPutsEachCopyInItsOwn, ACancelledBatchLeavesEachCopyWholeOrAbsent);

}  // namespace tarvolin
