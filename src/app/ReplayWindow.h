#pragma once
#include <optional>
#include <ostream>
#include <string>

namespace ty::app {

// `tumbleyard replay FILE`: a window on the recording's map, playing it with the
// replay controls until they exit or the window closes. Exit 1 for a refused file.
int WatchReplayInWindow(const std::string& file, const std::optional<std::string>& dataDir,
                        std::ostream& err);

}  // namespace ty::app
