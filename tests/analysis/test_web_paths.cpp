// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/web_paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/code_page.h"
#include "util/text.h"

namespace tarvolin {
namespace {

using ::testing::ElementsAreArray;

// Tests how file names are found in a line of web page text and turned into Windows-style paths.
// The early tests cut a line into name spans, read it piecewise and look up the span around an
// offset; the later ones take the values apart, undo character references and percent escapes,
// fold dot segments and resolve a reference against the folder of its page. Most are tables of
// written text and expected result, with the text printed when a row fails. LineNames gets the
// line together with its up-cased copy, and spans are half-open offsets that are cut from the line
// as written.
std::vector<std::string> SpanTexts(std::string_view line) {
  const std::string upper = UpCased(line);
  std::vector<std::string> texts;
  const LineNames names(line, upper);
  for (const NameSpan& span : names.Spans()) {
    texts.emplace_back(line.substr(span.begin, span.end - span.begin));
  }
  return texts;
}

TEST(LineNames, NamesEndAtQuotesUrlAndDelimiters) {
  struct Case {
    std::string line;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"<img src=\"Page_files/my photo.jpg\">", {"img", "Page_files/my photo.jpg"}},
      {"<img src='a.png' alt=\"Tom's cat\">", {"img", "a.png", "Tom's cat"}},
      {"<img src=logo.gif alt=x>", {"img", "logo.gif", "x"}},
      {"body { background: url(\"../img/bg.jpg\") }",
       {"body", "{", "background:", "url", "../img/bg.jpg", "}"}},
      {"b{background:url(i/bg.png)}", {"b{background:url", "i/bg.png", "}"}},
      {"<div style=\"background: url(a.png), url( 'b c.png' )\">",
       {"div", "background:", "url", "a.png", ",", "url", "b c.png"}},
      {"<a onclick=\"show('pics/a b.png')\">", {"a", "show", "pics/a b.png"}},
      {"<img srcset=\"a.png 1x, img/b@2x.png 2x\" sizes=\"50vw\">",
       {"img", "a.png", "img/b@2x.png", "50vw"}},
      {"<source imagesrcset = 'x.webp 480w,y.webp 800w'>",
       {"source", "imagesrcset", "=", "x.webp", "y.webp"}},
      {"<img data-srcset=\"a.png 1x\">", {"img", "a.png"}},
      {"<img srcset=a.png,b.png>", {"img", "a.png,b.png"}},
      {"it's a.png, isn't it", {"it", "s", "a.png,", "isn", "t", "it"}},
      {"var s = 'js/app.js';", {"var", "s", "=", "js/app.js", ";"}},
      // A quote without its closing quote ends a name and opens nothing.
      {"<img src=\"a.png>", {"img", "a.png"}},
      {"url(a.png", {"url", "a.png"}},
      {"'a.png", {"a.png"}},
      {"a|b*c<d>e(f)g h\ti", {"a", "b", "c", "d", "e", "f", "g", "h", "i"}},
      {"\"  \"", {}},
      {"", {}},
      // "srcset" and "url(" in any letter case.
      {"<img SrcSet=\"a.png 1x, b.png 2x\">", {"img", "a.png", "b.png"}},
      {"<img DATA-SRCSET=a.png,b.png>", {"img", "a.png,b.png"}},
      {"<div style=\"background: URL(a.png) Url('b c.png')\">",
       {"div", "background:", "URL", "a.png", "Url", "b c.png"}},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(SpanTexts(c.line), ElementsAreArray(c.names)) << c.line;
  }
}

// Read only through a place, the names hold every span of the whole line that begins there or
// before, and only spans of the whole line, in its order.
TEST(LineNames, ReadThroughAPlaceHoldsTheNamesUpToIt) {
  const std::string lines[] = {
      "<img src=\"Page_files/my photo.jpg\"> <a href='b.htm'>x.gif</a>",
      "<div style=\"background: url(a.png), url( 'b c.png' )\"> tail.png",
      "<img srcset=\"a.png 1x, img/b@2x.png 2x\" sizes=\"50vw\"> <img src=c.png>",
      "<a onclick=\"show('pics/a b.png')\">it's a.png, isn't it</a> 'q.png",
      "<img src=\"a.png> url(b.png \"c d.png\" e.png",
  };
  for (const std::string& line : lines) {
    const LineNames whole(line, UpCased(line));
    const std::vector<NameSpan>& all = whole.Spans();
    // One object is kept for all the places of a line, so each call has to carry on from what the
    // earlier calls read.
    LineNames part;
    // The last place is line.size(), one past the last byte, where the names must be complete.
    for (std::size_t through = 0; through <= line.size(); ++through) {
      part.ReadThrough(line, through);
      const std::vector<NameSpan>& read = part.Spans();
      // In the first line "img" begins at 1 and the quoted path at 10, so through 9 asks for one
      // span and through 10 for two. More may have been read already, which is why the check below
      // is "at least".
      const auto wanted = static_cast<std::size_t>(std::count_if(
          all.begin(), all.end(), [&](const NameSpan& span) { return span.begin <= through; }));
      ASSERT_GE(read.size(), wanted) << line << " through " << through;
      // This has to stop the test before std::equal runs: that call takes its length from read
      // alone and would go past the end of all if read were longer.
      ASSERT_LE(read.size(), all.size()) << line << " through " << through;
      EXPECT_TRUE(std::equal(read.begin(), read.end(), all.begin()))
          << line << " through " << through;
    }
  }
}

TEST(LineNames, AroundFindsTheNameHoldingAnOccurrence) {
  const std::string line = "<img srcset=\"a.png 1x, b.png 2x\">";
  const LineNames names(line, UpCased(line));
  // The first ".png" is at 14 and four bytes long, inside the name from 13 to 18, so the whole
  // span comes back. Six bytes from 13 would end at 19, hence the refusal in the last check.
  const auto a = names.Around(line.find(".png"), 4);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(line.substr(a->begin, a->end - a->begin), "a.png");
  EXPECT_FALSE(names.Around(line.find("1x"), 2).has_value());  // a descriptor
  EXPECT_FALSE(names.Around(line.find('"'), 1).has_value());
  EXPECT_FALSE(names.Around(line.find("a.png"), 6).has_value());  // runs past the name
}

// A walk from left to right with the galloping search finds what the plain one finds.
TEST(LineNames, AWalkFindsWhatEachSearchFinds) {
  std::string line;
  for (int i = 0; i < 300; ++i) {
    // Each seventh piece, from the first on, holds three names: the tag and two candidates. The
    // other pieces hold one each, the quoted one with a blank inside, so 300 pieces give more than
    // 300 names.
    line += i % 7 == 0 ? "<img srcset=\"a.png 1x, b.png 2x\"> " : i % 3 == 0 ? "'q r' " : "x.png ";
  }
  const LineNames names(line, UpCased(line));
  ASSERT_GT(names.Spans().size(), 300u);
  // Stride 1 asks at every byte, including those between names where nothing is found; stride 40
  // jumps over several short names at once.
  for (const std::size_t stride : {1u, 2u, 5u, 40u}) {
    // All searches of one walk share this value. It starts at 0 again for each stride because pos
    // goes back to the start of the line.
    std::size_t from = 0;
    for (std::size_t pos = 0; pos < line.size(); pos += stride) {
      EXPECT_EQ(names.Around(pos, 1, from), names.Around(pos, 1)) << pos;
    }
  }
}

TEST(SrcsetCandidates, UrlsWithoutDescriptors) {
  struct Case {
    std::string value;
    std::vector<std::string> urls;
  };
  // A URL runs to the next blank, so the comma in "data:image/png;base64,AAA=" stays, while commas
  // at its end are dropped, as in "a.png,, b.png". Behind the URL a comma starts the next
  // candidate unless it is within parentheses: "(x, y)" is passed over whole, and an unclosed "("
  // takes the rest of the value with it.
  const Case cases[] = {
      {"a.png 1x, img/b@2x.png 2x", {"a.png", "img/b@2x.png"}},
      {" a.png , b.png 480w,", {"a.png", "b.png"}},
      {"a.png,, b.png", {"a.png", "b.png"}},
      {"a.png,b.png", {"a.png,b.png"}},  // no space: one URL, commas and all
      {"data:image/png;base64,AAA= 1x, c.png 2x", {"data:image/png;base64,AAA=", "c.png"}},
      {"a.png 100w (x, y), b.png", {"a.png", "b.png"}},
      {"a.png 1x (unclosed, b.png", {"a.png"}},
      {" , ,", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> urls;
    for (const NameSpan& span : SrcsetCandidates(c.value)) {
      urls.push_back(c.value.substr(span.begin, span.end - span.begin));
    }
    EXPECT_EQ(urls, c.urls) << c.value;
  }
}

// The parentheses choose the constructor of count and character. With braces, 1 would become a
// character of the string itself.
const std::string kMark(1, kUnheldMark);

TEST(Decoding, CharacterReferences) {
  // A numeric reference decodes even without its semicolon, but "&amp" without one stays as
  // written, as do unknown names and references without digits. Zero, a surrogate and a number
  // beyond Unicode each give one mark. A character outside the code page becomes \x98 and its
  // number in seven decimal digits: 26085 gives 0026085. The literal is split there because a hex
  // escape would otherwise take in the digits that follow.
  const std::pair<std::string, std::string> cases[] = {
      {"Fish &amp; Chips.png", "Fish & Chips.png"},
      {"&lt;&gt;&quot;&apos;&AMP;", "<>\"'&"},
      {"&#1078;&#x436;&#X416;.png", "жжЖ.png"_w},
      {"&#1078.png", "ж.png"_w},  // a numeric reference without its semicolon
      {"&#26085;.png",
       "\x98"
       "0026085.png"},  // outside the code page: escaped
      {"&#0;&#xD800;&#99999999999;", kMark + kMark + kMark},
      {"&nbsp;&laquo;x&raquo;&mdash;", "\xA0\xABx\xBB\x97"},
      {"&unknown; &amp &#; & &#x;", "&unknown; &amp &#; & &#x;"},
  };
  for (const auto& [written, decoded] : cases) {
    EXPECT_EQ(DecodeCharacterReferences(written), decoded) << written;
  }
}

TEST(Decoding, PercentsAsUtf8) {
  // Neighbouring escapes are read together as UTF-8: D0 BA is U+043A, one letter. In
  // "%D0%BA%D0.png" the first two bytes still decode and only the cut D0 gives a mark. A percent
  // sign without two hex digits behind it is kept.
  const std::pair<std::string, std::string> cases[] = {
      {"my%20photo.jpg", "my photo.jpg"},
      {"%D0%BA%D0%BE%D1%82.png", "кот.png"_w},
      {"%d0%ba.png", "к.png"_w},
      {"%E0.png", kMark + ".png"},  // not UTF-8
      {"%E6%97%A5.png",
       "\x98"
       "0026085.png"},  // 日, outside the code page: escaped
      {"%F0%9F%98%80.png",
       "\x98"
       "0128512.png"},                            // one four-byte character
      {"%D0%BA%D0.png", "к"_w + kMark + ".png"},  // cut sequence
      {"%00.png", kMark + ".png"},
      {"100%.png %G1.png %4.png %", "100%.png %G1.png %4.png %"},
      {"a%2Fb%5Cc", "a/b\\c"},
  };
  for (const auto& [written, decoded] : cases) {
    EXPECT_EQ(DecodePercents(written), decoded) << written;
  }
}

TEST(ResolveDotSegments, ResolvesWithinTheRoot) {
  // Each ".." takes away the segment before it. At a root, with or without a drive, a surplus one
  // is dropped; in a relative path it stays, so in "a\..\..\b.gif" the first cancels "a" and the
  // second is left in front. A final "." or ".." leaves a closing backslash, as the result names a
  // folder.
  const std::pair<std::string, std::string> cases[] = {
      {"\\site\\.\\css\\site.css", "\\site\\css\\site.css"},
      {"\\site\\..\\img\\bg.jpg", "\\img\\bg.jpg"},
      {"\\site\\..\\..\\..\\x.gif", "\\x.gif"},
      {"C:\\x\\..\\..\\y\\a.gif", "C:\\y\\a.gif"},
      {"a\\..\\..\\b.gif", "..\\b.gif"},
      {"\\a\\\\b\\\\\\c.gif", "\\a\\b\\c.gif"},
      {"\\a\\b\\", "\\a\\b\\"},
      {"\\a\\b\\.", "\\a\\b\\"},
      {"\\a\\b\\..", "\\a\\"},
      {"\\a\\..", "\\"},
      {"", ""},
  };
  for (const auto& [path, resolved] : cases) {
    EXPECT_EQ(ResolveDotSegments(path), resolved) << path;
  }
}

TEST(ResolveReference, AsABrowserResolvesAgainstThePage) {
  struct Case {
    std::string written;
    Reference kind;
    std::string path;
    bool unheld = false;
  };
  const std::string dir = "\\site\\";
  const Reference rel = Reference::kRelative, abs = Reference::kAbsolute,
                  none = Reference::kNotLocal;
  const Case cases[] = {
      {"Page_files/logo.png", rel, "\\site\\Page_files\\logo.png"},
      {"./css/site.css?v=3", rel, "\\site\\css\\site.css"},
      {"../img/bg.jpg", rel, "\\img\\bg.jpg"},
      {"about.html#team", rel, "\\site\\about.html"},
      {"pics\\a.gif", rel, "\\site\\pics\\a.gif"},
      {"a//b.png", rel, "\\site\\a\\b.png"},
      {"  \tlogo.png \n", rel, "\\site\\logo.png"},
      {"&quot;img/x.png&quot;", rel, "\\site\\img\\x.png"},
      {"Fish &amp; Chips.png", rel, "\\site\\Fish & Chips.png"},
      {"a&#63;b.png", rel, "\\site\\a"},  // a decoded '?' starts the query, as in a browser
      {"%D0%BA%D0%BE%D1%82.png", rel, "\\site\\кот.png"_w},
      {"%E6%97%A5.png", rel,
       "\\site\\\x98"
       "0026085.png",
       false},
      {std::string("x") + kUnheldMark + ".png", rel, "\\site\\x?.png", true},
      {"file:///home/u/a.gif", abs, "\\home\\u\\a.gif"},
      {"FILE://localhost/home/u/my%20a.gif", abs, "\\home\\u\\my a.gif"},
      {"file:///C:/x/a.gif", abs, "C:\\x\\a.gif"},
      {"file:///c|/x/a.gif", abs, "c:\\x\\a.gif"},
      {"C:\\x\\a.gif", abs, "C:\\x\\a.gif"},
      {"C:/x/../a.gif", abs, "C:\\a.gif"},
      {"file://server/share/a.gif", none, ""},
      {"file:a.gif", none, ""},
      {"https://cdn.example.org/x.png", none, ""},
      {"//cdn.example.org/x.png", none, ""},
      {"/static/x.png", none, ""},
      {"\\static\\x.png", none, ""},
      {"\\\\server\\x.png", none, ""},
      {"mailto:a@b.png", none, ""},
      {"data:image/png;base64,AAA.png", none, ""},
      {"javascript:show('a.png')", none, ""},
      {"Ftp:x.png", none, ""},
      {"#top.png", none, ""},
      {"?x.png", none, ""},
      {"img/", none, ""},
      {"img/..", none, ""},
      {"", none, ""},
  };
  for (const auto& c : cases) {
    const ResolvedName resolved = ResolveReference(c.written, dir);
    // Kind, path and flag are checked separately, so a reference that is not local must also leave
    // the path empty.
    EXPECT_EQ(resolved.kind, c.kind) << c.written;
    EXPECT_EQ(resolved.path, c.path) << c.written;
    EXPECT_EQ(resolved.unheld, c.unheld) << c.written;
  }
}

}  // namespace
}  // namespace tarvolin
