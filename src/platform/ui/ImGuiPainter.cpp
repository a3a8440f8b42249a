// The interface painter over Dear ImGui draw lists. Our screen space has its
// origin at the bottom-left in pixels; ImGui's at the top-left in display
// units, so every point is flipped and scaled here and nowhere else.
#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "platform/ui/UiPainter.h"

namespace ty {

namespace {

class ImGuiPainter : public UiPainter {
public:
    explicit ImGuiPainter(ImGuiPainterOptions options) : options_(std::move(options)) {}

    void Begin(Vector2 screen) override {
        screen_ = screen;
        ImGuiIO& io = ImGui::GetIO();
        // Display units per screen pixel: a display 1440 wide over a 2880 pixel screen gives 0.5.
        // An empty screen falls back to 1 instead of dividing by zero.
        sx_ = screen.x > 0 ? io.DisplaySize.x / screen.x : 1.0f;
        sy_ = screen.y > 0 ? io.DisplaySize.y / screen.y : 1.0f;
        list_ =
            options_.foreground ? ImGui::GetForegroundDrawList() : ImGui::GetBackgroundDrawList();
        clipDepth_ = 0;
    }

    // Pops whatever clips are still pushed, since the draw list belongs to ImGui and its clip
    // stack must be left balanced.
    void End() override {
        while (clipDepth_ > 0) PopClip();
        list_ = nullptr;
    }

    void FillRect(const UiRect& r, Color c, float rounding) override {
        if (!list_) return;
        list_->AddRectFilled(Min(r), Max(r), Col(c), Round(r, rounding));
    }

    void Border(const UiRect& r, Color c, float rounding, float thickness) override {
        if (!list_) return;
        // Thickness never falls below one display unit, so thin borders do not fade away at small
        // scales.
        list_->AddRect(Min(r), Max(r), Col(c), Round(r, rounding), 0,
                       std::max(1.0f, thickness * sy_));
    }

    void FillCircle(Vector2 center, float radius, Color c) override {
        if (!list_) return;
        // A segment count of 0 lets ImGui choose one from the radius.
        list_->AddCircleFilled(Pt(center), radius * sy_, Col(c), 0);
    }

    void Line(Vector2 a, Vector2 b, Color c, float thickness) override {
        if (!list_) return;
        list_->AddLine(Pt(a), Pt(b), Col(c), std::max(1.0f, thickness * sy_));
    }

    void FillConvex(const Vector2* points, int count, Color c) override {
        if (!list_ || count < 3) return;
        ImVector<ImVec2> pts;
        pts.resize(count);
        for (int i = 0; i < count; ++i) pts[i] = Pt(points[i]);
        list_->AddConvexPolyFilled(pts.Data, count, Col(c));
    }

    void Sprite(const UiRect& r, std::string_view sprite, Color c, float rounding) override {
        void* tex = options_.sprite ? options_.sprite(sprite) : nullptr;
        if (!list_) return;
        if (!tex) return FillRect(r, c, rounding);
        // The corners (0, 0) and (1, 1) map the whole texture onto the rect, with its first row at
        // the top.
        list_->AddImageRounded(static_cast<ImTextureID>(tex), Min(r), Max(r), ImVec2(0, 0),
                               ImVec2(1, 1), Col(c), Round(r, rounding));
    }

    void PushClip(const UiRect& r) override {
        if (!list_) return;
        // The last argument intersects the new rect with the current clip, which is what makes
        // nested clips shrink.
        list_->PushClipRect(Min(r), Max(r), true);
        ++clipDepth_;
    }

    void PopClip() override {
        // The depth check ignores surplus pops, so clips that this painter did not push stay in
        // place.
        if (!list_ || clipDepth_ == 0) return;
        list_->PopClipRect();
        --clipDepth_;
    }

    Vector2 MeasureText(std::string_view text, float size, bool bold) override {
        ImFont* font = FontFor(size, bold);
        if (!font) return UiPainter::MeasureText(text, size, bold);
        // Measured at the display size that Text draws with, then divided back into screen pixels.
        // FLT_MAX and 0 mean no width limit and no wrapping, so only line breaks in the text add
        // height.
        ImVec2 s =
            font->CalcTextSizeA(size * sy_, FLT_MAX, 0, text.data(), text.data() + text.size());
        return {s.x / sx_, s.y / sy_};
    }

