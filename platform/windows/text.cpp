// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/text.h"

#include "platform/code_page.h"
#include "platform/windows/api.h"

namespace tarvolin::win {

// Converts between the UTF-16 of the Win32 calls and program text or UTF-8. The program text pair
// leaves the work to code_page.h and copies unit by unit, as wchar_t has 16 bits on Windows. The
// UTF-8 pair calls Windows twice, first for the length and then for the text.
std::wstring WideFromProgram(std::string_view programText) {
  const std::u16string utf16 = Utf16FromProgramText(programText);
  return std::wstring(utf16.begin(), utf16.end());
}

std::optional<std::string> ProgramFromWide(std::wstring_view wide) {
  const std::u16string utf16(wide.begin(), wide.end());
  return ProgramTextFromUtf16(utf16);
}

std::optional<std::wstring> WideFromUtf8(std::string_view utf8) {
  // Windows fails on a length of zero, which would look like invalid UTF-8 below.
  if (utf8.empty()) {
    return std::wstring();
  }
  const int size = static_cast<int>(utf8.size());
  const int length =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) {
    return std::nullopt;
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) {
    return {};
  }
  const int size = static_cast<int>(wide.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) {
    return {};
  }
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

}  // namespace tarvolin::win
