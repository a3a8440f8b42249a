#pragma once
// The flags of `tumbleyard run`, parsed without running anything.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/SdkServices.h"

namespace ty::app {

// Limits of one run: a day of simulated time, ten million frames, frames of
// at least 0.1 ms.
inline constexpr double kMaxRunSeconds = 86400;
inline constexpr int kMaxRunFrames = 10'000'000;
inline constexpr double kMinFrameDt = 0.0001;
inline constexpr int kMaxRunThreads = 64;

struct RunOptions {
    // --help was given: print RunUsage() and do nothing else.
    bool help = false;
    std::string scene;
    bool headless = false;
    std::optional<double> seconds;
    std::optional<int> frames;
    std::optional<std::string> scriptPath;
    uint32_t seed = 1;
    std::optional<std::string> dataDir;
    std::optional<std::string> reportPath;  // "-" = stdout
    double frameDt = 1.0 / 60.0;
    std::optional<std::string> screenshotPath;
    double screenshotAt = 0.0;
    AdsMode ads = AdsMode::Local;
    // Worker threads for jobs; 0 runs them inline, where they are scheduled. Unset:
    // 0 when headless (exactly repeatable), the default pool with a window.
    std::optional<int> threads;
    // The map the scene opens (as the level panel chooses it), without extension.
    std::optional<std::string> mapName;
    // A shared .level file: checked, copied into its scene's folder, then opened
    // in its scene (which --scene may then leave out).
    std::optional<std::string> openPath;
    // The wall clock of timed rewards starts here (local time) instead of the device's.
    std::optional<int64_t> clock;
    // Where the run's last ragdoll run is written as a replay.
    std::optional<std::string> recordPath;
    // Where a windowed run writes each 10 s window of its figures as a JSON line.
    std::optional<std::string> meterPath;
};

// The flags of `tumbleyard run`, several lines.
const char* RunUsage();

// Parses the words after "run"; false with a message for bad usage.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& out, std::string& error);

// How many frames the run lasts.
int RunFrameCount(const RunOptions& options);

}  // namespace ty::app
