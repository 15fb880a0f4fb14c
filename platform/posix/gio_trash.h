// The desktop's trash, reached through GIO: the freedesktop.org trash of a file's own file system,
// with the record of where the file came from, as the file managers keep it.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace tarvolin::posix {

// Moves the file at the host path into the trash. kNoTrash when no trash can take it (a file
// system without one that GIO may create, or no GIO on the system); the file then stays where it
// is.
FsStatus MoveToTrash(const std::string& host);

}  // namespace tarvolin::posix
