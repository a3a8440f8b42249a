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
    // No window: play it through and report.
    bool headless = false;
    // --export CLIP and the clip's options, kept as given (the export checks them).
    std::optional<std::string> clip, camera, speed, size;
};

// The usage lines of `tumbleyard replay`.
const char* ReplayUsage();

// Parses the words after "replay"; false with a one-line message for bad usage.
bool ParseReplayOptions(const std::vector<std::string>& args, ReplayOptions& out,
                        std::string& error);

}  // namespace ty::app
