// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// With web paths, everything a page uses and nothing else: the files its style sheets name, its
// <base href>, and names that are file names. On the fake file system, the page in \site\.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "analysis/style_sheets.h"
#include "analysis/web_paths.h"
#include "platform/code_page.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "util/text.h"

namespace tarvolin::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Pair;

const std::string kPage = "\\site\\index.html";

class PageUsesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.webPaths = true;
    state.extensions = TextLines(DefaultExtensions());
    AddMissingWebExtensions(state.extensions);
  }

  // Files of the given contents; "x" where the contents do not matter.
  void Add(std::initializer_list<std::pair<std::string, std::string>> files) {
    for (const auto& [path, contents] : files) {
      fs.AddFile(path, contents);
    }
  }

  std::vector<std::string> LoadFiles(const std::string& page, const std::string& path = kPage) {
    fs.AddFile(path, page);
    EXPECT_TRUE(LoadPage(state, path, fs, desktop, desktop));
    return state.fileList;
  }

  FakeFileSystem fs;
  ScriptedDesktop desktop;
  WindowState state;
};

// A Sphinx-like theme: the page names its theme, the theme imports the basic sheet from its own
// folder and names a picture and a font; the basic sheet names pictures one folder up.
TEST_F(PageUsesTest, StyleSheetsAreReadForTheFilesTheyName) {
  Add({{"\\site\\_static\\theme.css",
        "@import url(\"basic.css\");\n"
        "/* url(old.png) is no reference */\n"
        "body { background: url(../img/bg.png) }\n"
        "@font-face { src: url('fonts/f.woff2?#iefix') format(\"woff2\"), url(fonts/f.ttf); }\n"},
       {"\\site\\_static\\basic.css",
        "@import 'theme.css';\n"
        ".x { background-image: image-set(\"../img/x.png\" 1x, \"../img/x2.png\" 2x); }\n"
        "a { background: url(data:image/png;base64,AAAA) url(https://cdn.example/y.png) }\n"},
       {"\\site\\img\\bg.png", "bg"},
       {"\\site\\img\\x.png", "x"},
       {"\\site\\img\\x2.png", "x2"},
       {"\\site\\img\\old.png", "old"},
       {"\\site\\_static\\fonts\\f.woff2", "woff2"},
       {"\\site\\_static\\fonts\\f.ttf", "ttf"}});
  LoadFiles(
      "<link rel=\"stylesheet\" href=\"_static/theme.css?v=1\">\n"
      "<img src=\"img/x.png\">\n");
  EXPECT_THAT(state.fileList, ElementsAre("\\site\\_static\\theme.css", "\\site\\img\\x.png",
                                          "\\site\\_static\\basic.css", "\\site\\img\\bg.png",
                                          "\\site\\_static\\fonts\\f.woff2",
                                          "\\site\\_static\\fonts\\f.ttf", "\\site\\img\\x2.png"));
  // Each entry of a sheet names the page line of the first sheet of its chain, then the sheet
  // and its own line.
  EXPECT_EQ(state.fileInfo[2], "0.177   -> [0] в theme.css [0]"_w);
  EXPECT_EQ(state.fileInfo[4], "0.005   -> [0] в theme.css [3]"_w);
  EXPECT_EQ(state.fileInfo[6], "0.002   -> [0] в basic.css [1]"_w);
  EXPECT_EQ(state.namedVia.size(), 5u);
  EXPECT_EQ(state.namedVia.at(ComparisonKey("\\site\\img\\x2.png")),
            (NamedVia{"\\site\\_static\\basic.css", 1}));
  // x.png is the page's own entry, though the basic sheet names it too.
  EXPECT_EQ(state.namedVia.count(ComparisonKey("\\site\\img\\x.png")), 0u);
  EXPECT_EQ(state.fileInfo[1], "0.001   -> [1]");
  // Named relatively by sheets the page names relatively: keep folders keeps their places.
  EXPECT_TRUE(state.relativeFiles->Holds(ComparisonKey("\\site\\img\\bg.png")));
}

