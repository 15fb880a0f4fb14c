// Writes the benchmark site into the directory given:
//   make_site DIR                 the site of the default shape (a page of some 40 MB)
//   make_site --lines N DIR       the same with N lines of text, the references in proportion
//   make_site --short-lines N DIR DIR/short.htm, N lines of one letter (10,000,000: some 20 MB)
// and prints the page's path.
#include <iostream>
#include <string>

#include "bench/site_generator.h"

int main(int argc, char** argv) {
  using namespace tarvolin::bench;
  const std::string option = argc == 4 ? argv[1] : "";
  if (argc == 2) {
    std::cout << GenerateSite(argv[1]).string() << '\n';
    return 0;
  }
  if (option == "--lines" || option == "--short-lines") {
    const int lines = std::stoi(argv[2]);
    if (option == "--short-lines") {
      std::cout << GenerateShortLinesPage(argv[3], lines).string() << '\n';
      return 0;
    }
    SiteShape shape;
    shape.references =
        static_cast<int>(static_cast<long long>(shape.references) * lines / shape.lines);
    shape.lines = lines;
    std::cout << GenerateSite(argv[3], shape).string() << '\n';
    return 0;
  }
  std::cerr << "usage: make_site [--lines N | --short-lines N] DIR\n";
  return 2;
}
