// The file system of the host the program runs on, chosen when the program is built.
#pragma once

#include <memory>

#include "platform/file_system.h"

namespace tarvolin {

std::unique_ptr<FileSystem> MakeHostFileSystem();

}  // namespace tarvolin
