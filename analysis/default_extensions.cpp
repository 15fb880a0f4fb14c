// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/default_extensions.h"

#include <unordered_set>

#include "util/text.h"

namespace tarvolin {

// Holds two fixed extension lists and extends a user's list with the second. Each list is built on
// the first call and shared by reference afterwards. Their entries are upper case and dotless, and
// the comparison in AddMissingWebExtensions relies on that form.
const std::vector<std::string>& DefaultExtensions() {
  static const std::vector<std::string> extensions = {
      "AIF",  "AIN", "ANI", "ARC", "ARJ",  "AVI", "AU",  "BAT", "BMP", "CAM",  "CGI",
      "CLP",  "COM", "CSS", "CUR", "DIB",  "DOC", "EMF", "EPS", "EXE", "GIF",  "HTM",
      "HTML", "ICO", "IFF", "JPG", "JPEG", "LBM", "LWF", "MID", "MP3", "MPEG", "MPG",
      "MOV",  "PBM", "PCD", "PCX", "PGM",  "PIF", "PNG", "PPM", "PSD", "RAR",  "RAS",
      "RLE",  "RMI", "SCM", "TGA", "TIF",  "TXT", "WAV", "WMF", "ZIP"};
  return extensions;
}

const std::vector<std::string>& WebExtensions() {
  static const std::vector<std::string> extensions = {
      "JS",  "MJS", "SVG", "WEBP", "AVIF", "WOFF", "WOFF2", "TTF",
      "OTF", "EOT", "MP4", "WEBM", "OGG",  "PDF",  "JSON",  "XML"};
  return extensions;
}

std::size_t AddMissingWebExtensions(TextLines& extensions) {
  std::unordered_set<std::string> present;
  for (const std::string_view line : extensions) {
    // The key is brought to the form of WebExtensions(): " .js" becomes ".JS", then "JS", so JS is
    // not added again. Only one leading dot is dropped, and a blank line leaves an empty key that
    // matches nothing.
    std::string key = ComparisonKey(line);
    if (!key.empty() && key.front() == '.') {
      key.erase(0, 1);
    }
    present.insert(std::move(key));
  }
  std::size_t added = 0;
  for (const auto& extension : WebExtensions()) {
    if (present.count(extension) == 0) {
      extensions.Add(extension);
      ++added;
    }
  }
  return added;
}

}  // namespace tarvolin
