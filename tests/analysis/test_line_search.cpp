// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/line_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "util/text.h"

namespace tarvolin {
namespace {

// Holds a search that visits the lines containing a word to a plain search of line after line. One
// helper collects the indices ForEachLineHolding reports, the other asks FindUpCased about each
// line in turn. A table compares the first helper with written-out indices, and random texts
// compare the two helpers with each other. Whole vectors are compared, so a line reported twice or
// out of order fails as well.
std::vector<std::size_t> LinesHolding(const TextLines& text, std::string_view word) {
  std::vector<std::size_t> lines;
  ForEachLineHolding(text, word, [&](std::size_t j) { lines.push_back(j); });
  return lines;
}

// The lines as each one is asked in turn.
std::vector<std::size_t> LinesAskedOneByOne(const TextLines& text, std::string_view word) {
  std::vector<std::size_t> lines;
  for (std::size_t j = 0; j < text.Count(); ++j) {
    if (FindUpCased(text[j], word) != std::string_view::npos) {
      lines.push_back(j);
    }
  }
  return lines;
}

TEST(LineSearch, FindsEachLineOnceWhereverTheWordLies) {
  struct Case {
    std::string text;
    std::string_view word;
    std::vector<std::size_t> lines;
  };
  const std::string pad(15, 'x');  // puts the word across the sixteen bytes swept at once
  const Case cases[] = {
      {"charset", "CHARSET", {0}},
      {"a\r\nCharSet=x charset\nb\rCHARSET", "CHARSET", {1, 3}},
      {pad + "CHARSET\n" + pad + "x" + "charset", "CHARSET", {0, 1}},
      {pad + "CHARSE\nT", "CHARSET", {}},
      {"CH\r\nAR", "CHAR", {}},
      {"xxxxxxxxxxxxxxxc", "CH", {}},  // its second byte would lie past the end
      {"\r-a\n\r-\rA-a", "-A", {1, 4}},
      {"\xb8\xe6 \xa8\xc6", "\xa8\xc6", {0}},  // the letters of 1251 beyond ASCII
      {"", "HREF", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LinesHolding(TextLines::FromText(c.text), c.word), c.lines) << c.text;
  }
}

TEST(LineSearch, AgreesWithAskingEachLine) {
  std::mt19937 random(11);
  const std::string_view words[] = {"CH", "CHARSET", "HREF", "-A", "\xa8\xc6"};
  const char bytes[] = {'c', 'C',  'h',  'H',    'a',    'A',    'r',    'e', 'f', '-',
                        ' ', '\r', '\n', '\xa8', '\xb8', '\xc6', '\xe6', 'x', 's', 't'};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(bytes) - 1);
  std::uniform_int_distribution<int> length(0, 200);
  // Random bytes seldom spell a whole word such as CHARSET, so about one step in twenty appends
  // the word itself.
  std::bernoulli_distribution planted(0.05);
  for (int round = 0; round < 3000; ++round) {
    const std::string_view word = words[static_cast<std::size_t>(round) % std::size(words)];
    std::string text;
    for (int i = length(random); i > 0; --i) {
      if (planted(random)) {
        std::string copy(word);
        // With five words and two forms, ten rounds in a row plant each word both as it stands and
        // in lower case.
        if (round % 2 == 0) {
          LoCaseText(copy);
        }
        text += copy;
      } else {
        text += bytes[pick(random)];
      }
    }
    const TextLines lines = TextLines::FromText(text);
    ASSERT_EQ(LinesHolding(lines, word), LinesAskedOneByOne(lines, word)) << round;
  }
}

}  // namespace
}  // namespace tarvolin
