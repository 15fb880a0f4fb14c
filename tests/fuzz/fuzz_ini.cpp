// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The INI file: any text reads and comes back byte for byte; a value written reads back, also
// from the written text; every line but the one written stays byte for byte (a last line that
// had no break may gain one); writing the same again changes nothing.
// The input: a section name, a key name and a value, each on a line of its own, then the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "util/ini_file.h"

namespace tarvolin::fuzz {
namespace {

// A name a heading or key line can hold: letters, digits and a few signs, never empty.
std::string NameOf(std::string_view raw, const char* fallback) {
  std::string name;
  for (const char c : raw) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
        c == '.' || c == '-') {
      name += c;
    }
  }
  return name.empty() ? fallback : name;
}

struct Line {
  std::string text;
  std::string ending;
  bool operator==(const Line&) const = default;
};

// The lines of a text with their breaks, as the file keeps them.
std::vector<Line> LinesOf(std::string_view text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back({std::string(text.substr(start)), ""});
      break;
    }
    const std::size_t length = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back(
        {std::string(text.substr(start, end - start)), std::string(text.substr(end, length))});
    start = end + length;
  }
  return lines;
}

// The lines of after are those of before with one line replaced, or one or two lines inserted
// together; the last line before, when it ended without a break, may end in CR LF now.
void CheckOnlyTheWrittenLinesChanged(std::string_view before, std::string_view after) {
  const std::vector<Line> old = LinesOf(before);
  const std::vector<Line> now = LinesOf(after);
  FUZZ_CHECK(now.size() >= old.size() && now.size() <= old.size() + 2);
  const auto same = [&](std::size_t o, std::size_t n) {
    const bool gainedBreak = o + 1 == old.size() && old[o].ending.empty() &&
                             now[n].text == old[o].text && now[n].ending == "\r\n";
    return old[o] == now[n] || gainedBreak;
  };
  std::size_t head = 0;
  while (head < old.size() && same(head, head)) {
    ++head;
  }
  std::size_t tail = 0;
  while (tail < old.size() - head && same(old.size() - 1 - tail, now.size() - 1 - tail)) {
    ++tail;
  }
  const std::size_t changedOld = old.size() - head - tail;
  const std::size_t changedNow = now.size() - head - tail;
  FUZZ_CHECK(changedOld <= 1 && changedNow >= changedOld && changedNow <= changedOld + 2);
  FUZZ_CHECK(changedOld == 0 || changedNow == 1);
}

}  // namespace
}  // namespace tarvolin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvolin;
  using namespace tarvolin::fuzz;
  const auto parts = SplitParts(AsText(data, size), '\n', 4);
  if (parts.size() < 4) {
    return 0;
  }
  const std::string section = NameOf(parts[0], "S");
  const std::string key = NameOf(parts[1], "K");
  const std::string value(parts[2].substr(0, parts[2].find('\r')).substr(0, kIniValueMaxLength));
  const std::string_view text = parts[3];

  IniFile ini(text);
  FUZZ_CHECK(ini.Text() == text);
  ini.WriteString(section, key, value);
  FUZZ_CHECK(ini.Value(section, key) == value);
  const std::string written = ini.Text();
  FUZZ_CHECK(IniFile(written).Value(section, key) == value);
  CheckOnlyTheWrittenLinesChanged(text, written);
  ini.WriteString(section, key, value);
  FUZZ_CHECK(ini.Text() == written);

  const int number = static_cast<int>(std::hash<std::string_view>{}(parts[2]));
  ini.WriteInteger(section, key, number);
  FUZZ_CHECK(IniFile(ini.Text()).ReadInteger(section, key, number ^ 1) == number);
  return 0;
}
