#include "analysis/default_extensions.h"

namespace tarvolin {

const std::vector<std::string>& DefaultExtensions() {
  static const std::vector<std::string> extensions = {
      "AIF",  "AIN", "ANI", "ARC", "ARJ",  "AVI", "AU",  "BAT", "BMP", "CAM",  "CGI",
      "CLP",  "COM", "CSS", "CUR", "DIB",  "DOC", "EMF", "EPS", "EXE", "GIF",  "HTM",
      "HTML", "ICO", "IFF", "JPG", "JPEG", "LBM", "LWF", "MID", "MP3", "MPEG", "MPG",
      "MOV",  "PBM", "PCD", "PCX", "PGM",  "PIF", "PNG", "PPM", "PSD", "RAR",  "RAS",
      "RLE",  "RMI", "SCM", "TGA", "TIF",  "TXT", "WAV", "WMF", "ZIP"};
  return extensions;
}

}  // namespace tarvolin
