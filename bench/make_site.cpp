// Writes the benchmark site into the directory given: make_site DIR
#include <iostream>

#include "bench/site_generator.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_site DIR\n";
    return 2;
  }
  std::cout << tarvolin::bench::GenerateSite(argv[1]).string() << '\n';
  return 0;
}
