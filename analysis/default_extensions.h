// The extension list a first start begins with.
#pragma once

#include <string>
#include <vector>

namespace tarvolin {

// The 53 extensions, in the order the list shows them.
const std::vector<std::string>& DefaultExtensions();

}  // namespace tarvolin
