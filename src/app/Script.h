#pragma once
// Scenario scripts: one timed action per line, "at SECONDS ACTION ARGS...",
// '#' starts a comment. Times are simulated seconds since the run began.
#include <string>
#include <vector>

namespace ty::app {

struct ScriptAction {
    double at = 0.0;
    std::string name;
    std::vector<std::string> args;
    int line = 0;
};

// Parses script text; on a bad line returns false with "LINE: why" in `error`.
bool ParseScript(const std::string& text, std::vector<ScriptAction>& out, std::string& error);

}  // namespace ty::app
