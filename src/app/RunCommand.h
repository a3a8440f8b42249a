#pragma once
#include <optional>
#include <string>

#include "app/RunOptions.h"

namespace ty::app {

// Runs one scene; returns the process exit code (2 for bad usage or input).
int RunScene(const RunOptions& options);

// Plays in a window in real time until it is closed.
int Play(const std::string& scene, const std::optional<std::string>& dataDir);

}  // namespace ty::app
