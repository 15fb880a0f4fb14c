// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/site_generator.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace tarvolin::bench {
namespace {

// Builds benchmark pages, and the files most of them name, with the same bytes each time for the
// same numbers. The three public generators share one scheme: a stamp file in the folder records
// the numbers used, a matching stamp lets the call return at once, and otherwise the stamp is
// written last. The site and the manual clear their folder first, while the short-lines page is
// written among whatever is there. TextLine supplies the prose, and WritePage mixes it with
// reference lines at a fixed spacing.
const char* const kExtensions[] = {"gif", "jpg", "png", "css", "htm"};

// The number alone settles the extension, so pages and files agree on a name without a table: 7
// gives f00007.png, and multiples of 5 give .gif.
std::string FileName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "f%05d.%s", i, kExtensions[i % 5]);
  return name;
}

// Ordinary prose of about 100 bytes, with sentences (dots) but no file names.
std::string TextLine(int i) {
  static const char* const kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet.", "Proin",
                                       "nec",   "arcu",  "vel.",  "Sed", "et",    "tempor"};
  std::string line = "<p>";
  for (int w = 0; line.size() < 96; ++w) {
    // 7 and 12 share no factor, so all twelve words come up before one repeats; i only shifts the
    // start. With its closing tag a line has 100 to 106 bytes.
    line += kWords[(i + w * 7) % 12];
    line += ' ';
  }
  return line + "</p>";
}

std::string ReferenceLine(int file, int i) {
  std::string name = FileName(file);
  // Every third line number puts the name in capitals, so one file is met in both cases: in the
  // default index.htm, file 0 is F00000.GIF at i = 0 and f00000.gif at i = 40000.
  if (i % 3 == 0) {
    for (char& c : name) {
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return "<td><a href=\"" + name + "\"><img src=\"" + name + "\" alt=\"picture " +
         std::to_string(i) + "\" width=\"120\" height=\"90\"></a></td>";
}

// The k-th spelling of a file: k times ".\" in front of its name.
std::string SpelledLine(int file, int k, int i) {
  std::string name;
  for (int j = 0; j < k; ++j) {
    name += ".\\";
  }
  name += FileName(file);
  return "<td><img src=\"" + name + "\" alt=\"picture " + std::to_string(i) +
         "\" width=\"120\" height=\"90\"></td>";
}

// Lines of prose with one reference line every so often; reference(n) gives the n-th.
template <typename Reference>
void WritePage(const std::filesystem::path& page, const SiteShape& shape, int referenceLines,
               Reference reference) {
  // Must come out at 1 or more, so referenceLines has to lie between 1 and shape.lines. The
  // default shape gives 8 for index.htm and 4 for spellings.htm.
  const int every = shape.lines / referenceLines;
  std::ofstream out(page, std::ios::binary);
  out << "<html><head><meta charset=windows-1251><title>Gallery</title></head><body>\r\n";
  for (int i = 0, n = 0; i < shape.lines; ++i) {
    if (i % every == 0 && n < referenceLines) {
      out << reference(n++, i) << "\r\n";
    } else {
      out << TextLine(i) << "\r\n";
    }
  }
  out << "</body></html>\r\n";
}

std::string ManualPageName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "page%03d", i);
  return name;
}

void WriteManualPage(const std::filesystem::path& dir, int i, int pages) {
  const std::string name = ManualPageName(i);
  std::ofstream out(dir / (name + ".htm"), std::ios::binary);
  out << "<html><head><title>Manual, part " << i << "</title>\r\n"
      << "<link rel=\"stylesheet\" href=\"style.css\"></head><body>\r\n"
      << "<img src=\"logo.gif\" alt=\"logo\"> <img src=\"menu.gif\" alt=\"menu\">\r\n";
  if (i > 0) {
    out << "<a href=\"" << ManualPageName(i - 1) << ".htm\">back</a>\r\n";
  }
  if (i + 1 < pages) {
    out << "<a href=\"" << ManualPageName(i + 1) << ".htm\">next</a>\r\n";
  }
  for (int line = 0; line < 200; ++line) {
    out << TextLine(i * 200 + line) << "\r\n";
    // The suffixes 1 and 2 must match the pictures GenerateManual writes for each page.
    if (line == 60 || line == 140) {
      out << "<p><img src=\"" << name << "-" << (line == 60 ? 1 : 2) << ".jpg\"></p>\r\n";
    }
  }
  out << "</body></html>\r\n";
}

}  // namespace

