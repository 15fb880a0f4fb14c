// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarvolin::detail {
namespace {

// The system's description of an error code in English, whatever the locale: a translated
// message would be neither English nor Windows-1251.
const char* EnglishDescription(int systemError) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
  return ::strerrordesc_np(systemError);
#else
  return std::strerror(systemError);
#endif
}

}  // namespace

std::string SpecificReasonText(FsError error, int systemError) {
  if (error == FsError::kReadOnly && systemError == EROFS) {
    return "read-only file system";
  }
#if defined(EDQUOT)
  if (error == FsError::kNoSpace && systemError == EDQUOT) {
    return "disk quota exceeded";
  }
#endif
  if (error == FsError::kNoSpace && systemError == EFBIG) {
    return "file size limit exceeded";
  }
  return {};
}

std::string SystemErrorText(int systemError) {
  const char* description = EnglishDescription(systemError);
  std::string text = description != nullptr ? description : "";
  const bool ascii = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
  });
  if (!ascii) {
    return "error " + std::to_string(systemError);
  }
  if (text[0] >= 'A' && text[0] <= 'Z') {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

}  // namespace tarvolin::detail
