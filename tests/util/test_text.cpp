// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/text.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/code_page.h"
#include "util/path_parts.h"

namespace tarvolin {
namespace {

// Checks the byte-level text helpers on Windows-1251 text: cutting spaces, changing case, recoding
// to and from KOI8-R, splitting paths and searching without regard to the case of the text. Small
// tables hold the chosen edge cases, loops over all 256 byte values cover the character maps, and
// a random comparison with a simpler method covers the search. The suffix _w turns a literal of
// the source into Windows-1251 bytes.
TEST(CutSpaces, RemovesOnlySpaceBytes) {
  struct Case {
    std::string in, trailing, leading, both;
  };
  // Tab, CR, LF and the no-break space 0xA0 are not cut, and they also shield the spaces behind
  // them: in "\t  x " the two spaces after the tab stay.
  const Case cases[] = {
      {"  a b  ", "  a b", "a b  ", "a b"},
      {"    ", "", "", ""},
      {"", "", "", ""},
      {"\t  x ", "\t  x", "\t  x ", "\t  x"},
      {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},
      {" a\r\n ", " a\r\n", "a\r\n ", "a\r\n"},
  };
  for (const auto& c : cases) {
    std::string trailing = c.in, leading = c.in, both = c.in;
    CutTrailingSpaces(trailing);
    CutLeadingSpaces(leading);
    CutSpaces(both);
    EXPECT_EQ(trailing, c.trailing) << c.in;
    EXPECT_EQ(leading, c.leading) << c.in;
    EXPECT_EQ(both, c.both) << c.in;
    // The overload for a view returns the cut part and must agree with the one that changes its
    // string in place.
    EXPECT_EQ(CutSpaces(std::string_view(c.in)), c.both) << c.in;
  }
}

// The case maps have exactly 59 pairs each and are each other's inverse on them.
TEST(LetterCase, MapsExactlyLatinRussianAndYo) {
  int upChanged = 0;
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    const unsigned char up = UpCaseChar(c);
    if (up != c) {
      ++upChanged;
      // Checked just for the bytes that changed, since a capital maps to itself here and has a
      // small letter as its inverse.
      EXPECT_EQ(LoCaseChar(up), c) << b;
    }
    const bool latinLower = b >= 'a' && b <= 'z';
    const bool russianLower = b >= 0xE0;
    // The small ё is 0xB8, apart from the block 0xE0 to 0xFF that holds the other small Russian
    // letters.
    EXPECT_EQ(up != c, latinLower || russianLower || b == 0xB8) << b;
  }
  // 26 Latin letters, 32 Russian ones and ё make 59.
  EXPECT_EQ(upChanged, 59);
  std::string all;
  for (int b = 0; b < 256; ++b) {
    all += static_cast<char>(b);
  }
  // The text contains every byte, NUL included, so it also shows that the conversion does not stop
  // at a NUL.
  const std::string upper = UpCased(all);
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(static_cast<unsigned char>(upper[b]), UpCaseChar(static_cast<unsigned char>(b)));
  }
  int loChanged = 0;
  for (int b = 0; b < 256; ++b) {
    loChanged += LoCaseChar(static_cast<unsigned char>(b)) != b;
  }
  EXPECT_EQ(loChanged, 59);
}

TEST(LetterCase, TextExamples) {
  std::string yolka = "ёлка.gif"_w;
  UpCaseText(yolka);
  EXPECT_EQ(yolka, "ЁЛКА.GIF"_w);

  std::string yi = "ї"_w;  // 0xBF and the other Cyrillic letters outside А..я keep their case
  UpCaseText(yi);
  EXPECT_EQ(yi, "\xBF");
  EXPECT_EQ(UpCased("іїєґўђљњџ"_w), "іїєґўђљњџ"_w);

  std::string path = "C:\\ЁЛКА.GIF"_w;
  LoCaseText(path);
  EXPECT_EQ(path, "c:\\ёлка.gif"_w);
}

// KOI8-R does not follow the alphabet: Ю is 0xE0, just before А at 0xE1. The rows therefore pick
// letters whose distance between the two code pages differs, and check each in both directions.
TEST(Koi8r, FollowsTheCodeCharts) {
  const struct {
    const char* letter;
    unsigned char win, koi;
  } rows[] = {
      {"А", 0xC0, 0xE1}, {"Е", 0xC5, 0xE5}, {"Ю", 0xDE, 0xE0}, {"Я", 0xDF, 0xF1}, {"а", 0xE0, 0xC1},
      {"е", 0xE5, 0xC5}, {"ю", 0xFE, 0xC0}, {"я", 0xFF, 0xD1}, {"Ж", 0xC6, 0xF6}, {"ъ", 0xFA, 0xDF},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(WinToKoiChar(row.win), row.koi) << row.letter;
    EXPECT_EQ(KoiToWinChar(row.koi), row.win) << row.letter;
  }
  std::string word = "Привет, Мир"_w;
  WinToKoiText(word);
  EXPECT_EQ(word, "\xF0\xD2\xC9\xD7\xC5\xD4, \xED\xC9\xD2");
}

