// The Windows file system against real folders: under Wine in the cross build, on Windows itself
// in a native one.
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
// host (UTF-8 with '/', made wide) or as the program spells it (Windows-1251, '\').
class WindowsFileSystemTest : public ::testing::Test {
 protected:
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

bool SameTime(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// --- Letter case and the code page --------------------------------------------------------------

TEST_F(WindowsFileSystemTest, FindsEveryComponentWithLetterCaseIgnored) {
  Put("Site/Pics/logo.gif", "logo");
  Put("Site/ёлка.gif", "tree");

  struct Case {
    std::string path;
    std::string contents;
  };
  const Case cases[] = {
      {"Site\\Pics\\logo.gif", "logo"},    {"SITE\\PICS\\LOGO.GIF", "logo"},
      {"site\\pics\\Logo.Gif", "logo"},    {"site\\PICS\\..\\pics\\.\\LOGO.gif", "logo"},
      {"site\\"_w + "ЁЛКА.GIF"_w, "tree"}, {"SITE\\"_w + "ЁлКа.gif"_w, "tree"},
      {"site/pics/logo.gif", "logo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string contents;
    EXPECT_TRUE(files_.FileExists(Program(c.path)));
    EXPECT_TRUE(files_.ReadWholeFile(Program(c.path), contents, 100));
    EXPECT_EQ(contents, c.contents);
    EXPECT_EQ(files_.FileSize(Program(c.path)), static_cast<std::int64_t>(c.contents.size()));
  }
  EXPECT_THAT(files_.FindFiles(Program("SITE\\"_w + "ЁЛКА.GIF"_w)), ElementsAre("ёлка.gif"_w));
  EXPECT_TRUE(files_.DirectoryExists(Program("SITE\\PICS")));
  EXPECT_TRUE(files_.DirectoryExists(Program("site\\pics\\")));
  EXPECT_FALSE(files_.FileExists(Program("site\\pics\\logo.gi")));
  EXPECT_FALSE(files_.FileExists(Program("site\\logo.gif")));
  EXPECT_FALSE(files_.FileExists(Program("site\\"_w + "ЕЛКА.GIF"_w)));  // 'Е' is not 'Ё'
}

TEST_F(WindowsFileSystemTest, WritingReplacesTheFileUnderTheNameItHas) {
  Put("Out/logo.gif", "old");
  Put("Out/pic.gif", "old picture");
  Put("src.gif", "new picture");
  ASSERT_TRUE(files_.WriteWholeFile(Program("OUT\\LOGO.GIF"), "new"));
  ASSERT_TRUE(files_.CopyFile(Program("SRC.GIF"), Program("out\\PIC.GIF")));
  ASSERT_TRUE(files_.WriteWholeFile(Program("out\\New.Gif"), "fresh"));
  EXPECT_THAT(Entries("Out"), ElementsAre("New.Gif", "logo.gif", "pic.gif"));
  EXPECT_EQ(Contents("Out/logo.gif"), "new");
  EXPECT_EQ(Contents("Out/pic.gif"), "new picture");
  EXPECT_EQ(Contents("Out/New.Gif"), "fresh");
}

TEST_F(WindowsFileSystemTest, NamesOutsideTheCodePageAreNeverListed) {
  Put("ä.gif", "U+00E4 has no Windows-1251 byte");
  Put("日本.gif", "nor have these");
  Put("ё.gif", "ok");
  Put("ђ.gif", "ok too");
  MakeDir("б");
  EXPECT_THAT(files_.FindFiles(Program("*.GIF")), ElementsAre("ё.gif"_w, "ђ.gif"_w));
  EXPECT_THAT(files_.FindFiles(Program("*")), ElementsAre("ё.gif"_w, "ђ.gif"_w));
  EXPECT_TRUE(files_.FileExists(Program("Ђ.GIF"_w)));
}

// The system finds a name in any letter case itself: a program path is the host path of its file.
TEST_F(WindowsFileSystemTest, TheHostPathOfAProgramPathIsThePathItself) {
  Put("Site/logo.gif", "logo");
  EXPECT_EQ(files_.HostPathOf(Program("SITE\\LOGO.GIF")), Program("SITE\\LOGO.GIF"));
  EXPECT_EQ(files_.HostPathOf(""), std::nullopt);
}

// --- Wildcards ----------------------------------------------------------------------------------

TEST_F(WindowsFileSystemTest, WildcardsAreTheSystemsInTheLastComponent) {
  Put("Pics/a.gif", "1");
  Put("Pics/B.GIF", "22");
  Put("Pics/c.jpg", "333");
  Put("Pics/ab.gif", "4444");
  MakeDir("Pics/d.gif");
  MakeDir("Pics/0.dir");

  struct Case {
    std::string mask;
    std::vector<std::string> found;
    bool exists;
  };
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
    EXPECT_EQ(files_.FindFiles(Program(c.mask)), c.found);
    EXPECT_EQ(files_.FileExists(Program(c.mask)), c.exists);
  }
  EXPECT_THAT(files_.FindFiles(Program("Pics\\*.*")),
              ElementsAre("B.GIF", "a.gif", "ab.gif", "c.jpg"));
  EXPECT_FALSE(files_.DirectoryExists(Program("P*")));
  EXPECT_FALSE(files_.FileExists(Program("Pics\\*\\a.gif")));
}

// --- What is a file -----------------------------------------------------------------------------

TEST_F(WindowsFileSystemTest, DirectoriesAndDevicesAreNotFiles) {
  Put("file.txt", "12345");
  MakeDir("dir");
  struct Case {
    std::string path;
    bool file;
    bool directory;
    std::string_view readReason;
  };
  const Case cases[] = {
      {Program("file.txt"), true, false, "ok"},    {Program("FILE.TXT"), true, false, "ok"},
      {Program("dir"), false, true, "not-a-file"}, {Program("DIR\\"), false, true, "not-a-file"},
      {"NUL", false, false, "not-a-file"},         {"\\\\.\\NUL", false, false, "not-a-file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string contents = "left over";
    EXPECT_EQ(files_.FileExists(c.path), c.file);
    EXPECT_EQ(files_.DirectoryExists(c.path), c.directory);
    EXPECT_EQ(files_.FileSize(c.path), c.file ? 5 : -1);
    EXPECT_EQ(FsStatusWord(files_.ReadWholeFile(c.path, contents, 100)), c.readReason);
    EXPECT_EQ(contents, c.file ? "12345" : "left over");
    EXPECT_EQ(files_.FindFiles(c.path).size(), c.file ? 1u : 0u);
    EXPECT_EQ(files_.FileId(c.path).empty(), !c.file);
  }
  EXPECT_THAT(files_.FindFiles(Program("*")), ElementsAre("file.txt"));
  EXPECT_FALSE(files_.CopyFile(Program("dir"), Program("copy")));
  EXPECT_FALSE(files_.CopyFile("NUL", Program("copy")));
  EXPECT_FALSE(files_.CopyFile(Program("file.txt"), "NUL"));
  EXPECT_FALSE(files_.DeleteFile("NUL"));
  EXPECT_FALSE(files_.WriteWholeFile("NUL", "x"));
  EXPECT_THAT(Entries(), ElementsAre("dir", "file.txt"));
}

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

// --- Reading ------------------------------------------------------------------------------------

TEST_F(WindowsFileSystemTest, ReadWholeFileHonoursTheLimit) {
  const std::string binary("a\0b\r\n\xFF", 6);
  Put("six", binary);
  Put("empty", "");
  Put("readonly", "1234", true);

  struct Case {
    std::string name;
    std::uint64_t maxBytes;
    std::string_view result;
    std::string contents;
  };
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
    EXPECT_EQ(FsStatusWord(files_.ReadWholeFile(Program(c.name), contents, c.maxBytes)), c.result);
    EXPECT_EQ(contents, c.contents);
  }
  EXPECT_EQ(files_.FileSize(Program("readonly")), 4);
  EXPECT_EQ(files_.FileSize(Program("empty")), 0);
  EXPECT_EQ(files_.FileSize(Program("missing")), -1);
}

// --- Deleting -----------------------------------------------------------------------------------

TEST_F(WindowsFileSystemTest, DeleteRemovesOnlyFilesThatAreNotReadOnly) {
  Put("plain.txt", "1");
  Put("Upper.TXT", "2");
  Put("readonly.txt", "3", true);
  MakeDir("dir");

  EXPECT_TRUE(files_.DeleteFile(Program("plain.txt")));
  EXPECT_TRUE(files_.DeleteFile(Program("upper.txt")));
  EXPECT_EQ(FsStatusWord(files_.DeleteFile(Program("READONLY.TXT"))), "read-only"sv);
  EXPECT_EQ(FsStatusWord(files_.DeleteFile(Program("dir"))), "not-a-file"sv);
  EXPECT_EQ(FsStatusWord(files_.DeleteFile(Program("missing.txt"))), "missing"sv);
  EXPECT_EQ(FsStatusWord(files_.DeleteFile(Program("plain.txt"))), "missing"sv);
  EXPECT_EQ(FsStatusWord(files_.DeleteFile(Program("*.txt"))), "missing"sv);
  EXPECT_THAT(Entries(), ElementsAre("dir", "readonly.txt"));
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

// One key for every spelling of a folder. The system takes "." and ".." away before it looks at
// the disk, so "site\missing\.." is "site" here, as it is for every other call.
TEST_F(WindowsFileSystemTest, FolderKeysResolveEverySpelling) {
  MakeDir("site/pics");
  MakeDir("site2");
  MakeDir("elsewhere");
  Put("site/a.txt", "a");
  const std::string site = files_.FolderKey(Program("site"));
  ASSERT_FALSE(site.empty());
  for (const char* spelling :
       {"site\\", "SITE", "site\\pics\\..", "site\\.\\", "Site\\PICS\\..\\", "site\\missing\\.."}) {
    EXPECT_EQ(files_.FolderKey(Program(spelling)), site) << spelling;
  }
  const std::string pics = files_.FolderKey(Program("Site\\PICS\\"));
  EXPECT_TRUE(pics.starts_with(site) && pics != site) << pics;
  for (const char* other : {"site2", "elsewhere", "site\\.."}) {
    const std::string key = files_.FolderKey(Program(other));
    EXPECT_FALSE(key.empty()) << other;
    EXPECT_FALSE(key.starts_with(site)) << other << " " << key;
  }
  for (const char* none : {"missing", "site\\a.txt", "site\\*", "sit?"}) {
    EXPECT_EQ(files_.FolderKey(Program(none)), "") << none;
  }
}

TEST_F(WindowsFileSystemTest, CreatesOneFolderInAnExistingOne) {
  MakeDir("Site");
  EXPECT_TRUE(files_.CreateDirectory(Program("site\\Page_files")));
  EXPECT_THAT(Entries("Site"), ElementsAre("Page_files"));
  EXPECT_TRUE(files_.WriteWholeFile(Program("SITE\\page_files\\a.png"), "png"));
  EXPECT_EQ(Contents("Site/Page_files/a.png"), "png");
  EXPECT_TRUE(files_.CreateDirectory(Program("Site\\Кот"_w)));
  EXPECT_THAT(Entries("Site"), ElementsAre("Page_files", "Кот"));

  const std::pair<std::string, std::string_view> refused[] = {
      {"site\\PAGE_FILES", "exists"},         // a folder of that name, any case
      {"Site\\Page_files\\a.png", "exists"},  // a file of that name
      {"Site\\missing\\sub", "missing"},      // no parent
      {"Site\\Page_files\\a.png\\sub", "missing"},
  };
  for (const auto& [rel, word] : refused) {
    const FsStatus status = files_.CreateDirectory(Program(rel));
    EXPECT_EQ(FsStatusWord(status), word) << rel << ": " << FsStatusText(status);
  }
  EXPECT_THAT(Entries("Site/Page_files"), ElementsAre("a.png"));
}

TEST_F(WindowsFileSystemTest, RemovesOnlyEmptyFolders) {
  Put("Site/Page_files/a.png", "png");
  MakeDir("Site/empty");
  EXPECT_FALSE(files_.RemoveEmptyDirectory(Program("Site\\Page_files")));
  EXPECT_EQ(FsStatusWord(files_.RemoveEmptyDirectory(Program("Site\\Page_files\\a.png"))),
            "not-a-file"sv);
  EXPECT_EQ(FsStatusWord(files_.RemoveEmptyDirectory(Program("Site\\gone"))), "missing"sv);
  EXPECT_THAT(Entries("Site"), ElementsAre("Page_files", "empty"));

  EXPECT_TRUE(files_.DeleteFile(Program("Site\\page_files\\a.png")));
  EXPECT_TRUE(files_.RemoveEmptyDirectory(Program("SITE\\PAGE_FILES")));
  EXPECT_TRUE(files_.RemoveEmptyDirectory(Program("Site\\Empty")));
  EXPECT_THAT(Entries("Site"), IsEmpty());
  EXPECT_FALSE(files_.DirectoryExists(Program("Site\\Page_files")));
  EXPECT_TRUE(files_.CreateDirectory(Program("Site\\Page_files")));  // and back again
  EXPECT_TRUE(files_.DirectoryExists(Program("Site\\Page_files")));
}

TEST_F(WindowsFileSystemTest, DirectoryIdentityAndSyncs) {
  MakeDir("site/pics");
  MakeDir("other");
  Put("site/a.txt", "a");
  const std::string site = files_.DirectoryId(Program("site"));
  ASSERT_FALSE(site.empty());
  for (const char* same :
       {"site\\", "SITE", "Site\\", "site\\pics\\..", "other\\..\\site", "site/"}) {
    EXPECT_EQ(files_.DirectoryId(Program(same)), site) << same;
  }
  EXPECT_NE(files_.DirectoryId(Program("other")), site);
  EXPECT_NE(files_.DirectoryId(Program("other")), "");
  EXPECT_NE(files_.DirectoryId(Program("site\\pics")), site);
  for (const char* none : {"site\\a.txt", "missing", "site\\*"}) {
    EXPECT_EQ(files_.DirectoryId(Program(none)), "") << none;
  }
  EXPECT_EQ(files_.DirectoryId("NUL"), "");
  EXPECT_EQ(files_.FileId(Program("site")), "");
  EXPECT_TRUE(files_.MakeDurable(Program("SITE\\")));
  EXPECT_EQ(FsStatusWord(files_.MakeDurable(Program("missing"))), "missing"sv);
  EXPECT_EQ(FsStatusWord(files_.MakeDurable(Program("site\\a.txt"))), "missing"sv);
  EXPECT_THAT(Entries("site"), ElementsAre("a.txt", "pics"));
}

// --- Writing whole files ------------------------------------------------------------------------

TEST_F(WindowsFileSystemTest, WriteWholeFileReplacesTheFileAsAWhole) {
  Put("settings.ini", "old settings that are longer");
  ASSERT_TRUE(files_.WriteWholeFile(Program("Settings.INI"), "new"));
  EXPECT_EQ(Contents("settings.ini"), "new");
  EXPECT_FALSE(win::IsReadOnly(Attributes("settings.ini")));

  ASSERT_TRUE(files_.WriteWholeFile(Program("fresh.ini"), std::string("a\0b", 3)));
  EXPECT_EQ(Contents("fresh.ini"), std::string("a\0b", 3));
  ASSERT_TRUE(files_.WriteWholeFile(Program("fresh.ini"), ""));
  EXPECT_EQ(Contents("fresh.ini"), "");
  EXPECT_THAT(Entries(), ElementsAre("fresh.ini", "settings.ini"));
}

TEST_F(WindowsFileSystemTest, WriteWholeFileFailureLeavesTheOldFile) {
  Put("readonly.ini", "kept", true);
  Put("plain.ini", "old");
  MakeDir("dir");
  EXPECT_EQ(FsStatusWord(files_.WriteWholeFile(Program("readonly.ini"), "new")), "read-only"sv);
  EXPECT_EQ(FsStatusWord(files_.WriteWholeFile(Program("missing\\a.ini"), "new")), "missing"sv);
  EXPECT_EQ(FsStatusWord(files_.WriteWholeFile(Program("plain.ini\\a.ini"), "new")), "missing"sv);
  EXPECT_EQ(FsStatusWord(files_.WriteWholeFile(Program("dir"), "new")), "not-a-file"sv);
  EXPECT_EQ(Contents("readonly.ini"), "kept");
  EXPECT_EQ(Contents("plain.ini"), "old");
  EXPECT_THAT(Entries(), ElementsAre("dir", "plain.ini", "readonly.ini"));
  EXPECT_THAT(Entries("dir"), IsEmpty());
}

// --- Copying ------------------------------------------------------------------------------------

TEST_F(WindowsFileSystemTest, CopyReplacesTheDestinationAndKeepsTheTimeAndTheReadOnlyState) {
  Put("site/logo.gif", "new picture");
  Put("out/LOGO.gif", "an older and longer picture");
  ASSERT_TRUE(files_.CopyFile(Program("Site\\Logo.gif"), Program("OUT\\logo.GIF")));
  EXPECT_THAT(Entries("out"), ElementsAre("LOGO.gif"));
  EXPECT_EQ(Contents("out/LOGO.gif"), "new picture");
  EXPECT_TRUE(SameTime(ModifiedAt("out/LOGO.gif"), kOldTime));
  EXPECT_FALSE(win::IsReadOnly(Attributes("out/LOGO.gif")));
  EXPECT_EQ(Contents("site/logo.gif"), "new picture");

  Put("ro.txt", "read only", true);
  Put("other.txt", "other");
  ASSERT_TRUE(files_.CopyFile(Program("ro.txt"), Program("copy.txt")));
  EXPECT_EQ(Contents("copy.txt"), "read only");
  EXPECT_TRUE(win::IsReadOnly(Attributes("copy.txt")));
  EXPECT_TRUE(SameTime(ModifiedAt("copy.txt"), kOldTime));
  EXPECT_EQ(FsStatusWord(files_.CopyFile(Program("other.txt"), Program("COPY.TXT"))),
            "read-only"sv);
  EXPECT_EQ(Contents("copy.txt"), "read only");
  EXPECT_THAT(Entries(), ElementsAre("copy.txt", "other.txt", "out", "ro.txt", "site"));
}

TEST_F(WindowsFileSystemTest, CopyOntoTheSameFileIsRefusedWhateverTheSpelling) {
  Put("site/a.txt", "source");
  Put("site/long file name.txt", "long");
  MakeDir("site/sub");
  ASSERT_NE(::CreateHardLinkW(Host("site/hard.txt").c_str(), Host("site/a.txt").c_str(), nullptr),
            0);

  // Pairs of program paths that name one file.
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const char* destination : {"site\\a.txt", "SITE\\A.TXT", "site\\sub\\..\\a.txt",
                                  "site\\.\\A.txt", "site/a.txt", "site\\hard.txt"}) {
    pairs.emplace_back(Program("site\\a.txt"), Program(destination));
  }
  // The short name the system may give a long one is another spelling of it.
  wchar_t shortName[MAX_PATH];
  const std::wstring longName = Host("site/long file name.txt");
  const DWORD length = ::GetShortPathNameW(longName.c_str(), shortName, MAX_PATH);
  if (length > 0 && length < MAX_PATH && std::wstring(shortName, length) != longName) {
    pairs.emplace_back(Program("site\\long file name.txt"),
                       win::ProgramFromWide(std::wstring(shortName, length)).value_or(""));
  }
  for (const auto& [from, to] : pairs) {
    SCOPED_TRACE(to);
    EXPECT_EQ(FsStatusWord(files_.CopyFile(from, to)), "same-file"sv);
    EXPECT_EQ(FsStatusWord(files_.CopyFile(to, from)), "same-file"sv);
    EXPECT_EQ(files_.FileId(from), files_.FileId(to));
    EXPECT_FALSE(files_.FileId(to).empty());
  }
  EXPECT_NE(files_.FileId(Program("site\\a.txt")),
            files_.FileId(Program("site\\long file name.txt")));
  EXPECT_EQ(Contents("site/a.txt"), "source");
  EXPECT_THAT(Entries("site"), ElementsAre("a.txt", "hard.txt", "long file name.txt", "sub"));
  EXPECT_THAT(Entries("site/sub"), IsEmpty());
}

TEST_F(WindowsFileSystemTest, FailedCopyChangesNothing) {
  Put("src.txt", "source");
  Put("dst/ro.txt", "read only", true);
  Put("dst/plain.txt", "plain");
  MakeDir("dst/dir");

  struct Case {
    std::string from, to;
    std::string_view reason;
  };
  const Case cases[] = {
      {"missing.txt", "dst\\new.txt", "missing"}, {"dst", "dst\\new.txt", "not-a-file"},
      {"src.txt", "dst\\dir", "not-a-file"},      {"src.txt", "dst\\RO.TXT", "read-only"},
      {"src.txt", "nowhere\\new.txt", "missing"}, {"src.txt", "dst\\plain.txt\\new.txt", "missing"},
      {"src.txt", "dst\\", "not-a-file"},         {"src.txt", "dst\\*.txt", "missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.to);
    const FsStatus status = files_.CopyFile(Program(c.from), Program(c.to));
    EXPECT_EQ(FsStatusWord(status), c.reason) << FsStatusText(status);
  }
  EXPECT_EQ(Contents("src.txt"), "source");
  EXPECT_EQ(Contents("dst/ro.txt"), "read only");
  EXPECT_EQ(Contents("dst/plain.txt"), "plain");
  EXPECT_THAT(Entries(), ElementsAre("dst", "src.txt"));
  EXPECT_THAT(Entries("dst"), ElementsAre("dir", "plain.txt", "ro.txt"));
  EXPECT_THAT(Entries("dst/dir"), IsEmpty());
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

TEST_F(WindowsFileSystemTest, CopiesLargeFilesExactly) {
  std::string data(3 * (1 << 20) + 12345, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) {
    data[i] = static_cast<char>((i * 2654435761u) >> 13);
  }
  Put("large.bin", data);
  ASSERT_TRUE(files_.CopyFile(Program("large.bin"), Program("LARGE.copy")));
  EXPECT_TRUE(Contents("LARGE.copy") == data);
  std::string contents;
  ASSERT_TRUE(files_.ReadWholeFile(Program("large.copy"), contents, data.size()));
  EXPECT_TRUE(contents == data);
  EXPECT_EQ(FsStatusWord(files_.ReadWholeFile(Program("large.copy"), contents, data.size() - 1)),
            "too-large"sv);
}

}  // namespace
}  // namespace tarvolin