// Each sheet is read once however the sheets import each other, and a chain ends at a depth.
TEST_F(PageUsesTest, ImportsAreFollowedOnceAndToABoundedDepth) {
  Add({{"\\site\\a.css", "@import \"b.css\";\n@import \"a.css\";\n"},
       {"\\site\\b.css", "@import url(a.css);\n.b { background: url(b.png) }\n"},
       {"\\site\\b.png", "b"}});
  LoadFiles("<link rel=stylesheet href=a.css>\n");
  EXPECT_THAT(state.fileList, ElementsAre("\\site\\a.css", "\\site\\b.css", "\\site\\b.png"));
  EXPECT_EQ(std::count(fs.calls.begin(), fs.calls.end(), "read \\site\\a.css"), 1);
  EXPECT_EQ(std::count(fs.calls.begin(), fs.calls.end(), "read \\site\\b.css"), 1);

  // c0 imports c1, ... c24: the sheets down to kMaxSheetDepth below the page are read.
  constexpr int kChain = kMaxSheetDepth + 8;
  for (int i = 0; i < kChain; ++i) {
    fs.AddFile("\\deep\\c" + std::to_string(i) + ".css",
               "@import \"c" + std::to_string(i + 1) + ".css\";\n");
  }
  LoadFiles("<link rel=stylesheet href=c0.css>\n", "\\deep\\index.html");
  ASSERT_EQ(state.fileList.size(), static_cast<std::size_t>(kMaxSheetDepth + 1));
  EXPECT_EQ(state.fileList.back(), "\\deep\\c" + std::to_string(kMaxSheetDepth) + ".css");
}

// A missing or unreadable sheet is listed and names nothing; web paths off read no sheet.
TEST_F(PageUsesTest, OnlySheetsThatCanBeReadAndOnlyWithWebPaths) {
  Add({{"\\site\\locked.css", "p { background: url(a.png) }"}, {"\\site\\a.png", "a"}});
  fs.unreadable.insert("\\site\\locked.css");
  LoadFiles("<link href=\"locked.css\"><link href=\"gone.css\">\n");
  EXPECT_THAT(state.fileList, ElementsAre("\\site\\locked.css", "\\site\\gone.css"));

  fs.unreadable.clear();
  state.webPaths = false;
  LoadFiles("<link href=\"locked.css\">\n");
  EXPECT_THAT(state.fileList, ElementsAre("\\site\\locked.css"));
  EXPECT_THAT(state.namedVia, IsEmpty());
}

TEST_F(PageUsesTest, TheBaseCompletesThePagesRelativeNames) {
  struct Case {
    std::string base;  // the line that holds it
    std::vector<std::string> files;
    std::string baseDir;
  };
  // The page lies in \help\text\shared\; the files below \help\ and beside the page.
  const std::string page = "\\help\\text\\shared\\page.html";
  Add({{"\\help\\media\\a.png", "a"},
       {"\\help\\text\\shared\\media\\a.png", "a"},
       {"\\help\\text\\shared\\style.css", "p { background: url(media/a.png) }"},
       {"\\help\\style.css", "p { background: url(b.png) }"},
       {"\\help\\b.png", "b"},
       {"\\other\\media\\a.png", "a"}});
  const Case cases[] = {
      {"", {"\\help\\text\\shared\\media\\a.png", "\\help\\text\\shared\\style.css"}, ""},
      {"<base href=\"../../\">",
       {"\\help\\media\\a.png", "\\help\\style.css", "\\help\\b.png"},
       "\\help\\"},
      {"<BASE TARGET=_top HREF=../../>",
       {"\\help\\media\\a.png", "\\help\\style.css", "\\help\\b.png"},
       "\\help\\"},
      // A file: URL is absolute: its names go into the chosen folder itself.
      {"<base href='file:///other/'>", {"\\other\\media\\a.png", "\\other\\style.css"}, ""},
      // A web base makes the relative names web addresses; absolute ones stay files.
      {"<base href=\"https://help.example.org/7.5/\">", {"\\help\\media\\a.png"}, ""},
      // Only the first base counts; <basefont> is another element; an empty href changes nothing.
      {"<basefont href=\"../../\"><base href=\"\"><base href=\"../../\">",
       {"\\help\\text\\shared\\media\\a.png", "\\help\\text\\shared\\style.css"},
       ""},
  };
  for (const Case& c : cases) {
    LoadFiles(
        c.base + "\n<img src=\"media/a.png\">\n<link href=style.css>\n" +
            (c.base.find("https") != std::string::npos ? "<img src=\"file:///help/media/a.png\">\n"
                                                       : ""),
        page);
    EXPECT_EQ(state.fileList, c.files) << c.base;
    EXPECT_EQ(state.baseDir, c.baseDir) << c.base;
  }
}

