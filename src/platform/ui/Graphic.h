#pragma once
// Visible pieces of the interface tree. `UiComponent` is the base of every
// component the interface system paints or hit-tests; `UiImage` fills its rect
// with a colour (rounded, circular or a named sprite) and `Text` draws a string.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/math/Color.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiTypes.h"

namespace ty {

class UiSystem;

struct UiPaintContext {
    UiPainter& painter;
    UiSystem& ui;
    float scale = 1;  // screen pixels per canvas unit, local scales included
    float alpha = 1;  // product of the canvas groups above
    double time = 0;  // unscaled seconds, for blinking carets
    Color Fade(Color c) const { return {c.r, c.g, c.b, c.a * alpha}; }
};

class UiComponent : public Component {
public:
    // Pointers hit this component's rect (when it is active and enabled).
    bool raycastTarget = false;

    virtual void Paint(UiPaintContext&) {}
    // Screen rect and scale from the last layout.
    const UiRect& screenRect() const { return rect_; }
    float canvasScale() const { return scale_; }

protected:
    UiComponent() = default;
    UiComponent(const UiComponent&) = default;

private:
    friend class UiSystem;
    UiRect rect_;
    float scale_ = 1;
};

class Graphic : public UiComponent {
public:
    Color color = Color::white();

    // Colour after a button's state tint (grey while the button is disabled),
    // before the groups' alpha.
    Color tintedColor() const;

protected:
    Graphic() { raycastTarget = true; }
    Graphic(const Graphic&) = default;

private:
    friend class UiSystem;
    friend class Selectable;
    Color tint_ = Color::white();
    bool grey_ = false;
};

class UiImage : public Behaviour<UiImage, Graphic> {
public:
    enum class Shape { Rect, Circle };
    Shape shape = Shape::Rect;
    float cornerRadius = 0;  // canvas units
    std::string sprite;      // empty = plain colour
    Color outlineColor = Color::clear();
    float outlineWidth = 0;  // canvas units
    // Horizontal fill from the left, 0..1 (progress bars).
    float fillAmount = 1;

    UiImage() = default;
    explicit UiImage(Color c) { color = c; }
    void Paint(UiPaintContext& ctx) override;
};

class Text : public Behaviour<Text, Graphic> {
public:
    std::string text;
    float fontSize = 36;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = false;
    Color outlineColor = Color::clear();

    Text() { raycastTarget = false; }
    explicit Text(std::string s, float size = 36) : text(std::move(s)), fontSize(size) {
        raycastTarget = false;
    }
    void Paint(UiPaintContext& ctx) override;
};

}  // namespace ty
