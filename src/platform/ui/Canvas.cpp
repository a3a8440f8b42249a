#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/UiPainter.h"

namespace ty {

UiRect UiRect::Intersect(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Disjoint or merely touching rectangles give zero size, never a negative one: x ranges 0 to
    // 10 and 20 to 30 give x0 = 20, x1 = 10.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

int Utf8Length(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        // Count lead bytes; continuation bytes after a lead belong to it.
        if ((c & 0xC0) != 0x80) {
            ++n;
        } else if (i == 0 || (static_cast<unsigned char>(s[i - 1]) & 0x80) == 0) {
            // A continuation byte at the start or right after an ASCII byte has no lead, so it
            // counts as one; further ones behind it add nothing.
            ++n;
        }
    }
    return n;
}

Vector2 UiPainter::MeasureText(std::string_view text, float size, bool bold) {
    return {static_cast<float>(Utf8Length(text)) * size * (bold ? 0.58f : 0.55f), size};
}

float Canvas::ComputeScale(Vector2 screen) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return scaleFactor;
    if (scaleMode == ScaleMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y) *
               scaleFactor;
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m) * scaleFactor;
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vector2 p) {
    Vector3 l = transform().localPosition();
    transform().setLocalPosition({p.x, p.y, l.z});
}

void RectTransform::Stretch(Vector2 insetMin, Vector2 insetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Offsets point right and up from their anchor corners, so the upper inset is negated: insets
    // of 10 give a sizeDelta of -20.
    SetOffsets(insetMin, {-insetMax.x, -insetMax.y});
}

void RectTransform::Pin(Vector2 anchor, Vector2 size, Vector2 position, Vector2 pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    sizeDelta = size;
    setAnchoredPosition(position);
}

Vector2 RectTransform::offsetMin() const {
    Vector2 a = anchoredPosition();
    return {a.x - sizeDelta.x * pivot.x, a.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    Vector2 a = anchoredPosition();
    return {a.x + sizeDelta.x * (1 - pivot.x), a.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    sizeDelta = max - min;
    // Inverse of offsetMin and offsetMax, for the pivot as it is now; changing the pivot
    // afterwards moves the corners.
    setAnchoredPosition({min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y});
}

UiRect RectTransform::Compute(const UiRect& parent, float scale) const {
    Vector2 aMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vector2 aMax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    Vector2 span = aMax - aMin;
    Vector2 size = span + sizeDelta * scale;
    // The pivot's place in the anchor span, moved by the scaled position. Parent width 1000,
    // insets 10, scale 2, pivot 0.5: size.x is 960, ref.x is 500, and the left edge lands at 20.
    Vector2 ref = aMin + Vector2{span.x * pivot.x, span.y * pivot.y} + anchoredPosition() * scale;
    return {ref.x - pivot.x * size.x, ref.y - pivot.y * size.y, size.x, size.y};
}

}  // namespace ty
