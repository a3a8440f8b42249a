#include "app/RunOptions.h"

#include <cmath>

#include "platform/core/NumberArgument.h"
#include "platform/core/QuoteText.h"
#include "platform/core/WallClock.h"

namespace ty::app {

const char* RunUsage() {
    return "  tumbleyard run --scene NAME [options]\n"
           "      --headless                  no window, no sound (repeatable runs)\n"
           "      --seconds S | --frames N    how long to run (default 10 s; at most 86400 s,\n"
           "                                  10000000 frames)\n"
           "      --script FILE               timed actions, lines of: at SECONDS ACTION ARGS...\n"
           "      --seed N                    seed for every random source (default 1)\n"
           "      --data-dir DIR              keep maps and settings under DIR (also "
           "TUMBLEYARD_DATA_DIR)\n"
           "      --report FILE|-             write a JSON report of the run\n"
           "      --record FILE               write the last ragdoll run as a replay (exit 1\n"
           "                                  when there was none)\n"
           "      --frame-dt SECONDS          fixed frame step (default 1/60, 0.0001 to 1)\n"
           "      --screenshot FILE --at S    save a PNG of the screen at S seconds\n"
           "      --ads off|local|fail-load|fail-display\n"
           "                                  advertising: none, the game's own (default), every\n"
           "                                  load failing, or every display failing\n"
           "      --threads N                 N job workers, 0 to 64 (default 0 = inline when\n"
           "                                  headless, so a seed repeats the run exactly)\n"
           "      --map NAME                  open the scene's map NAME (a file of its folder)\n"
           "      --open FILE                 import a shared .level file into its scene's folder\n"
           "                                  and open it there (--scene may be left out); a file\n"
           "                                  that fails the check is refused: exit 1 headless,\n"
           "                                  a notice in a window, where the game goes on\n"
           "      --clock YYYY-MM-DDTHH:MM:SS  the rewards' wall clock (local time) starts here\n"
           "                                  and runs with the run's own time\n"
           "      --meter FILE                with a window: write the frame rate and memory of\n"
           "                                  each 10 s of wall time to FILE as a JSON line\n"
           "      --help                      this text\n";
}

bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            o.help = true;
            return true;
        }
    }
    const NumberRange seconds{0, kMaxRunSeconds};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        // The value of flag `a` as a number in `range`.
        auto number = [&](const NumberRange& range) -> std::optional<double> {
            std::string v;
            if (!value(v)) return std::nullopt;
            auto n = ParseNumber(v, range, error);
            if (!n) error = a + " " + error;
            return n;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
        } else if (a == "--seconds") {
            auto s = number(seconds);
            if (!s) return false;
            o.seconds = *s;
        } else if (a == "--frames") {
            auto n = number({0, kMaxRunFrames, true});
            if (!n) return false;
            o.frames = static_cast<int>(*n);
        } else if (a == "--script") {
            if (!value(v)) return false;
            o.scriptPath = v;
        } else if (a == "--seed") {
            auto n = number({0, 4294967295.0, true});
            if (!n) return false;
            o.seed = static_cast<uint32_t>(*n);
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            o.dataDir = v;
        } else if (a == "--report") {
            if (!value(v)) return false;
            o.reportPath = v;
        } else if (a == "--record") {
            if (!value(v)) return false;
            o.recordPath = v;
        } else if (a == "--meter") {
            if (!value(v)) return false;
            o.meterPath = v;
        } else if (a == "--frame-dt") {
            auto dt = number({kMinFrameDt, 1});
            if (!dt) return false;
            o.frameDt = *dt;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            o.screenshotPath = v;
        } else if (a == "--threads") {
            auto n = number({0, kMaxRunThreads, true});
            if (!n) return false;
            o.threads = static_cast<int>(*n);
        } else if (a == "--at") {
            auto s = number(seconds);
            if (!s) return false;
            o.screenshotAt = *s;
        } else if (a == "--map") {
            if (!value(v)) return false;
            o.mapName = v;
        } else if (a == "--open") {
            if (!value(v)) return false;
            o.openPath = v;
        } else if (a == "--clock") {
            if (!value(v)) return false;
            auto t = ParseLocalTime(v);
            if (!t) {
                error =
                    "--clock needs a local date-time like 2026-01-31T18:30:00, got " + QuoteText(v);
                return false;
            }
            o.clock = *t;
        } else if (a == "--ads") {
            if (!value(v)) return false;
            auto mode = ParseAdsMode(v);
            if (!mode) {
                error = "--ads needs off, local, fail-load or fail-display, got " + QuoteText(v);
                return false;
            }
            o.ads = *mode;
        } else {
            error = "unknown option " + QuoteText(a) + " (see tumbleyard run --help)";
            return false;
        }
    }
    if (o.meterPath && o.headless) {
        error = "--meter needs a window; drop --headless";
        return false;
    }
    if (o.mapName && o.openPath) {
        error = "give --map or --open, not both";
        return false;
    }
    if (o.scene.empty() && !o.openPath) {
        error = "run needs --scene NAME";
        return false;
    }
    if (o.seconds && o.frames) {
        error = "give --seconds or --frames, not both";
        return false;
    }
    if (o.seconds && std::llround(*o.seconds / o.frameDt) > kMaxRunFrames) {
        error = "--seconds at this --frame-dt makes " +
                std::to_string(std::llround(*o.seconds / o.frameDt)) +
                " frames, more than the limit of " + std::to_string(kMaxRunFrames);
        return false;
    }
    return true;
}

int RunFrameCount(const RunOptions& o) {
    if (o.frames) return *o.frames;
    return static_cast<int>(std::llround((o.seconds ? *o.seconds : 10.0) / o.frameDt));
}

}  // namespace ty::app
