// Text at the Win32 calls: program strings (Windows-1251) and UTF-8 as UTF-16, and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvolin::win {

// UTF-16 of Windows-1251 bytes; every byte has its character.
std::wstring WideFromProgram(std::string_view programText);

// Windows-1251 bytes of UTF-16 text; nothing when a character is outside the code page or the
// text holds an unpaired surrogate.
std::optional<std::string> ProgramFromWide(std::wstring_view wide);

// UTF-16 of UTF-8 text; nothing when the text is not valid UTF-8.
std::optional<std::wstring> WideFromUtf8(std::string_view utf8);

// UTF-8 of UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace tarvolin::win
