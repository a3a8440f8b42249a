#pragma once
// `tumbleyard replay FILE --export CLIP [--camera follow|orbit] [--speed S] [--size WxH]`.
#include <optional>
#include <ostream>
#include <string>

namespace ty::app {

struct ReplayExportArgs {
    std::string replayPath;
    std::string clipPath;
    std::string camera = "follow";
    std::string speed = "1";
    std::string size = "1280x720";
    std::optional<std::string> dataDir;
};

// "WxH" with both sides even and 16 to 3840 by 16 to 2160; false otherwise.
bool ParseClipSize(const std::string& text, int& width, int& height);

// 0 when the clip was written; 1 with one line on `err` when anything was refused.
int RunReplayExport(const ReplayExportArgs& args, std::ostream& err);

}  // namespace ty::app