std::filesystem::path GenerateShortLinesPage(const std::filesystem::path& dir, int lines) {
  const std::filesystem::path page = dir / "short.htm";
  const std::filesystem::path stamp = dir / ".short";
  std::ifstream oldStamp(stamp);
  int oldLines = 0;
  if (oldStamp >> oldLines && oldLines == lines && std::filesystem::exists(page)) {
    return page;
  }
  std::filesystem::create_directories(dir);
  std::string text;
  // A picture line takes 23 bytes instead of 2, so a thousand lines need 21 more; a fortieth gives
  // 25, and the text never has to grow.
  text.reserve(static_cast<std::size_t>(lines) * 2 + static_cast<std::size_t>(lines) / 40);
  for (int i = 0; i < lines; ++i) {
    if (i % 1000 == 0) {
      // Steps of 5 keep to the .gif names: f00000.gif, f00005.gif, up to f00045.gif, then round
      // again.
      text += "<img src=\"" + FileName((i / 1000) % 10 * 5) + "\">\n";
    } else {
      text += "x\n";
    }
  }
  std::ofstream(page, std::ios::binary) << text;
  std::ofstream(stamp) << lines << '\n';
  return page;
}

std::filesystem::path GenerateManual(const std::filesystem::path& dir, int pages) {
  const std::filesystem::path first = dir / (ManualPageName(0) + ".htm");
  const std::filesystem::path stamp = dir / ".pages";
  std::ifstream oldStamp(stamp);
  int oldPages = 0;
  if (oldStamp >> oldPages && oldPages == pages) {
    return first;
  }
  // Deletes everything in dir, the old stamp included, so a run broken off midway leaves no stamp
  // and the next one starts afresh.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const char* common : {"style.css", "logo.gif", "menu.gif"}) {
    std::ofstream(dir / common, std::ios::binary) << std::string(3000, 'c');
  }
  for (int i = 0; i < pages; ++i) {
    WriteManualPage(dir, i, pages);
    for (int k = 1; k <= 2; ++k) {
      std::ofstream(dir / (ManualPageName(i) + "-" + std::to_string(k) + ".jpg"), std::ios::binary)
          << std::string(5000, 'j');
    }
  }
  std::ofstream(stamp) << pages << '\n';
  return first;
}

std::filesystem::path GenerateSite(const std::filesystem::path& dir, const SiteShape& shape) {
  const std::filesystem::path page = dir / "index.htm";
  const std::filesystem::path stamp = dir / ".shape";
  const std::string shapeText = "2 " + std::to_string(shape.lines) + " " +
                                std::to_string(shape.references) + " " +
                                std::to_string(shape.files) + " " + std::to_string(shape.fileBytes);
  std::ifstream oldStamp(stamp);
  std::string oldShape;
  // One changed field is enough to rebuild the site, so a new field of SiteShape that affects the
  // output belongs in shapeText too.
  if (std::getline(oldStamp, oldShape) && oldShape == shapeText) {
    return page;
  }
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string contents(static_cast<std::size_t>(shape.fileBytes), 'x');
  for (int i = 0; i < shape.files; ++i) {
    std::ofstream(dir / FileName(i), std::ios::binary) << contents;
  }
  // Every reference line of index.htm names one file twice (link and picture).
  WritePage(page, shape, shape.references / 2,
            [&](int n, int i) { return ReferenceLine(n % shape.files, i); });
  // The quotient is the number of prefixes: by default references 0 to 4999 are bare names, 5000
  // to 9999 carry one ".\", and the last 5000 carry nineteen.
  WritePage(dir / "spellings.htm", shape, shape.references,
            [&](int n, int i) { return SpelledLine(n % shape.files, n / shape.files, i); });
  std::ofstream(stamp) << shapeText << '\n';
  return page;
}

}  // namespace tarvolin::bench
