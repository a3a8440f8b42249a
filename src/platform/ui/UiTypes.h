#pragma once
// Plain types shared by the interface tree: screen rectangles, text anchors,
// pointers and pointer events. Screen space is in pixels with the origin at
// the bottom-left corner, y up, the same as the input system's mouse.
#include <string_view>

#include "platform/core/math/Vector.h"

namespace ty {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges inclusive at the minimum, exclusive at the maximum.
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    // Empty (zero size) when they do not overlap.
    static UiRect Intersect(const UiRect& a, const UiRect& b);
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The mouse's pointer id; touches use their finger ids (0 and up).
inline constexpr int kMousePointerId = -1;

// One pointer as its owner (the input system, a script) reports it this frame.
struct UiPointer {
    int id = kMousePointerId;
    Vector2 position;  // screen pixels, bottom-left origin
    bool down = false;
    float scroll = 0;  // wheel lines this frame, positive = away from the user
};

struct PointerEventData {
    int pointerId = kMousePointerId;
    Vector2 position;       // screen pixels
    Vector2 pressPosition;  // where the pointer went down
    Vector2 delta;          // movement since the previous event of this pointer
};

// Implemented by components that take pointer events. The interface system sends
// each event to the nearest object, from the hit object up, that carries one.
class UiPointerHandler {
public:
    virtual ~UiPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Up over the same object that took the down.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&, float /*lines*/) {}
    // Takes drags; a parent that does (a scroll list) steals the press from a child that does not.
    virtual bool HandlesDrag() const { return false; }
    virtual bool HandlesScroll() const { return false; }
};

// UTF-8 code points in `s` (stray continuation bytes count as one each).
int Utf8Length(std::string_view s);

}  // namespace ty
