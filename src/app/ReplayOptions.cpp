#include "app/ReplayOptions.h"

#include "platform/core/QuoteText.h"

namespace ty::app {

const char* ReplayUsage() {
    return "  tumbleyard replay FILE [--data-dir DIR]\n"
           "                                  watch a recorded run in its map (replay controls)\n"
           "  tumbleyard replay FILE --headless [--report FILE|-] [--data-dir DIR]\n"
           "                                  play a recorded run in its map, no window\n"
           "  tumbleyard replay FILE --export CLIP.mp4|CLIP.webp [--camera follow|orbit]\n"
           "                         [--speed 0.5] [--size 1280x720]\n"
           "                                  render it off-screen into a 30 fps clip\n";
}

bool ParseReplayOptions(const std::vector<std::string>& args, ReplayOptions& o,
                        std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::optional<std::string>& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
            return true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--report") {
            if (!value(o.reportPath)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--export" || a == "--camera" || a == "--speed" || a == "--size") {
            std::optional<std::string>& v = a == "--export"   ? o.clip
                                            : a == "--camera" ? o.camera
                                            : a == "--speed"  ? o.speed
                                                              : o.size;
            if (!value(v)) return false;
        } else if (o.file.empty() && !a.starts_with("--")) {
            o.file = a;
        } else {
            error = "unknown option " + QuoteText(a);
            return false;
        }
    }
    if (o.file.empty()) {
        error = "give the replay FILE";
        return false;
    }
    if (!o.clip && (o.camera || o.speed || o.size)) {
        error = "--camera, --speed and --size go with --export";
        return false;
    }
    return true;
}

}  // namespace ty::app
