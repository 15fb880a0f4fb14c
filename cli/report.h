// What tarvolin-cli prints of the window state, as plain text or as one JSON object.
#pragma once

#include <ostream>

#include "analysis/window_state.h"

namespace tarvolin::cli {

void PrintText(std::ostream& out, const WindowState& state, bool withText);
void PrintJson(std::ostream& out, const WindowState& state, bool withText);

}  // namespace tarvolin::cli
