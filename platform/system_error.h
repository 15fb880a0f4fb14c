// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The host's words for the system error codes that an FsStatus carries: errno values on POSIX,
// GetLastError() codes on Windows.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace tarvolin::detail {

// The text of a reason when the system's code tells more than the reason does ("read-only file
// system", "disk quota exceeded"); empty when it does not.
std::string SpecificReasonText(FsError error, int systemError);

// The system's own words for a code in English, first letter in lower case; "error N" when the
// system has none in plain ASCII.
std::string SystemErrorText(int systemError);

}  // namespace tarvolin::detail
