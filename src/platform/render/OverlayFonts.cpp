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
    regularFile_ = files::ReadBytes(kFontRegular).value_or(std::vector<uint8_t>{});
    boldFile_ = files::ReadBytes(kFontBold).value_or(std::vector<uint8_t>{});
    if (regularFile_.empty()) Log::Warning(std::string("renderer: font missing: ") + kFontRegular);
    for (int i = 0; i < kSizes; ++i) {
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        cfg.SizePixels = kFontSizes[i];
        cfg.FontDataOwnedByAtlas = false;
        auto load = [&](std::vector<uint8_t>& file) -> ImFont* {
            if (file.empty()) return atlas.AddFontDefault(&cfg);
            return atlas.AddFontFromMemoryTTF(file.data(), static_cast<int>(file.size()),
                                              kFontSizes[i], &cfg);
        };
        regular_[i] = load(regularFile_);
        bold_[i] = load(boldFile_);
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
