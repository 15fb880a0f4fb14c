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

}  // namespace
}  // namespace tarvolin