    void Text(const UiRect& r, std::string_view text, const UiTextStyle& style) override {
        if (!list_ || text.empty()) return;
        ImFont* font = FontFor(style.size, style.bold);
        if (!font) return;
        float size = style.size * sy_;
        ImVec2 mn = Min(r), mx = Max(r);
        // ImGui reads a wrap width of 0 as no wrapping, so the floor of 1 keeps wrapping on in a
        // rect without width.
        float wrap = style.wrap ? std::max(1.0f, mx.x - mn.x) : 0.0f;
        const char* b = text.data();
        const char* e = b + text.size();
        ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, wrap, b, e);
        int a = static_cast<int>(style.alignment);
        // Relies on TextAnchor running left, centre, right within the upper, then middle, then
        // lower row: a value of 5 gives column 2, row 1, which is right-aligned at middle height.
        int col = a % 3, row = a / 3;  // 0 = left/upper
        float x = col == 0 ? mn.x : col == 1 ? (mn.x + mx.x - ts.x) * 0.5f : mx.x - ts.x;
        float y = row == 0 ? mn.y : row == 1 ? (mn.y + mx.y - ts.y) * 0.5f : mx.y - ts.y;
        // Snaps the origin to whole display units so the glyphs stay sharp: 10.6 becomes 11. Text
        // larger than its rect is not clipped here; centred text spills over both sides.
        x = static_cast<float>(static_cast<int>(x + 0.5f));
        y = static_cast<float>(static_cast<int>(y + 0.5f));
        if (style.outline.a > 0) {
            // The outline is eight copies of the text, shifted by a sixteenth of its size but at
            // least one unit: size 32 shifts by 2. They go first so that the glyphs cover their
            // middle.
            float o = std::max(1.0f, size / 16.0f);
            ImU32 oc = Col(style.outline);
            const ImVec2 offsets[] = {{-o, 0},  {o, 0}, {0, -o}, {0, o},
                                      {-o, -o}, {o, o}, {-o, o}, {o, -o}};
            for (ImVec2 d : offsets)
                list_->AddText(font, size, ImVec2(x + d.x, y + d.y), oc, b, e, wrap);
        }
        ImU32 c = Col(style.color);
        list_->AddText(font, size, ImVec2(x, y), c, b, e, wrap);
        // Without a font callback the weight has no effect on the font, so bold is imitated by a
        // second copy one unit to the right. MeasureText does not count that extra unit.
        if (style.bold && !options_.font)
            list_->AddText(font, size, ImVec2(x + 1, y), c, b, e, wrap);
    }

private:
    // The callback gets the size in display units, not screen pixels. A missing callback and a
    // null answer both end at ImGui's current font.
    ImFont* FontFor(float size, bool bold) const {
        ImFont* f = options_.font ? options_.font(size * sy_, bold) : nullptr;
        return f ? f : ImGui::GetFont();
    }
    // The flip is done in screen pixels before scaling: with height 1000 and sy_ 0.5, a y of 900
    // becomes 50.
    ImVec2 Pt(Vector2 p) const { return ImVec2(p.x * sx_, (screen_.y - p.y) * sy_); }
    // ImGui wants the upper left corner first, and after the flip that one comes from yMax; Max
    // takes the bottom edge for the same reason.
    ImVec2 Min(const UiRect& r) const { return ImVec2(r.x * sx_, (screen_.y - r.yMax()) * sy_); }
    ImVec2 Max(const UiRect& r) const { return ImVec2(r.xMax() * sx_, (screen_.y - r.y) * sy_); }
    float Round(const UiRect& r, float rounding) const {
        // Limits the radius to half the shorter side: a 40 by 20 rect at scale 1 rounds by at most
        // 10, however large the request.
        return std::clamp(rounding * sy_, 0.0f, std::min(r.width * sx_, r.height * sy_) * 0.5f);
    }
    static ImU32 Col(Color c) {
        return ImGui::ColorConvertFloat4ToU32(
            ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                   std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
    }

    ImGuiPainterOptions options_;
    ImDrawList* list_ = nullptr;
    Vector2 screen_{1, 1};
    // Lengths without a direction, such as radii, thicknesses and font sizes, use sy_ alone, so
    // circles stay round even if the two differ.
    float sx_ = 1, sy_ = 1;
    int clipDepth_ = 0;
};

}  // namespace

std::unique_ptr<UiPainter> MakeImGuiPainter(ImGuiPainterOptions options) {
    return std::make_unique<ImGuiPainter>(std::move(options));
}

}  // namespace ty
