// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the benchmark site into the directory given, and prints the page's path:
//   make_site DIR [FILES]         the site of the default shape (a page of some 40 MB naming
//                                 5,000 files); with more FILES the page holds enough references
//                                 to name each of them
//   make_site --lines N DIR       the default shape with N lines of text, references in proportion
//   make_site --short-lines N DIR DIR/short.htm, N lines of one letter (10,000,000: some 20 MB)
//   make_site --manual N DIR      a saved manual of N pages of some 20 KB each, with their files
#include <algorithm>
#include <iostream>
#include <string>

#include "bench/site_generator.h"

namespace {

using namespace tarvolin::bench;

int Usage() {
  std::cerr
      << "usage: make_site DIR [FILES] | --lines N DIR | --short-lines N DIR | --manual N DIR\n";
  return 2;
}

SiteShape ShapeNaming(int files) {
  SiteShape shape;
  shape.files = files;
  // Each reference line names one file twice, and every file needs a line of its own.
  shape.references = std::max(shape.references, 2 * shape.files);
  return shape;
}

SiteShape ShapeOfLines(int lines) {
  SiteShape shape;
  shape.references =
      static_cast<int>(static_cast<long long>(shape.references) * lines / shape.lines);
  shape.lines = lines;
  return shape;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (argc == 4 && first == "--manual") {
    const int pages = std::stoi(argv[2]);
    if (pages <= 0) {
      return Usage();
    }
    std::cout << GenerateManual(argv[3], pages).string() << '\n';
    return 0;
  }
  if (argc == 4 && (first == "--lines" || first == "--short-lines")) {
    const int lines = std::stoi(argv[2]);
    if (lines <= 0) {
      return Usage();
    }
    const auto page = first == "--short-lines" ? GenerateShortLinesPage(argv[3], lines)
                                               : GenerateSite(argv[3], ShapeOfLines(lines));
    std::cout << page.string() << '\n';
    return 0;
  }
  if (argc == 2 || argc == 3) {
    const SiteShape shape = argc == 3 ? ShapeNaming(std::stoi(argv[2])) : SiteShape{};
    if (shape.files <= 0) {
      return Usage();
    }
    std::cout << GenerateSite(argv[1], shape).string() << '\n';
    return 0;
  }
  return Usage();
}
