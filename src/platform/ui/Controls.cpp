/*
 * Turns pointer events into a movement vector and a look delta. The joystick remembers the finger
 * that pressed it and recomputes its output from that finger's drags alone. The look area only
 * records the press in its handlers; its delta comes from Tick, which polls the pointer's
 * position. Disabling either control ends the press and zeroes its result.
 */
#include "platform/ui/Controls.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace ty {

// ---- OnScreenJoystick ----

Vector2 OnScreenJoystick::Center() const {
    return (floating && held_) ? floatingCenter_ : screenRect().center();
}

float OnScreenJoystick::Radius() const {
    const UiRect& r = screenRect();
    // The floor of 1 keeps the division in Follow valid while the rect has no size.
    return std::max(1.0f, std::min(r.width, r.height) * 0.5f);
}

void OnScreenJoystick::Release() {
    held_ = false;
    output_ = {};
}

void OnScreenJoystick::Follow(Vector2 position) {
    Vector2 v = (position - Center()) / Radius();
    float m = v.magnitude();
    if (m > 1) {
        // Past the rim only the direction counts: an offset of (30, 40) with radius 25 gives (1.2,
        // 1.6), length 2, and so (0.6, 0.8).
        v = v / m;
        m = 1;
    }
    output_ = m < deadZone ? Vector2{} : v;
}

void OnScreenJoystick::OnPointerDown(const PointerEventData& e) {
    if (held_) return;  // one finger at a time
    held_ = true;
    pointerId_ = e.pointerId;
    floatingCenter_ = e.position;
    // Comes after held_ and floatingCenter_ are set, because Center reads both; a floating stick
    // thus starts at zero output.
    Follow(e.position);
    onPointerDown.Invoke(e);
}

void OnScreenJoystick::OnDrag(const PointerEventData& e) {
    if (held_ && e.pointerId == pointerId_) Follow(e.position);
}

void OnScreenJoystick::OnPointerUp(const PointerEventData& e) {
    if (!held_ || e.pointerId != pointerId_) return;
    // Comes before the event, so listeners already see zero output and isHeld false.
    Release();
    onPointerUp.Invoke(e);
}

void OnScreenJoystick::Paint(UiPaintContext& ctx) {
    Vector2 c = Center();
    float r = Radius();
    ctx.painter.FillCircle(c, r, ctx.Fade(baseColor));
    const UiRect& rect = screenRect();
    float hr = std::min(rect.width, rect.height) * handleSize * 0.5f;
    ctx.painter.FillCircle(c + output_ * (r * handleRange), hr, ctx.Fade(handleColor));
}

void OnScreenJoystick::VisitRefs(RefRemapper& r) {
    onPointerDown.VisitRefs(r);
    onPointerUp.VisitRefs(r);
}

// ---- LookArea ----

void LookArea::DownShoot(const PointerEventData& e) {
    pressed_ = true;
    pointerId_ = e.pointerId;
    lastPosition_ = e.position;
}

void LookArea::UpShoot() { pressed_ = false; }

void LookArea::OnDisable() {
    pressed_ = false;
    dragDelta_ = {};
}

void LookArea::Tick(const UiSystem& ui) {
    if (!pressed_) {
        // UpShoot leaves the delta alone, so the last movement stays readable until this tick
        // clears it.
        dragDelta_ = {};
        return;
    }
    Vector2 p = lastPosition_;
    if (!ui.PointerPosition(pointerId_, p)) ui.PointerPosition(kMousePointerId, p);
    dragDelta_ = p - lastPosition_;
    lastPosition_ = p;
}

}  // namespace ty
