#include "platform/render/OverlayFonts.h"

#include <imgui.h>

#include <cfloat>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace ty::render_detail {

namespace {
constexpr float kFontSizes[] = {14, 18, 24, 32, 44, 60, 84};
constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

void OverlayFonts::Build(ImFontAtlas& atlas) {
    static_assert(std::size(kFontSizes) == kSizes);
    bool haveRegular = files::Exists(kFontRegular);
    bool haveBold = files::Exists(kFontBold);
    if (!haveRegular) Log::Warning(std::string("renderer: font missing: ") + kFontRegular);
    for (int i = 0; i < kSizes; ++i) {
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        cfg.SizePixels = kFontSizes[i];
        auto load = [&](bool available, const char* path) -> ImFont* {
            if (available) return atlas.AddFontFromFileTTF(path, kFontSizes[i], &cfg);
            return atlas.AddFontDefault(&cfg);
        };
        regular_[i] = load(haveRegular, kFontRegular);
        bold_[i] = load(haveBold, kFontBold);
    }
    atlas.Build();
}

ImFont* OverlayFonts::Pick(float sizePixels, bool bold) const {
    int pick = kSizes - 1;
    for (int i = 0; i < kSizes; ++i)
        if (kFontSizes[i] >= sizePixels) {
            pick = i;
            break;
        }
    return bold ? bold_[pick] : regular_[pick];
}

Vector2 OverlayFonts::Measure(std::string_view text, float sizePixels, bool bold) {
    // Built once and never changed afterwards, so sharing it keeps no state between engines.
    static const OverlayFonts* fonts = [] {
        auto* atlas = new ImFontAtlas();
        auto* f = new OverlayFonts();
        f->Build(*atlas);
        return f;
    }();
    ImVec2 s = fonts->Pick(sizePixels, bold)
                   ->CalcTextSizeA(sizePixels, FLT_MAX, 0, text.data(), text.data() + text.size());
    return {s.x, s.y};
}

}  // namespace ty::render_detail
