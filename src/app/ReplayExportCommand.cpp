#include "app/ReplayExportCommand.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "app/ProgressLine.h"
#include "app/Session.h"
#include "content/ReplayExport.h"
#include "platform/core/QuoteText.h"

namespace ty::app {

namespace {

bool ParseInt(std::string_view s, int& v) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && p == end;
}

bool ParseSpeed(const std::string& s, double& v) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && p == end;
}

}  // namespace

bool ParseClipSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseInt(std::string_view(text).substr(0, x), w) ||
        !ParseInt(std::string_view(text).substr(x + 1), h))
        return false;
    if (w < 16 || h < 16 || w > 3840 || h > 2160 || w % 2 || h % 2) return false;
    width = w;
    height = h;
    return true;
}

int RunReplayExport(const ReplayExportArgs& args, std::ostream& err) {
    content::ReplayExportOptions o;
    o.replayPath = args.replayPath;
    o.clipPath = args.clipPath;
    if (!ParseClipSize(args.size, o.width, o.height)) {
        err << "tumbleyard: --size " << QuoteText(args.size)
            << " is not WxH with even sides from 16x16 to 3840x2160\n";
        return 1;
    }
    if (!ParseSpeed(args.speed, o.speed) || !(o.speed >= 0.05 && o.speed <= 8.0)) {
        err << "tumbleyard: --speed " << QuoteText(args.speed) << " is not from 0.05 to 8\n";
        return 1;
    }
    std::optional<replay::CameraMode> camera = replay::CameraModeFromName(args.camera);
    if (!camera || *camera == replay::CameraMode::Free) {
        err << "tumbleyard: --camera " << QuoteText(args.camera) << " is not follow or orbit\n";
        return 1;
    }
    o.camera = *camera;

    Session session(ReplaySessionOptions(args.dataDir));
    if (!session.ok()) {
        err << "tumbleyard: " << session.error() << "\n";
        return 1;
    }
    ProgressLine bar(err, "exporting", StderrIsTerminal());
    content::ReplayExportResult r;
    std::string why;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = content::ExportReplay(
        session.engine(), o, [&](int done, int total) { bar.Update(done, total); }, r, why);
    if (!ok) {
        bar.EndLine();
        err << "tumbleyard: " << why << "\n";
        return 1;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char summary[400];
    std::snprintf(summary, sizeof summary,
                  "exported %d frames (%d recorded, %.2fx, %d fps, %s %dx%d, %d of %d bodies "
                  "drawn, %d fragments at the end) to %s in %.1f s: "
                  "%.1f frames/s overall, encoding %.1f frames/s, drawing %.1f frames/s",
                  r.videoFrames, r.recordedFrames, o.speed, o.fps, r.codec.c_str(), o.width,
                  o.height, r.standInsSeen, r.standIns, r.fragmentsShown,
                  QuoteText(o.clipPath).c_str(), wall, r.videoFrames / wall,
                  r.encodeSeconds > 0 ? r.videoFrames / r.encodeSeconds : 0.0,
                  r.renderSeconds > 0 ? r.videoFrames / r.renderSeconds : 0.0);
    bar.Finish(summary);
    return 0;
}

}  // namespace ty::app
