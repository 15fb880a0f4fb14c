// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows file system against real folders, under Wine in the cross build, on Windows itself
// in a native one: the contract of every host's file system (file_system_contract.h), then what
// only Windows has: '/' in paths, the system's letter case, short names, files in use, long
// paths, the Recycle Bin.
#include "platform/windows/file_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/fs_status.h"
#include "platform/windows/support.h"
#include "platform/windows/text.h"
#include "tests/platform/file_system_contract.h"

namespace tarvolin {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::string_view_literals;

// A time long past, so that a copy that took the current time instead shows.
constexpr FILETIME kOldTime{0x12345678, 0x01C00000};

std::wstring Wide(std::string_view utf8) {
  return win::WideFromUtf8(utf8).value_or(L"?");
}

// A fresh folder in the user's temporary folder; every path of a test is made from it, on the
// host (UTF-8 with '/', made wide) or as the program spells it (Windows-1251, '\'). The fixture of
// the FileSystem contract too.
class WindowsFileSystemTest : public ::testing::Test {
 protected:
  static std::vector<std::string> DevicePaths() { return {"NUL", "\\\\.\\NUL"}; }

  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    ASSERT_GT(length, 0u);
    static unsigned counter = 0;
    root_ = std::wstring(temp, length) + L"tarvolin-fs-" +
            std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
    ASSERT_NE(::CreateDirectoryW(root_.c_str(), nullptr), 0);
    const auto program = win::ProgramFromWide(root_);
    ASSERT_TRUE(program.has_value());
    programRoot_ = *program;
  }

  void TearDown() override { RemoveTree(root_); }

