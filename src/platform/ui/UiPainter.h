#pragma once
// What the interface tree draws with. The interface system walks the tree
// and calls these in back-to-front order, in screen pixels (bottom-left
// origin). The ImGui painter turns them into Dear ImGui draw-list commands
// and must be used inside the renderer's overlay callback; the null painter
// draws nothing (headless runs).
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/math/Color.h"
#include "platform/ui/UiTypes.h"

struct ImFont;

namespace ty {

struct UiTextStyle {
    float size = 32;  // pixels
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = false;
    Color outline = Color::clear();  // drawn around the glyphs when alpha > 0
};

class UiPainter {
public:
    virtual ~UiPainter() = default;
    // Brackets one frame of drawing.
    virtual void Begin(Vector2 /*screenSize*/) {}
    virtual void End() {}
    virtual void FillRect(const UiRect& r, Color c, float rounding) = 0;
    virtual void Border(const UiRect& r, Color c, float rounding, float thickness) = 0;
    virtual void FillCircle(Vector2 center, float radius, Color c) = 0;
    virtual void Line(Vector2 a, Vector2 b, Color c, float thickness) = 0;
    // A convex polygon, its points in either winding; painters without it draw nothing.
    virtual void FillConvex(const Vector2* /*points*/, int /*count*/, Color /*c*/) {}
    virtual void Text(const UiRect& r, std::string_view text, const UiTextStyle& style) = 0;
    // A named picture tinted by `c`; painters without it fill the rect.
    virtual void Sprite(const UiRect& r, std::string_view /*sprite*/, Color c, float rounding) {
        FillRect(r, c, rounding);
    }
    // Nested clipping; the current clip is the intersection of all pushed rects.
    virtual void PushClip(const UiRect&) {}
    virtual void PopClip() {}
    // Size of `text` at `size` pixels; the default guesses from the glyph count.
    virtual Vector2 MeasureText(std::string_view text, float size, bool bold);
};

class NullUiPainter : public UiPainter {
public:
    void FillRect(const UiRect&, Color, float) override {}
    void Border(const UiRect&, Color, float, float) override {}
    void FillCircle(Vector2, float, Color) override {}
    void Line(Vector2, Vector2, Color, float) override {}
    void Text(const UiRect&, std::string_view, const UiTextStyle&) override {}
};

struct ImGuiPainterOptions {
    // The font for a pixel size and weight (the renderer's Renderer::Font); null = ImGui's default.
    std::function<ImFont*(float size, bool bold)> font;
    // Texture for a sprite name (an ImTextureID); null = fill with the colour.
    std::function<void*(std::string_view sprite)> sprite;
    // Draw over ImGui windows instead of under them.
    bool foreground = false;
};

// Needs a current Dear ImGui context between NewFrame and Render when drawing.
std::unique_ptr<UiPainter> MakeImGuiPainter(ImGuiPainterOptions options = {});

}  // namespace ty
