// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_error.h"

#include <algorithm>

#include "platform/windows/support.h"

namespace tarvolin::detail {

// Puts a failed system call into words: a fixed phrase where the code says more than the broad
// reason, or the system's own message trimmed to a fragment. An empty phrase means there is
// nothing narrower to say.
std::string SpecificReasonText(FsError error, int systemError) {
  const auto code = static_cast<DWORD>(systemError);
  if (error == FsError::kReadOnly && code == ERROR_WRITE_PROTECT) {
    return "write-protected medium";
  }
  // Quota and file size failures share kNoSpace, so only the code tells them apart.
  if (error == FsError::kNoSpace && code == win::kErrorDiskQuotaExceeded) {
    return "disk quota exceeded";
  }
  if (error == FsError::kNoSpace && code == ERROR_FILE_TOO_LARGE) {
    return "file size limit exceeded";
  }
  return {};
}

// The message in US English whatever the user's language: a translated one would be neither
// English nor Windows-1251.
std::string SystemErrorText(int systemError) {
  wchar_t* buffer = nullptr;
  // The system allocates the text and stores its address in buffer, hence the cast and the
  // LocalFree. Inserts such as %1 stay as they are, since no arguments are passed.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(systemError), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring wide = length != 0 && buffer != nullptr ? std::wstring(buffer, length) : L"";
  if (buffer != nullptr) {
    ::LocalFree(buffer);
  }
  // "Access is denied.\r\n" ends up as "access is denied".
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ' ||
                           wide.back() == L'.')) {
    wide.pop_back();
  }
  // Plain ASCII makes the narrowing below lossless; an empty or other text gives "error 5" for
  // code 5.
  const bool ascii = !wide.empty() && std::all_of(wide.begin(), wide.end(),
                                                  [](wchar_t c) { return c >= 0x20 && c < 0x7F; });
  if (!ascii) {
    return "error " + std::to_string(systemError);
  }
  std::string text(wide.begin(), wide.end());
  if (text[0] >= 'A' && text[0] <= 'Z') {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

}  // namespace tarvolin::detail
