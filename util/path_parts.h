// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a program path: the directory part runs up to and including the last backslash
// or colon, the file-name part is what follows, and the extension starts at the last dot of the
// file-name part.
#pragma once

#include <string>
#include <string_view>

namespace tarvolin {

std::string_view DirectoryPart(std::string_view path);
std::string_view FileNamePart(std::string_view path);
std::string_view ExtensionPart(std::string_view path);

// The directory part with a backslash appended when it is not empty and lacks one.
std::string DirectoryWithBackslash(std::string_view path);

}  // namespace tarvolin
