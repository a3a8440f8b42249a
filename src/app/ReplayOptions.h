#pragma once
// The words of `tumbleyard replay`, parsed without playing anything.
#include <optional>
#include <string>
#include <vector>

namespace ty::app {

struct ReplayOptions {
    // --help was given: print ReplayUsage() and do nothing else.
    bool help = false;
    std::string file;
    std::optional<std::string> reportPath;  // "-" = stdout
    std::optional<std::string> dataDir;
};

// The usage lines of `tumbleyard replay`.
const char* ReplayUsage();

// Parses the words after "replay"; false with a one-line message for bad usage.
bool ParseReplayOptions(const std::vector<std::string>& args, ReplayOptions& out,
                        std::string& error);

}  // namespace ty::app