// Getting all 256 bytes back in either order of conversion shows that no two bytes fall together.
TEST(Koi8r, RoundTripsAndMapsOnlyTheLettersAndTheirBytePartners) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    all += static_cast<char>(b);
  }
  std::string text = all;
  KoiToWinText(text);
  WinToKoiText(text);
  EXPECT_EQ(text, all);
  WinToKoiText(text);
  KoiToWinText(text);
  EXPECT_EQ(text, all);
  for (int b = 0; b < 0xC0; ++b) {
    // These are Ё and ё in the two code pages, 0xA8 and 0xB8 in Windows-1251, 0xB3 and 0xA3 in
    // KOI8-R. They change places with each other, so they are left out of the check that the rest
    // below 0xC0 stays as it is.
    if (b == 0xA3 || b == 0xA8 || b == 0xB3 || b == 0xB8) {
      continue;
    }
    EXPECT_EQ(KoiToWinChar(static_cast<unsigned char>(b)), b);
    EXPECT_EQ(WinToKoiChar(static_cast<unsigned char>(b)), b);
  }
  std::string yolka = "\xB3\xCC\xCB\xC1 \xA3\xCC\xCB\xC1";  // "Ёлка ёлка" in KOI8-R
  KoiToWinText(yolka);
  EXPECT_EQ(yolka, "Ёлка ёлка"_w);
  WinToKoiText(yolka);
  EXPECT_EQ(yolka, "\xB3\xCC\xCB\xC1 \xA3\xCC\xCB\xC1");
}

TEST(PathParts, SplitAtTheLastBackslashOrColon) {
  struct Case {
    std::string path, dir, name, ext, dirWithBackslash;
  };
  // A dot in a folder name starts no extension, as "a.b\\c" shows. DirectoryWithBackslash adds a
  // backslash after a final colon but leaves an empty directory empty.
  const Case cases[] = {
      {"C:\\Site\\logo.gif", "C:\\Site\\", "logo.gif", ".gif", "C:\\Site\\"},
      {"C:logo.gif", "C:", "logo.gif", ".gif", "C:\\"},
      {"logo", "", "logo", "", ""},
      {"a.b\\c", "a.b\\", "c", "", "a.b\\"},
      {"\\x\\page.tar.HTML", "\\x\\", "page.tar.HTML", ".HTML", "\\x\\"},
      {"dir\\", "dir\\", "", "", "dir\\"},
      {"a:b\\c:d.e", "a:b\\c:", "d.e", ".e", "a:b\\c:\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryPart(c.path), c.dir) << c.path;
    EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
    EXPECT_EQ(ExtensionPart(c.path), c.ext) << c.path;
    EXPECT_EQ(DirectoryWithBackslash(c.path), c.dirWithBackslash) << c.path;
  }
}

// The search that upper-cases nothing agrees with the search in an upper-cased copy, for needles
// of capitals, small letters (never found), letters without a case partner and other bytes.
TEST(FindUpCased, AgreesWithSearchingAnUpperCasedCopy) {
  // The fixed seed gives the same generator output on every run, so a failing round can be
  // repeated.
  std::mt19937 random(11);
  // ё Ё а А ї я Я as bytes.
  const std::string alphabet = "aAhHrR.-8 \xB8\xA8\xE0\xC0\xBF\xFF\xDF";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> textLength(0, 30);
  std::uniform_int_distribution<int> needleLength(0, 3);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (int i = textLength(random); i > 0; --i) {
      text += alphabet[pick(random)];
    }
    std::string needle;
    for (int i = needleLength(random); i > 0; --i) {
      needle += alphabet[pick(random)];
    }
    // The start may lie one past the end of the text. At text.size() an empty needle is still
    // found, one further it is not.
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, text.size() + 1)(random);
    ASSERT_EQ(FindUpCased(text, needle, from), UpCased(text).find(needle, from))
        << text << " / " << needle << " / " << from;
    // Only the text is raised to capitals, so a needle with a small letter such as "a" equals no
    // text.
    ASSERT_EQ(EqualsUpCased(text, needle), UpCased(text) == needle);
  }
}

}  // namespace
}  // namespace tarvolin
