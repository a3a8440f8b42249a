#include "app/ReplayOptions.h"

#include "platform/core/QuoteText.h"

namespace ty::app {

const char* ReplayUsage() {
    return "  tumbleyard replay FILE --headless [--report FILE|-] [--data-dir DIR]\n"
           "                                  play a recorded run in its map, no window\n";
}

bool ParseReplayOptions(const std::vector<std::string>& args, ReplayOptions& o,
                        std::string& error) {
    bool headless = false;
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
            headless = true;
        } else if (a == "--report") {
            if (!value(o.reportPath)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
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
    if (!headless) {
        error = "only --headless playback exists so far";
        return false;
    }
    return true;
}

}  // namespace ty::app
