#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "app/ReplayOptions.h"

namespace ty::app {

// `tumbleyard replay FILE --headless [--report OUT|-] [--data-dir DIR]`: plays the
// recording in its map scene without a window and reports its figures. Exit 1 for a
// file that is refused, 2 for bad usage.
int RunReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ty::app
