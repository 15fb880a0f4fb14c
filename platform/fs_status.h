// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons of file-system results, for people and for machine-read output.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tarvolin {

// A stable word naming the kind of a status, for machine-read output: "ok", "missing",
// "not-a-file", "read-only", "no-permission", "no-space", "same-file", "exists", "too-large",
// "no-trash", "failed".
std::string_view FsStatusWord(const FsStatus& status);

// A short English reason, in lower case: "no space left on device", "permission denied",
// "read-only file", "the same file", ...; for another system error the system's own words.
// Plain ASCII, so it is a valid Windows-1251 string as well.
std::string FsStatusText(const FsStatus& status);

// A message of the window followed by the status's reason on a second line, "Reason: ...";
// the message alone when the status carries no reason.
std::string WithReason(std::string message, const FsStatus& status);

}  // namespace tarvolin