// A name is a file's when its own extension is listed: words that hold one inside are none.
TEST_F(PageUsesTest, NamesAreFilesOnlyByTheirOwnExtension) {
  Add({{"\\site\\style.css", "x"}, {"\\site\\Page_files\\a.b.png", "x"}});
  const std::string page =
      "<p><code>os.execv</code>, <code>os.execle</code>, shutil.move and os.curdir</p>\n"
      "<style>.title,.audioblock { color: red }</style>\n"
      "<link href=\"style.css?v=3\"><link href=\"fonts/font.woff2#iefix\">\n"
      "<img src=\"Page_files/a.b.png\">\n";
  EXPECT_THAT(LoadFiles(page), ElementsAre("\\site\\style.css", "\\site\\fonts\\font.woff2",
                                           "\\site\\Page_files\\a.b.png"));

  // Without web paths every occurrence of an extension names a file, as it always did.
  state.webPaths = false;
  EXPECT_THAT(LoadFiles(page), ::testing::Contains("\\site\\os.execv"));
}

// The page's sheets are read ahead on the thread that answers for its files: only the files that
// exist reach it, only style sheets are kept, and each is taken from the shelf once.
TEST(StyleSheets, SheetsReadAheadAreTakenOnce) {
  FakeFileSystem fs;
  fs.AddFile("\\a.css", "p { background: url(a.png) }\n");
  fs.AddFile("\\a.png", "a");
  SheetShelf shelf(fs);
  std::vector<std::string> readAhead;
  {
    PageFiles files(fs, PageFiles::kCapacityBytes, PageFiles::Answers::kBeside);
    files.ReadBeside([&](const std::string& path) {
      readAhead.push_back(path);
      shelf.ReadAhead(path);
    });
    WindowState state;
    for (const char* path : {"\\a.css", "\\a.png", "\\gone.css"}) {
      files.List(state, path, 0);
    }
    files.AnswerAll(state);
  }
  EXPECT_THAT(readAhead, ElementsAre("\\a.css", "\\a.png"));
  EXPECT_EQ(std::count(fs.calls.begin(), fs.calls.end(), "read \\a.png"), 0);
  SheetText sheet;
  ASSERT_TRUE(shelf.Take("\\a.css", sheet));
  EXPECT_EQ(sheet.lines[0], "p { background: url(a.png) }");
  EXPECT_FALSE(shelf.Take("\\a.css", sheet));
  EXPECT_FALSE(shelf.Take("\\a.png", sheet));
}

// Given the extensions, the shelf keeps a sheet in which none of them occurs without its text:
// it names no file. A UTF-8 sheet is searched only once it is read as such, as its name may hold
// an extension only then.
TEST(StyleSheets, ASheetInWhichNoExtensionOccursIsShelvedWithoutItsText) {
  struct Case {
    const char* what;
    std::string css;
    std::vector<std::string> kept;  // its lines, as the shelf gives them
  };
  const Case cases[] = {
      {"no name", "p { color: red }\n.x { margin: 0.5em }\n", {}},
      {"a name in a comment alone", "/* url(a.png) */ p { color: red }", {}},
      {"nothing at all", "", {}},
      {"a name",
       "p { }\r\nb { background: url(a.png) }",
       {"p { }", "b { background: url(a.png) }"}},
      {"a name behind a NUL, which ends the text",
       std::string("p { }\0b { background: url(a.png) }", 34),
       {"p { }"}},
      {"a UTF-8 name",
       "b { background: url(\xD0\xBA.\xD0\xB6\xD0\xBF\xD0\xB3) }",
       {"b { background: url(к.жпг) }"_w}},
      {"a UTF-8 sheet without names",
       "\xEF\xBB\xBFp { content: \"\xD0\xBA\" }",
       {"p { content: \"к\" }"_w}},
  };
  TextLines extensions(DefaultExtensions());
  extensions.Add("ЖПГ"_w);
  for (const Case& c : cases) {
    FakeFileSystem fs;
    fs.AddFile("\\a.css", c.css);
    SheetShelf shelf(fs, &extensions);
    shelf.ReadAhead("\\a.css");
    SheetText sheet;
    ASSERT_TRUE(shelf.Take("\\a.css", sheet)) << c.what;
    EXPECT_EQ(sheet.lines.Lines(), c.kept) << c.what;
  }
}

