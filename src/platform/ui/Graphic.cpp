#include "platform/ui/Graphic.h"

#include <algorithm>

namespace ty {

Color Graphic::tintedColor() const {
    Color c = color;
    if (grey_) {
        float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        c = {l, l, l, c.a};
    }
    return c * tint_;
}

void UiImage::Paint(UiPaintContext& ctx) {
    UiRect r = screenRect();
    Color c = ctx.Fade(tintedColor());
    float rounding = cornerRadius * ctx.scale;
    // Narrows the rect itself, so the outline below follows the filled part too.
    if (fillAmount < 1) r.width *= std::clamp(fillAmount, 0.0f, 1.0f);
    if (r.width <= 0 || r.height <= 0) return;
    if (c.a > 0) {
        if (shape == Shape::Circle)
            ctx.painter.FillCircle(r.center(), std::min(r.width, r.height) * 0.5f, c);
        else if (!sprite.empty())
            ctx.painter.Sprite(r, sprite, c, rounding);
        else
            ctx.painter.FillRect(r, c, rounding);
    }
    Color o = ctx.Fade(outlineColor);
    if (o.a > 0 && outlineWidth > 0) {
        if (shape == Shape::Circle) {
            float rr = std::min(r.width, r.height) * 0.5f;
            // A circular outline is a border round the centred square, with its rounding set to
            // half the side.
            UiRect sq{r.center().x - rr, r.center().y - rr, rr * 2, rr * 2};
            ctx.painter.Border(sq, o, rr, outlineWidth * ctx.scale);
        } else {
            ctx.painter.Border(r, o, rounding, outlineWidth * ctx.scale);
        }
    }
}

void Text::Paint(UiPaintContext& ctx) {
    if (text.empty()) return;
    Color c = ctx.Fade(tintedColor());
    // Also skips the outline, so text with a transparent colour draws nothing at all.
    if (c.a <= 0) return;
    UiTextStyle style;
    style.size = fontSize * ctx.scale;
    style.color = c;
    style.alignment = alignment;
    style.bold = bold;
    style.wrap = wrap;
    style.outline = ctx.Fade(outlineColor);
    ctx.painter.Text(screenRect(), text, style);
}

}  // namespace ty
