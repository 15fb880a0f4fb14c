// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/start_file.h"

namespace tarvolin {

// A console has no association of programs with files on a POSIX host; the window's desktop
// has its own opener.
int StartFile(const std::string& /*path*/) {
  return kStartNoAssociation;
}

}  // namespace tarvolin
