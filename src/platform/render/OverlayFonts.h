#pragma once
// The interface's faces: DejaVu Sans regular and bold, baked at a ladder of pixel
// sizes into one ImGui font atlas (the atlas of one overlay's ImGui context).
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math/Vector.h"

struct ImFont;
struct ImFontAtlas;

namespace ty::render_detail {

class OverlayFonts {
public:
    // Adds every face to `atlas` and builds it. A missing font file is warned about and
    // replaced by ImGui's own face. The atlas must outlive the picks.
    void Build(ImFontAtlas& atlas);
    // The face baked at the smallest size that is at least `sizePixels` (the largest past
    // the top); null before Build.
    ImFont* Pick(float sizePixels, bool bold) const;
    // Size in pixels of one line of `text` at `sizePixels`, as an overlay draws it, from
    // a private atlas built on first use: needs no window or ImGui context.
    static Vector2 Measure(std::string_view text, float sizePixels, bool bold);
    // The regular face at 18 px.
    ImFont* standard() const { return regular_[1]; }

private:
    static constexpr int kSizes = 7;
    // Each face's file, read once for every size; the atlas only borrows it.
    std::vector<uint8_t> regularFile_, boldFile_;
    ImFont* regular_[kSizes] = {};
    ImFont* bold_[kSizes] = {};
};

}  // namespace ty::render_detail
