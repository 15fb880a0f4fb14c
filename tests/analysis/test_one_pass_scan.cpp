// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The loader finds the charset, the links and every extension of the list with one pass over
// each line; these tests hold it to the step-by-step analysis of reference_analysis.h.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/default_extensions.h"
#include "platform/code_page.h"
#include "tests/analysis/page_test.h"
#include "tests/analysis/reference_analysis.h"

namespace tarvolin::testing {
namespace {

class OnePassScanTest : public PageTest {
 protected:
  void SetUp() override {
    fs.AddFile("C:\\Site\\a.gif", "123");
    fs.AddFile("C:\\Site\\page.html", "<html>");
    fs.AddFile("C:\\Site\\Ёлка.htm"_w, "12345");
  }

  // Loads the page with the extension list and checks the outcome against the reference.
  void ExpectAsReference(const std::string& page, const std::vector<std::string>& extensions) {
    SetExtensions(extensions);
    state.RecodeEnabled = true;
    Load(page);
    WindowState reference;
    reference.extensions = TextLines(extensions);
    ReferenceLoad(reference, kPage, page, fs);
    ASSERT_TRUE(SameAnalysis(state, reference)) << Shown(page, extensions, reference);
  }

  std::string Shown(const std::string& page, const std::vector<std::string>& extensions,
                    const WindowState& reference) const {
    std::string shown = "page: " + page + "\nextensions:";
    for (const auto& extension : extensions) {
      shown += " [" + extension + "]";
    }
    const auto list = [&shown](const char* title, const std::vector<std::string>& entries) {
      shown += std::string("\n") + title + ":";
      for (const auto& entry : entries) {
        shown += " [" + entry + "]";
      }
    };
    list("loaded files", state.fileList);
    list("reference files", reference.fileList);
    list("loaded info", state.fileInfo);
    list("reference info", reference.fileInfo);
    list("loaded links", state.links.Lines());
    list("reference links", reference.links.Lines());
    return shown;
  }
};

// Lists whose searches repeat, overlap, contain one another or hold odd bytes, on lines where
// their occurrences overlap and touch.
TEST_F(OnePassScanTest, OddExtensionListsGiveWhatEachSearchOnItsOwnGives) {
  const std::vector<std::string> lists[] = {
      DefaultExtensions(),           {"htm", "HTML", "gif", " .Gif ", "", "   ", "GIF"},
      {"html", "htm", "ht", "h"},    {".", "..", "gif"},
      {"a.a", ".A", "A A", "a"},     {"ЁЛКА"_w, "ёлка.htm"_w, "htm", "\xBF"},
      {"gif\"x", "*", "gif>", "\""}, {"verylongextension", "v"},
  };
  const std::string pages[] = {
      "<a href=\"page.html\">x</a><img src=\"a.gif\"><IMG SRC=\"A.GIF\">",
      "a.a.a.a.a a.a .A .a.A A A.A A a",
      "<p>...gif..gif. .gif\r\n\".\" \"..\" x.gif\"x.GIF\"x\r\n",
      "\"Ёлка.htm\" ёлка.htm \"ёлка.html\" \"ЁЛКА.HTM\" "_w + "\xBF.\xBF",
      "a.gif,b.gif c.GIF>d.gif* e.gif? f.gif|g.gif<\"h.gif\"",
      "http://x/a.gif ftp:b.gif MAILTO:c.gif \\\\srv\\d.gif e\\.gif pics\\f.gif D:\\g.gif",
      "   \"a.gif\"   .gif   \r\n\r\n.html.htm.html",
      "x.verylongextension.verylongextensio.v",
  };
  for (const auto& extensions : lists) {
    for (const auto& page : pages) {
      state = WindowState{};
      ExpectAsReference(page, extensions);
    }
  }
}

// Declarations and links written in any letter case, with spaces where the steps cut them, and
// the 4,096-character reading of a line.
TEST_F(OnePassScanTest, CharsetAndLinksInAnyLetterCase) {
  const std::string pages[] = {
      "<meta ChArSeT=Windows-1251>\n<A HrEf = \" page.HTML \">",
      "<meta content=\"text/html; charset=koi8-r\">\n<a href=\"\xF0\xD2\xC9.htm\">",
      "charset\ncharset=\nCHARSET=windows CHARSET=koi8-R\n  charset utf-8",
      "href href=\"\" HREF=x.htm title=\"next\"\nhref=\"a\" href=\"b.htm\"\nHREF",
      std::string(4090, ' ') + "charset=koi8-r\n" + std::string(4093, 'x') + "href=\"a.htm\"",
      std::string(4094, 'x') + "\"a.gif\"\n" + std::string(4092, 'x') + ".gif a.gif",
      "\xC8\xD2\xC5\xC6=\"\xF1.htm\" charset=KOI8-R",
  };
  for (const auto& page : pages) {
    state = WindowState{};
    ExpectAsReference(page, DefaultExtensions());
  }
}

// Random pages of the bytes that matter to the steps, with random extension lists: the two
// analyses agree on every one.
TEST_F(OnePassScanTest, RandomPagesAndListsAgreeWithTheReference) {
  const std::vector<std::string> pieces = {
      "a",    "B",       ".",  "gif",  "GIF",   "Gif",    "htm",     "HTML", "href",
      "HrEf", "=",       "\"", " ",    "  ",    "<",      ">",       "*",    "?",
      "|",    "\\",      ":",  "/",    "http:", "mailto", "charset", "KOI8", "koi8-r",
      "-r",   "windows", "\n", "\r\n", "\r",    ",",      "\xB8",    "\xA8", "\xE0",
      "\xC0", "\xFF",    "\t", "a.a",  "..",    "\xBF",   "utf-8",
  };
  const std::vector<std::string> extensionPieces = {
      "gif", ".GIF", " htm ", "html", ".",    "a.a", "",  "\xA8", ".A",
      "TM",  "h",    "..",    "GIF",  "\xE0", "B",   ":", " ",
  };
  std::mt19937 random(2024);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<std::size_t> extensionPiece(0, extensionPieces.size() - 1);
  std::uniform_int_distribution<int> pageLength(0, 80);
  std::uniform_int_distribution<int> listLength(0, 6);
  for (int round = 0; round < 3000; ++round) {
    std::string page;
    for (int i = pageLength(random); i > 0; --i) {
      page += pieces[piece(random)];
    }
    std::vector<std::string> extensions;
    for (int i = listLength(random); i > 0; --i) {
      extensions.push_back(extensionPieces[extensionPiece(random)] +
                           (round % 3 == 0 ? extensionPieces[extensionPiece(random)] : ""));
    }
    state = WindowState{};
    ExpectAsReference(page, extensions);
  }
}

}  // namespace
}  // namespace tarvolin::testing