  static void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW data{};
    const HANDLE find = ::FindFirstFileW((dir + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") {
          continue;
        }
        const std::wstring path = dir + L"\\" + name;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
          RemoveTree(path);
        } else {
          ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
          ::DeleteFileW(path.c_str());
        }
      } while (::FindNextFileW(find, &data) != 0);
      ::FindClose(find);
    }
    ::RemoveDirectoryW(dir.c_str());
  }

  // rel in UTF-8 with '/', as a wide host path.
  std::wstring Host(std::string_view rel) const {
    std::wstring path = root_ + L"\\" + Wide(rel);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
  }
  // rel in Windows-1251 with backslashes, as the program would pass it.
  std::string Program(const std::string& rel) const { return programRoot_ + "\\" + rel; }

  void MakeDir(std::string_view rel) {
    std::wstring path = root_;
    std::wstring rest = Wide(rel);
    std::replace(rest.begin(), rest.end(), L'/', L'\\');
    for (std::size_t from = 0; from <= rest.size();) {
      const std::size_t slash = std::min(rest.find(L'\\', from), rest.size());
      path += L"\\" + rest.substr(from, slash - from);
      ::CreateDirectoryW(path.c_str(), nullptr);
      from = slash + 1;
    }
  }

  void Put(std::string_view rel, const std::string& contents, bool readOnly = false) {
    const std::wstring path = Host(rel);
    if (const auto slash = rel.rfind('/'); slash != std::string_view::npos) {
      MakeDir(rel.substr(0, slash));
    }
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_NE(
        ::WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr),
        0);
    ASSERT_NE(::SetFileTime(file, nullptr, &kOldTime, &kOldTime), 0);
    ::CloseHandle(file);
    if (readOnly) {
      ASSERT_NE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY), 0);
    }
  }

  void PutReadOnly(std::string_view rel, const std::string& contents) { Put(rel, contents, true); }

  void HardLink(std::string_view existing, std::string_view rel) {
    ASSERT_NE(::CreateHardLinkW(Host(rel).c_str(), Host(existing).c_str(), nullptr), 0) << rel;
  }

  bool IsReadOnly(std::string_view rel) const { return win::IsReadOnly(Attributes(rel)); }

  std::optional<std::string> Contents(std::string_view rel) const {
    const HANDLE file = ::CreateFileW(Host(rel).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      return std::nullopt;
    }
    std::string contents;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) != 0 && read > 0) {
      contents.append(buffer, read);
    }
    ::CloseHandle(file);
    return contents;
  }

  DWORD Attributes(std::string_view rel) const { return ::GetFileAttributesW(Host(rel).c_str()); }

  FILETIME ModifiedAt(std::string_view rel) const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    EXPECT_NE(::GetFileAttributesExW(Host(rel).c_str(), GetFileExInfoStandard, &data), 0) << rel;
    return data.ftLastWriteTime;
  }

  // Names in a folder as the folder spells them (UTF-8), sorted: shows any temporary file left.
  std::vector<std::string> Entries(std::string_view rel = "") const {
    std::vector<std::string> names;
    const std::wstring dir = rel.empty() ? root_ : Host(rel);
    WIN32_FIND_DATAW data{};
    const HANDLE find = ::FindFirstFileW((dir + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
      return names;
    }
    do {
      const std::wstring name = data.cFileName;
      if (name != L"." && name != L"..") {
        names.push_back(win::Utf8FromWide(name));
      }
    } while (::FindNextFileW(find, &data) != 0);
    ::FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
  }

  WindowsFileSystem files_;
  std::wstring root_;
  std::string programRoot_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(WindowsFileSystem, FileSystemContract, WindowsFileSystemTest);

bool SameTime(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// --- Paths --------------------------------------------------------------------------------------

// The system takes '/' for '\', in every call.
TEST_F(WindowsFileSystemTest, ForwardSlashesSeparateFoldersToo) {
  Put("Site/Pics/logo.gif", "logo");
  Put("site/a.txt", "source");
  std::string contents;
  EXPECT_TRUE(files_.FileExists(Program("site/pics/logo.gif")));
  EXPECT_TRUE(files_.ReadWholeFile(Program("site/pics/logo.gif"), contents, 100));
  EXPECT_EQ(contents, "logo");
  EXPECT_EQ(files_.FileSize(Program("site/pics/logo.gif")), 4);
  EXPECT_EQ(files_.DirectoryId(Program("site/")), files_.DirectoryId(Program("site")));
  EXPECT_FALSE(files_.DirectoryId(Program("site/")).empty());

  const std::string source = Program("site\\a.txt");
  const std::string slashed = Program("site/a.txt");
  EXPECT_EQ(FsStatusWord(files_.CopyFile(source, slashed)), "same-file"sv);
  EXPECT_EQ(FsStatusWord(files_.CopyFile(slashed, source)), "same-file"sv);
  EXPECT_EQ(files_.FileId(slashed), files_.FileId(source));
  EXPECT_FALSE(files_.FileId(slashed).empty());
  EXPECT_EQ(Contents("site/a.txt"), "source");
}

// The system finds a name in any letter case itself: a program path is the host path of its file.
TEST_F(WindowsFileSystemTest, TheHostPathOfAProgramPathIsThePathItself) {
  Put("Site/logo.gif", "logo");
  EXPECT_EQ(files_.HostPathOf(Program("SITE\\LOGO.GIF")), Program("SITE\\LOGO.GIF"));
  EXPECT_EQ(files_.HostPathOf(""), std::nullopt);
}

// The system's letter case knows every letter of the code page: 'Ђ' is 'ђ' too.
TEST_F(WindowsFileSystemTest, LetterCaseIsTheSystemsForEveryLetter) {
  Put("ђ.gif", "ok");
  EXPECT_TRUE(files_.FileExists(Program("Ђ.GIF"_w)));
  EXPECT_THAT(files_.FindFiles(Program("Ђ.GIF"_w)), ElementsAre("ђ.gif"_w));
}

// A Windows name may hold a lone surrogate, which no UTF-8 can: the program names the file by its
// escape, and finds, copies and deletes it.
TEST_F(WindowsFileSystemTest, ANameWithALoneSurrogateIsHandledByItsEscape) {
  const std::wstring lone = root_ + L"\\a\xD800.gif";
  const HANDLE file = ::CreateFileW(lone.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    GTEST_SKIP() << "this file system takes no lone surrogate (Wine keeps its names in UTF-8)";
  }
  ::CloseHandle(file);
  const std::string name =
      "a\x98"
      "0055296.gif";
  EXPECT_THAT(files_.FindFiles(Program("*.gif")), ElementsAre(name));
  EXPECT_TRUE(files_.FileExists(Program(name)));
  EXPECT_TRUE(files_.CopyFile(Program(name), Program("copy.gif")));
  EXPECT_TRUE(files_.DeleteFile(Program(name)));
  EXPECT_EQ(::GetFileAttributesW(lone.c_str()), INVALID_FILE_ATTRIBUTES);
}

// --- What is a file -----------------------------------------------------------------------------

// A link counts as what it points to. Making one needs a right that not every user has.
TEST_F(WindowsFileSystemTest, SymbolicLinksCountAsWhatTheyPointTo) {
  Put("target.txt", "12345");
  MakeDir("dir");
  const DWORD unprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  if (::CreateSymbolicLinkW(Host("link.txt").c_str(), L"target.txt", unprivileged) == 0 ||
      ::CreateSymbolicLinkW(Host("dirlink").c_str(), L"dir",
                            SYMBOLIC_LINK_FLAG_DIRECTORY | unprivileged) == 0 ||
      Attributes("link.txt") == INVALID_FILE_ATTRIBUTES) {  // Wine answers yes, makes nothing
    GTEST_SKIP() << "symbolic links cannot be made here";
  }
  EXPECT_TRUE(files_.FileExists(Program("LINK.TXT")));
  EXPECT_EQ(files_.FileSize(Program("link.txt")), 5);
  EXPECT_EQ(files_.FileId(Program("link.txt")), files_.FileId(Program("target.txt")));
  EXPECT_FALSE(files_.FileExists(Program("dirlink")));
  EXPECT_TRUE(files_.DirectoryExists(Program("dirlink")));
  EXPECT_EQ(FsStatusWord(files_.CopyFile(Program("target.txt"), Program("link.txt"))),
            "same-file"sv);
  EXPECT_EQ(Contents("target.txt"), "12345");
  EXPECT_EQ(files_.FolderKey(Program("DIRLINK")), files_.FolderKey(Program("dir")));
}

// --- The Recycle Bin ----------------------------------------------------------------------------

// What a delete refuses the bin refuses too, and the file stays. A mask names no file: the
// shell's own operation would take every file it matches.
TEST_F(WindowsFileSystemTest, TrashRefusesWhatADeleteRefuses) {
  Put("a1.txt", "1");
  Put("a2.txt", "2");
  Put("readonly.txt", "3", true);
  MakeDir("dir.txt");
  const struct {
    const char* name;
    std::string_view word;
  } cases[] = {{"READONLY.TXT", "read-only"}, {"dir.txt", "not-a-file"},
               {"missing.txt", "missing"},    {"a*.txt", "missing"},
               {"a?.txt", "missing"},         {"missing\\a1.txt", "missing"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FsStatusWord(files_.TrashFile(Program(c.name))), c.word) << c.name;
  }
  EXPECT_FALSE(files_.TrashFile("NUL"));
  EXPECT_THAT(Entries(), ElementsAre("a1.txt", "a2.txt", "dir.txt", "readonly.txt"));
  EXPECT_EQ(Contents("readonly.txt"), "3");
}

// The file the name spells in any letter case leaves its folder, and nothing beside it does.
// Where it is kept is the shell's business: under Wine no bin keeps it, so the test cannot look
// for it there.
TEST_F(WindowsFileSystemTest, TrashTakesTheOneFileItNames) {
  Put("Page.htm", "page");
  Put("page.html", "other");
  Put("pics/logo.gif", "gif");
  EXPECT_TRUE(files_.TrashFile(Program("PAGE.HTM")));
  EXPECT_TRUE(files_.TrashFile(Program("Pics\\LOGO.gif")));
  EXPECT_THAT(Entries(), ElementsAre("page.html", "pics"));
  EXPECT_THAT(Entries("pics"), IsEmpty());
  EXPECT_FALSE(files_.FileExists(Program("page.htm")));
  EXPECT_EQ(Contents("page.html"), "other");
  EXPECT_EQ(FsStatusWord(files_.TrashFile(Program("page.htm"))), "missing"sv);
}

// --- Folders ------------------------------------------------------------------------------------

// The system takes "." and ".." away before it looks at the disk, so "site\\missing\\.." is "site"
// here, as it is for every other call.
TEST_F(WindowsFileSystemTest, FolderKeysTakeDotsAwayBeforeTheDisk) {
  MakeDir("site/pics");
  const std::string site = files_.FolderKey(Program("site"));
  ASSERT_FALSE(site.empty());
  EXPECT_EQ(files_.FolderKey(Program("site\\missing\\..")), site);
  EXPECT_EQ(files_.FolderKey(Program("site\\missing\\..\\pics")),
            files_.FolderKey(Program("site\\pics")));
}

// --- Copying ------------------------------------------------------------------------------------

// A copy keeps the source's time, over an older file and as a new one; Put gives every file
// kOldTime.
TEST_F(WindowsFileSystemTest, ACopyKeepsTheModificationTime) {
  Put("site/logo.gif", "new picture");
  Put("out/LOGO.gif", "an older and longer picture");
  PutReadOnly("ro.txt", "read only");
  ASSERT_TRUE(files_.CopyFile(Program("Site\\Logo.gif"), Program("OUT\\logo.GIF")));
  ASSERT_TRUE(files_.CopyFile(Program("ro.txt"), Program("copy.txt")));
  EXPECT_TRUE(SameTime(ModifiedAt("out/LOGO.gif"), kOldTime));
  EXPECT_TRUE(SameTime(ModifiedAt("copy.txt"), kOldTime));
}

// The short name the system may give a long one is another spelling of it.
TEST_F(WindowsFileSystemTest, TheShortNameOfALongOneIsAnotherSpelling) {
  Put("site/a.txt", "source");
  Put("site/long file name.txt", "long");
  wchar_t shortName[MAX_PATH];
  const std::wstring longName = Host("site/long file name.txt");
  const DWORD length = ::GetShortPathNameW(longName.c_str(), shortName, MAX_PATH);
  if (length == 0 || length >= MAX_PATH || std::wstring(shortName, length) == longName) {
    GTEST_SKIP() << "the system gives no short names here";
  }
  const std::string from = Program("site\\long file name.txt");
  const std::string to = win::ProgramFromWide(std::wstring(shortName, length)).value_or("");
  SCOPED_TRACE(to);
  EXPECT_EQ(FsStatusWord(files_.CopyFile(from, to)), "same-file"sv);
  EXPECT_EQ(FsStatusWord(files_.CopyFile(to, from)), "same-file"sv);
  EXPECT_EQ(files_.FileId(from), files_.FileId(to));
  EXPECT_FALSE(files_.FileId(to).empty());
  EXPECT_NE(files_.FileId(to), files_.FileId(Program("site\\a.txt")));
  EXPECT_EQ(Contents("site/long file name.txt"), "long");
}

// A wildcard is no character of a name: a copy to a mask is refused.
TEST_F(WindowsFileSystemTest, ACopyToAMaskIsRefused) {
  Put("src.txt", "source");
  Put("dst/plain.txt", "plain");
  const FsStatus status = files_.CopyFile(Program("src.txt"), Program("dst\\*.txt"));
  EXPECT_EQ(FsStatusWord(status), "missing"sv) << FsStatusText(status);
  EXPECT_EQ(Contents("dst/plain.txt"), "plain");
  EXPECT_THAT(Entries("dst"), ElementsAre("plain.txt"));
}

// Another program holds the file open and lets no one else in: reading it fails with the
// system's reason, and a copy over it or a write of it leaves it as it was, with no temporary
// file behind.
TEST_F(WindowsFileSystemTest, AFileInUseStaysAsItWas) {
  Put("src.txt", "source");
  Put("busy.txt", "in use");
  const HANDLE busy =
      ::CreateFileW(Host("busy.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(busy, INVALID_HANDLE_VALUE);
  std::string contents = "left over";
  const FsStatus read = files_.ReadWholeFile(Program("BUSY.TXT"), contents, 100);
  const FsStatus copied = files_.CopyFile(Program("src.txt"), Program("busy.txt"));
  const FsStatus written = files_.WriteWholeFile(Program("busy.txt"), "new");
  const FsStatus deleted = files_.DeleteFile(Program("busy.txt"));
  const FsStatus copiedFrom = files_.CopyFile(Program("busy.txt"), Program("copy.txt"));
  ::CloseHandle(busy);

  EXPECT_EQ(read, (FsStatus{FsError::kOther, ERROR_SHARING_VIOLATION}));
  EXPECT_EQ(contents, "left over");
  for (const FsStatus& status : {copied, written, deleted, copiedFrom}) {
    EXPECT_FALSE(status) << FsStatusText(status);
  }
  EXPECT_EQ(Contents("busy.txt"), "in use");
  EXPECT_THAT(Entries(), ElementsAre("busy.txt", "src.txt"));
}

// Paths longer than the plain calls take are handled whole.
TEST_F(WindowsFileSystemTest, PathsBeyondMaxPathAreHandledWhole) {
  std::string rel;
  for (int i = 0; i < 6; ++i) {
    rel += std::string(i == 0 ? "" : "/") + std::string(60, static_cast<char>('a' + i));
  }
  std::wstring made = L"\\\\?\\" + root_;
  for (std::size_t from = 0; from < rel.size(); from += 61) {
    made += L"\\" + Wide(rel.substr(from, 60));
    ASSERT_NE(::CreateDirectoryW(made.c_str(), nullptr), 0);
  }
  std::string programDir = Program(rel);
  std::replace(programDir.begin(), programDir.end(), '/', '\\');
  ASSERT_GT(programDir.size(), 400u);

  ASSERT_TRUE(files_.WriteWholeFile(programDir + "\\Page.htm", "page"));
  EXPECT_TRUE(files_.DirectoryExists(programDir));
  EXPECT_TRUE(files_.FileExists(programDir + "\\PAGE.HTM"));
  EXPECT_TRUE(files_.FileExists(programDir + "\\*.htm"));
  EXPECT_THAT(files_.FindFiles(programDir + "\\p*"), ElementsAre("Page.htm"));
  EXPECT_EQ(files_.FileSize(programDir + "\\page.htm"), 4);
  ASSERT_TRUE(files_.CopyFile(programDir + "\\page.htm", programDir + "\\copy.htm"));
  std::string contents;
  ASSERT_TRUE(files_.ReadWholeFile(programDir + "\\COPY.HTM", contents, 100));
  EXPECT_EQ(contents, "page");
  EXPECT_EQ(FsStatusWord(files_.CopyFile(programDir + "\\page.htm", programDir + "\\PAGE.htm")),
            "same-file"sv);
  const std::string deepKey = files_.FolderKey(programDir);
  const std::string rootKey = files_.FolderKey(programRoot_);
  EXPECT_TRUE(!rootKey.empty() && deepKey.starts_with(rootKey)) << deepKey << "\n" << rootKey;
  // The shell takes no such path: the file stays rather than being deleted for good.
  EXPECT_EQ(FsStatusWord(files_.TrashFile(programDir + "\\page.htm")), "no-trash"sv);
  EXPECT_TRUE(files_.FileExists(programDir + "\\page.htm"));
  EXPECT_TRUE(files_.DeleteFile(programDir + "\\page.htm"));
  EXPECT_FALSE(files_.FileExists(programDir + "\\page.htm"));
  EXPECT_TRUE(files_.DeleteFile(programDir + "\\copy.htm"));
}

}  // namespace
}  // namespace tarvolin
