// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/reference_spans.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/default_extensions.h"
#include "platform/code_page.h"
#include "util/text.h"

namespace tarvolin {
namespace {

using ::testing::ElementsAreArray;
using namespace std::string_literals;

// A span as the file holds it and the path it names.
struct Found {
  std::string bytes;
  std::string path;
  bool operator==(const Found&) const = default;
  friend void PrintTo(const Found& f, std::ostream* os) { *os << f.bytes << " -> " << f.path; }
};

std::vector<Found> Spans(const std::string& contents, const ReferenceSpans& found) {
  std::vector<Found> spans;
  for (const ReferenceSpan& span : found.spans) {
    spans.push_back({contents.substr(span.begin, span.end - span.begin), span.path});
  }
  return spans;
}

TextLines Extensions() {
  TextLines extensions{DefaultExtensions(), true};
  AddMissingWebExtensions(extensions);
  return extensions;
}

constexpr char kSite[] = "C:\\a\\site\\";

TEST(PageReferences, ClassicRuleTakesEveryOccurrenceOfTheNameItFinds) {
  struct Case {
    std::string page;
    std::vector<Found> spans;
  };
  const Case cases[] = {
      {"<body background=\"pics\\photo.png\">\r\n",
       {{"pics\\photo.png", "C:\\a\\site\\pics\\photo.png"}}},
      // A page named twice on one line: both occurrences.
      {"<a href=\"a.gif\"><img src=\"a.gif\"></a> <img src=\"b.gif\">\n",
       {{"a.gif", "C:\\a\\site\\a.gif"},
        {"a.gif", "C:\\a\\site\\a.gif"},
        {"b.gif", "C:\\a\\site\\b.gif"}}},
      // Web addresses, folders named with "/" and mail addresses name no file for this rule.
      {"<img src=\"pics/a.gif\"> <a href=\"http://x.ru/b.gif\">\n", {}},
      // The search goes on behind an extension, inside the name that held it.
      {"<img src=\"A.gifB\\b.gif\">\n",
       {{"A.gifB\\b.gif", "C:\\a\\site\\A.gifB\\b.gif"}, {"B\\b.gif", "C:\\a\\site\\B\\b.gif"}}},
      // Found by two searches (.HTM and .HTML), one name.
      {"<a href=\"about.html\">\n", {{"about.html", "C:\\a\\site\\about.html"}}},
      // Absolute names, and names with spaces and folders above.
      {"  <img src=\"C:\\lib\\x y.gif\"> <img src=\"..\\up.gif\">\n",
       {{"C:\\lib\\x y.gif", "C:\\lib\\x y.gif"}, {"..\\up.gif", "C:\\a\\up.gif"}}},
      // The second line holds the name after the first line's break.
      {"<p>\r\n<img src=logo.gif>", {{"img src=logo.gif", "C:\\a\\site\\img src=logo.gif"}}},
  };
  for (const auto& c : cases) {
    const ReferenceSpans found = FindPageReferences(c.page, kSite, Extensions(), false);
    EXPECT_EQ(found.rules, NameRules::kClassic);
    EXPECT_THAT(Spans(c.page, found), ElementsAreArray(c.spans)) << c.page;
    EXPECT_FALSE(found.base);
  }
}

TEST(PageReferences, ClassicRuleReadsKoi8PagesRecoded) {
  std::string page = "<meta charset=koi8-r>\n<img src=\"Ёлка.gif\">\n"_w;
  std::string name = "Ёлка.gif"_w;
  WinToKoiText(page);
  const ReferenceSpans found = FindPageReferences(page, kSite, Extensions(), false);
  EXPECT_EQ(found.coding, PageCoding::kKoi8r);
  ASSERT_EQ(found.spans.size(), 1u);
  EXPECT_EQ(found.spans[0].written, name);
  EXPECT_EQ(found.spans[0].path, kSite + name);
  WinToKoiText(name);
  EXPECT_EQ(page.substr(found.spans[0].begin, found.spans[0].end - found.spans[0].begin), name);
}

TEST(PageReferences, WebRulesTakeThePathOfEachName) {
  struct Case {
    std::string page;
    std::vector<Found> spans;
  };
  const Case cases[] = {
      // The ?query and #fragment stay outside the span.
      {"<img src=\"Page_files/my%20photo.jpg?v=3#x\">",
       {{"Page_files/my%20photo.jpg", "C:\\a\\site\\Page_files\\my photo.jpg"}}},
      {"<img src=\"a&amp;b.png\">", {{"a&amp;b.png", "C:\\a\\site\\a&b.png"}}},
      {"<img src='it\"s.png'> <img src=\"it's.png\">",
       {{"it\"s.png", "C:\\a\\site\\it\"s.png"}, {"it's.png", "C:\\a\\site\\it's.png"}}},
      {"<script src=\"file:///C:/lib/jquery.js\"></script>",
       {{"file:///C:/lib/jquery.js", "C:\\lib\\jquery.js"}}},
      {"<img srcset=\"a.png 1x, img/b.png 2x\">",
       {{"a.png", "C:\\a\\site\\a.png"}, {"img/b.png", "C:\\a\\site\\img\\b.png"}}},
      // A page named twice on one line, and a web address beside it.
      {"<a href=\"x.png\"><img src=\"x.png\"></a><img src=\"https://cdn/x.png\">",
       {{"x.png", "C:\\a\\site\\x.png"}, {"x.png", "C:\\a\\site\\x.png"}}},
      {"<div style=\"background:url(../bg.gif)\">", {{"../bg.gif", "C:\\a\\bg.gif"}}},
      // The quotes a character reference writes stay outside, and its "#" is no fragment.
      {"<div style=\"background: url(&quot;i/t.png&quot;)\"><img src=\"&#1078;.png#top\">",
       {{"i/t.png", "C:\\a\\site\\i\\t.png"}, {"&#1078;.png", "C:\\a\\site\\"s + "ж.png"_w}}},
      // A name is a file only by its own extension.
      {"<p>os.execv and a.pdf.html", {{"a.pdf.html", "C:\\a\\site\\a.pdf.html"}}},
  };
  for (const auto& c : cases) {
    const ReferenceSpans found = FindPageReferences(c.page, kSite, Extensions(), true);
    EXPECT_EQ(found.rules, NameRules::kWeb);
    EXPECT_THAT(Spans(c.page, found), ElementsAreArray(c.spans)) << c.page;
  }
}

TEST(PageReferences, WebRulesCompleteRelativeNamesWithTheBase) {
  struct Case {
    std::string page;
    std::string baseBytes;  // empty: no local base
    std::string baseDir;
    std::vector<Found> spans;
  };
  const Case cases[] = {
      {"<base href=\"../../\">\n<img src=\"text/a.png\">",
       "../../",
       "C:\\",
       {{"text/a.png", "C:\\text\\a.png"}}},
      {"<BASE HREF='file:///D:/help/'><img src=\"a.png\">",
       "file:///D:/help/",
       "D:\\help\\",
       {{"a.png", "D:\\help\\a.png"}}},
      // Under a web address relative names name no file; absolute ones still do.
      {"<base href=\"https://x.org/\"><img src=\"a.png\"><img src=\"file:///C:/b.png\">",
       "",
       "",
       {{"file:///C:/b.png", "C:\\b.png"}}},
  };
  for (const auto& c : cases) {
    const ReferenceSpans found = FindPageReferences(c.page, kSite, Extensions(), true);
    EXPECT_THAT(Spans(c.page, found), ElementsAreArray(c.spans)) << c.page;
    ASSERT_EQ(found.base.has_value(), !c.baseBytes.empty()) << c.page;
    EXPECT_EQ(found.baseDir, c.baseDir) << c.page;
    if (found.base) {
      EXPECT_EQ(c.page.substr(found.base->begin, found.base->end - found.base->begin), c.baseBytes);
    }
  }
}

// A name beyond Windows-1251 is found too, its path in program text.
TEST(PageReferences, Utf8PagesKeepTheirBytesAndNamesOfAnyCharacter) {
  const std::string page =
      "\xEF\xBB\xBF<img src=\"\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0.png\"><img "
      "src=\"\xE6\x97\xA5.png\"><img src=\"%D1%91.png\">";
  const ReferenceSpans found = FindPageReferences(page, kSite, Extensions(), true);
  EXPECT_EQ(found.coding, PageCoding::kUtf8);
  EXPECT_THAT(Spans(page, found),
              ElementsAreArray(std::vector<Found>{
                  {"\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0.png", kSite + "ёлка.png"_w},
                  {"\xE6\x97\xA5.png", kSite + ProgramTextFromUtf8("\xE6\x97\xA5.png").value()},
                  {"%D1%91.png", kSite + "ё.png"_w}}));
  EXPECT_EQ(found.spans[0].written, "ёлка.png"_w);
}

// Every part of what was found, to compare two searches.
std::string Described(const ReferenceSpans& found) {
  const auto span = [](const ReferenceSpan& s) {
    return std::to_string(s.begin) + "-" + std::to_string(s.end) + " " + s.written + " -> " +
           s.path + " " + std::to_string(static_cast<int>(s.kind)) + (s.backslashes ? "\\" : "") +
           (s.percentEncoded ? "%" : "") + "\n";
  };
  std::string text = std::to_string(static_cast<int>(found.coding)) + " " +
                     std::to_string(static_cast<int>(found.rules)) + " base " + found.baseDir +
                     (found.base ? " at " + span(*found.base) : "\n");
  for (const ReferenceSpan& s : found.spans) {
    text += span(s);
  }
  return text;
}

// A page read into a buffer is searched where its bytes lie, except where its text is only a part
// of them (a mark taken off, a NUL ending it) or must be recoded: the names are those of the
// bytes searched as a copy, and the buffer holds its bytes again afterwards.
TEST(PageReferences, PageInABufferGivesTheNamesOfItsBytesAndKeepsThem) {
  std::string koi8 = "<meta charset=koi8-r>\n<img src=\"Ёлка.gif\"> <img src=\"b.gif\">\n"_w;
  WinToKoiText(koi8);
  const std::string cases[] = {
      "",
      "\r\n\r\n",
      "<img src=\"a.gif\">\r\n<p>text. More.\r\n<a href=\"pics\\b.png?x\">\r\n",
      "<base href=\"../\">\n<img src=\"img/a.png\"> <img src=\"img/a.png\">",
      koi8,
      "\xEF\xBB\xBF<img src=\"\xD1\x91.png\"> <img src=\"a.gif\">",
      "<img src=\"a.gif\">\n"s + '\0' + "<img src=\"b.gif\">\n",
  };
  for (const std::string& page : cases) {
    for (const bool webPaths : {false, true}) {
      ByteBuffer buffer(page);
      const ReferenceSpans held = FindPageReferences(buffer, kSite, Extensions(), webPaths);
      EXPECT_EQ(buffer.View(), page);
      EXPECT_EQ(Described(held), Described(FindPageReferences(page, kSite, Extensions(), webPaths)))
          << page << (webPaths ? " with web paths" : "");
    }
  }
  // The cases hold names to compare.
  ByteBuffer buffer(koi8);
  EXPECT_EQ(FindPageReferences(buffer, kSite, Extensions(), false).spans.size(), 2u);
}

TEST(SheetReferences, CommentsSkippedAndEveryNameOfTheSheet) {
  const std::string sheet =
      "/* url(old.png) */ @import \"b.css\";\r\n"
      "body{background:url(\"img/a.png\")} p{background:url(img/a.png)}";
  const ReferenceSpans found = FindSheetReferences(sheet, "C:\\css\\", Extensions());
  EXPECT_THAT(Spans(sheet, found),
              ElementsAreArray(std::vector<Found>{{"b.css", "C:\\css\\b.css"},
                                                  {"img/a.png", "C:\\css\\img\\a.png"},
                                                  {"img/a.png", "C:\\css\\img\\a.png"}}));
  EXPECT_EQ(found.coding, PageCoding::kWindows1251);
}

TEST(ResolveWritten, AsTheFileWouldReadTheNameInAnotherFolder) {
  const std::string page = "<img src=\"pics\\a.gif\"> <img src=\"pics/b%20c.gif?x\">";
  const ReferenceSpans classic = FindPageReferences(page, kSite, Extensions(), false);
  ASSERT_EQ(classic.spans.size(), 1u);
  EXPECT_EQ(ResolveWritten(classic, classic.spans[0], "D:\\copy\\"), "D:\\copy\\pics\\a.gif");
  const ReferenceSpans web = FindPageReferences(page, kSite, Extensions(), true);
  ASSERT_EQ(web.spans.size(), 2u);
  EXPECT_EQ(ResolveWritten(web, web.spans[1], "D:\\copy\\"), "D:\\copy\\pics\\b c.gif");
}

}  // namespace
}  // namespace tarvolin
