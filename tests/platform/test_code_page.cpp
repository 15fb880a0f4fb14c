// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvolin {
namespace {

TEST(CodePage, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    all += static_cast<char>(b);
  }
  const auto back = Utf8ToCp1251(Cp1251ToUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
}

TEST(CodePage, KnownCharacters) {
  EXPECT_EQ(Cp1251ToUtf8("\xC0\xFF\xA8\xB8\xB9\x88"), "АяЁё№€");
  EXPECT_EQ("Готово !"_w, "\xC3\xEE\xF2\xEE\xE2\xEE !");
  EXPECT_EQ(Utf8ToCp1251("ёлка"), "\xB8\xEB\xEA\xE0");
}

TEST(CodePage, RefusesWhatTheCodePageLacks) {
  const char* refused[] = {
      "日本",              // outside the code page
      "\xF0\x9F\x98\x80",  // four-byte sequence
      "\xC3",              // cut sequence
      "\xC0\x80",          // overlong NUL
      "\xD0\x41",          // bad continuation
      "ä",                 // Latin-1 letter missing in Windows-1251
  };
  for (const char* text : refused) {
    EXPECT_FALSE(Utf8ToCp1251(text).has_value()) << text;
  }
}

TEST(CodePage, ReplacesWhatTheCodePageLacksAndTellsWhere) {
  struct Case {
    std::string utf8;
    std::string held;
    std::vector<std::size_t> unheld;
  };
  const Case cases[] = {
      {"ёлка.gif", "\xB8\xEB\xEA\xE0.gif", {}},
      {"a日b", "a?b", {1}},
      {"\xF0\x9F\x98\x80!", "?!", {0}},            // one four-byte character
      {"\xC3", "?", {0}},                          // cut sequence
      {"\xC0\x80x", "??x", {0, 1}},                // overlong NUL: two bad bytes
      {"\xF4\x90\x80\x80", "????", {0, 1, 2, 3}},  // beyond U+10FFFF
      {"ä?", "??", {0}},                           // a real question mark is not marked
      {"", "", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::size_t> unheld;
    EXPECT_EQ(Utf8ToCp1251Replacing(c.utf8, &unheld), c.held) << c.utf8;
    EXPECT_EQ(unheld, c.unheld) << c.utf8;
  }
}

TEST(CodePage, TellsValidUtf8WithCharactersBeyondAscii) {
  EXPECT_TRUE(IsMultibyteUtf8("Привет"));
  EXPECT_TRUE(IsMultibyteUtf8("a \xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsMultibyteUtf8("plain ASCII"));
  EXPECT_FALSE(IsMultibyteUtf8(""));
  EXPECT_FALSE(IsMultibyteUtf8("Привет \xE0 мир"));
  EXPECT_FALSE(IsMultibyteUtf8("\xC0\x80"));
}

// Program text keeps every character: what the code page holds as its byte, the rest escaped.
TEST(ProgramText, EscapesWhatTheCodePageLacksAndKeepsTheRest) {
  struct Case {
    std::string utf8;
    std::string program;
  };
  const Case cases[] = {
      {"ёлка.gif", "\xB8\xEB\xEA\xE0.gif"},
      {"café.png",
       "caf\x98"
       "0000233.png"},
      {"ΑΒΓ",
       "\x98"
       "0000913\x98"
       "0000914\x98"
       "0000915"},
      {"ї", "\xBF"},  // Ukrainian, in the code page
      {"日.png",
       "\x98"
       "0026085.png"},
      {"😀.gif",
       "\x98"
       "0128512.gif"},
      {"e\xCC\x81",
       "e\x98"
       "0000769"},  // a combining accent stays apart
      {"a b%.htm", "a b%.htm"},
      {"\xC2\x98x", "\x98x"},  // U+0098 is the code page's 0x98
      {"\xC2\x98"
       "0000233",
       "\x98"
       "0000152"
       "0000233"},  // unless an escape would follow
      {"\xC2\x98"
       "0000065",
       "\x98"
       "0000065"},  // digits of no escape: 'A'
      {"\xC2\x98"
       "9999999",
       "\x98"
       "9999999"},  // beyond Unicode
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(ProgramTextFromUtf8(c.utf8), c.program);
    EXPECT_EQ(Utf8FromProgramText(c.program), c.utf8);
    EXPECT_EQ(ProgramTextFromUtf16(Utf16FromProgramText(c.program)), c.program);
  }
  EXPECT_EQ(Utf16FromProgramText("\x98"
                                 "0128512"),
            u"\U0001F600");
  EXPECT_EQ(ProgramTextFromUtf8("caf\xE9"), std::nullopt);       // Latin-1, not UTF-8
  EXPECT_EQ(ProgramTextFromUtf8("\xED\xA0\x80"), std::nullopt);  // a surrogate
  std::vector<std::size_t> unheld;
  EXPECT_EQ(ProgramTextFromUtf8Replacing("\xFF日", &unheld),
            "?\x98"
            "0026085");
  EXPECT_EQ(unheld, std::vector<std::size_t>{0});
  unheld.clear();  // behind a U+0098 written short
  EXPECT_EQ(ProgramTextFromUtf8Replacing("\xC2\x98x\xFF", &unheld), "\x98x?");
  EXPECT_EQ(unheld, std::vector<std::size_t>{2});
}

// A Windows name may hold a lone surrogate: it comes back, and has no UTF-8.
TEST(ProgramText, LoneSurrogatesSurviveUtf16Only) {
  const std::u16string lone =
      u"a\xD800"
      u"b";
  const std::string program = ProgramTextFromUtf16(lone);
  EXPECT_EQ(program,
            "a\x98"
            "0055296b");
  EXPECT_EQ(Utf16FromProgramText(program), lone);
  bool exact = true;
  EXPECT_EQ(Utf8FromProgramText(program, &exact),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_FALSE(exact);
}

// What is not a valid escape reads as the code page's bytes: an escape of a character the code
// page holds, too few digits, a value beyond Unicode.
TEST(ProgramText, AnythingElseIsTheCodePagesOwnText) {
  for (const std::string& text : {std::string("\x98"
                                              "0000065"),
                                  std::string("\x98"
                                              "12345"),
                                  std::string("\x98"
                                              "1114112"),
                                  std::string("\x98\x98")}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Utf8FromProgramText(text), Cp1251ToUtf8(text));
    EXPECT_EQ(ProgramTextFromUtf8(Cp1251ToUtf8(text)), text);
  }
  std::string all;
  for (int b = 0; b < 256; ++b) {
    all += static_cast<char>(b);
  }
  EXPECT_EQ(ProgramTextFromUtf8(Utf8FromProgramText(all)), all);
}

}  // namespace
}  // namespace tarvolin
