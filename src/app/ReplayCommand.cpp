#include "app/ReplayCommand.h"

#include <nlohmann/json.hpp>

#include "app/ReplayExportCommand.h"
#include "app/ReplayWindow.h"
#include "app/Session.h"
#include "content/Replays.h"
#include "platform/core/QuoteText.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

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

int RunReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string file;
    std::optional<std::string> reportPath;
    std::optional<std::string> dataDir;
    bool headless = false;
    std::optional<std::string> clip, camera, speed, size;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::optional<std::string>& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            out << "usage:\n" << ReplayUsage();
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--report") {
            if (!value(reportPath)) {
                err << "tumbleyard replay: --report needs a value\n";
                return 2;
            }
        } else if (a == "--data-dir") {
            if (!value(dataDir)) {
                err << "tumbleyard replay: --data-dir needs a value\n";
                return 2;
            }
        } else if (a == "--export" || a == "--camera" || a == "--speed" || a == "--size") {
            std::optional<std::string>& v = a == "--export"   ? clip
                                            : a == "--camera" ? camera
                                            : a == "--speed"  ? speed
                                                              : size;
            if (!value(v)) {
                err << "tumbleyard replay: " << a << " needs a value\n";
                return 2;
            }
        } else if (file.empty() && !a.starts_with("--")) {
            file = a;
        } else {
            err << "tumbleyard replay: unknown option " << QuoteText(a) << "\n";
            return 2;
        }
    }
    if (file.empty()) {
        err << "tumbleyard replay: give the replay FILE\n";
        return 2;
    }
    if (clip) {
        ReplayExportArgs ea{file,
                            *clip,
                            camera.value_or("follow"),
                            speed.value_or("1"),
                            size.value_or("1280x720"),
                            dataDir};
        return RunReplayExport(ea, err);
    }
    if (camera || speed || size) {
        err << "tumbleyard replay: --camera, --speed and --size go with --export\n";
        return 2;
    }
    if (!headless) return WatchReplayInWindow(file, dataDir, err);
    SessionOptions so;
    so.dataDir = dataDir;
    so.headless = true;
    so.jobs.runInline = true;
    so.jobs.workerCount = 0;
    Session session(so);
    if (!session.ok()) {
        err << "tumbleyard: " << session.error() << "\n";
        return 1;
    }
    nlohmann::ordered_json r;
    std::string why;
    if (!content::PlayReplayHeadless(session.engine(), file, r, why)) {
        err << "tumbleyard: " << why << "\n";
        return 1;
    }
    if (!reportPath) return 0;
    const std::string text = DumpJson(r, 2) + "\n";
    if (*reportPath == "-") {
        out << text;
    } else if (!files::WriteText(*reportPath, text)) {
        err << "tumbleyard: cannot write the report to " << QuoteText(*reportPath) << "\n";
        return 1;
    }
    return 0;
}

}  // namespace ty::app