// A page whose sheets were read ahead lists what the sheets list when they are read as they are
// followed, among them a UTF-8 one whose name holds an extension only once it is read as such.
TEST_F(PageUsesTest, SheetsReadAheadListWhatTheSheetsName) {
  state.extensions.Add("ЖПГ"_w);
  Add({{"\\site\\plain.css", "p { color: red }\n"},
       {"\\site\\comment.css", "/* url(gone.png) */\n"},
       {"\\site\\utf8.css", "b { background: url(\xD0\xBA.\xD0\xB6\xD0\xBF\xD0\xB3) }\n"},
       {"\\site\\names.css", "@import 'plain.css';\ni { background: url(img/a.png) }\n"},
       {"\\site\\img\\a.png", "a"}});
  const std::string page =
      "<link href=plain.css><link href=comment.css><link href=utf8.css><link href=names.css>\n";
  const std::vector<std::string> readAhead = LoadFiles(page);
  EXPECT_THAT(readAhead, ElementsAre("\\site\\plain.css", "\\site\\comment.css", "\\site\\utf8.css",
                                     "\\site\\names.css", "\\site\\к.жпг"_w, "\\site\\img\\a.png"));
  std::vector<std::string> followed;
  for (const char* sheet :
       {"\\site\\plain.css", "\\site\\comment.css", "\\site\\utf8.css", "\\site\\names.css"}) {
    const std::vector<std::string> named = FilesNamedBySheet(state, sheet, fs);
    followed.insert(followed.end(), named.begin(), named.end());
  }
  EXPECT_THAT(followed, ElementsAre("\\site\\к.жпг"_w, "\\site\\plain.css", "\\site\\img\\a.png"));
}

TEST(StyleSheets, CommentsAreBlankedOutsideStrings) {
  struct Case {
    std::string css;
    std::string blanked;
  };
  const Case cases[] = {
      {"a/* b */c", "a       c"},
      {"/* one\r\ntwo */x", "      \r\n      x"},
      {"url(\"/*not*/\") /*x*/", "url(\"/*not*/\")      "},
      {"'it\\'s /*' /**/", "'it\\'s /*'     "},
      {"a /* never closed", "a                "},
      {"\"open\n/*x*/", "\"open\n     "},
  };
  for (const Case& c : cases) {
    std::string css = c.css;
    BlankCssComments(css);
    EXPECT_EQ(css, c.blanked) << c.css;
  }
}

TEST(StyleSheets, ABaseNamesAFolder) {
  struct Case {
    std::string href;
    std::optional<PageBase> base;
  };
  const Case cases[] = {
      {"../../", PageBase{Reference::kRelative, "\\help\\"}},
      {"sub/page.html", PageBase{Reference::kRelative, "\\help\\a\\b\\sub\\"}},
      {"file:///C:/docs/", PageBase{Reference::kAbsolute, "C:\\docs\\"}},
      {"//cdn.example/", PageBase{}},
      {"http://example.org/", PageBase{}},
      {"", std::nullopt},
      {"#top", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto base = ResolveBase(c.href, "\\help\\a\\b\\");
    ASSERT_EQ(base.has_value(), c.base.has_value()) << c.href;
    if (base) {
      EXPECT_EQ(base->kind, c.base->kind) << c.href;
      EXPECT_EQ(base->dir, c.base->dir) << c.href;
    }
  }
  const std::string line = "<head><Base Href = 'a b/' target=x><base href=c/>";
  EXPECT_EQ(BaseHref(line, UpCased(line)), "a b/");
  EXPECT_EQ(BaseHref("<base target=x>", "<BASE TARGET=X>"), std::nullopt);
}

}  // namespace
}  // namespace tarvolin::testing
