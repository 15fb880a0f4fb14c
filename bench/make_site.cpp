// Writes the benchmark site into the directory given: make_site DIR [FILES]
// FILES (default 5,000) sets how many files the page names; with more than the default the page
// holds enough references to name each of them.
#include <algorithm>
#include <iostream>
#include <string>

#include "bench/site_generator.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: make_site DIR [FILES]\n";
    return 2;
  }
  tarvolin::bench::SiteShape shape;
  if (argc == 3) {
    shape.files = std::stoi(argv[2]);
    if (shape.files <= 0) {
      std::cerr << "make_site: FILES must be positive\n";
      return 2;
    }
    // Each reference line names one file twice, and every file needs a line of its own.
    shape.references = std::max(shape.references, 2 * shape.files);
  }
  std::cout << tarvolin::bench::GenerateSite(argv[1], shape).string() << '\n';
  return 0;
}
