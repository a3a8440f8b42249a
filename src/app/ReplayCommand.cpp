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

int RunReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ReplayOptions o;
    std::string error;
    if (!ParseReplayOptions(args, o, error)) {
        err << "tumbleyard replay: " << error << "\n";
        return 2;
    }
    if (o.help) {
        out << "usage:\n" << ReplayUsage();
        return 0;
    }
    const std::string& file = o.file;
    const std::optional<std::string>& reportPath = o.reportPath;
    const std::optional<std::string>& dataDir = o.dataDir;
    if (o.clip) {
        ReplayExportArgs ea{file,
                            *o.clip,
                            o.camera.value_or("follow"),
                            o.speed.value_or("1"),
                            o.size.value_or("1280x720"),
                            dataDir};
        return RunReplayExport(ea, err);
    }
    if (!o.headless) return WatchReplayInWindow(file, dataDir, err);
    Session session(ReplaySessionOptions(dataDir));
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
