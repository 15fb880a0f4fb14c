// The line the status bar shows after a page load.
#pragma once

#include <string>

#include "analysis/window_state.h"

namespace tarvolin {

// What the notes of a load tell the user, in one line of Windows-1251 text; empty when there is
// nothing to tell. With web paths off: that the page is UTF-8 or that web paths would list more
// files, and where the switch is. With web paths on: that the page was read as UTF-8 and how many
// names held characters that Windows-1251 lacks.
std::string StatusHint(const PageNotes& notes);

}  // namespace tarvolin
