#pragma once
// On-screen touch controls: a movement joystick and a look area.
#include "platform/core/Event.h"
#include "platform/ui/Graphic.h"

namespace ty {

// Two axes in [-1, 1] from a finger dragged away from the centre of this rect;
// the output is clamped to the unit circle and returns to zero on release.
class OnScreenJoystick : public Behaviour<OnScreenJoystick, UiComponent>, public UiPointerHandler {
public:
    // How far the drawn handle travels, as a fraction of the radius.
    float handleRange = 1.0f;
    // Output below this magnitude reads as zero.
    float deadZone = 0.0f;
    // The centre jumps to where the finger lands, and returns on release.
    bool floating = false;
    Color baseColor{1, 1, 1, 0.25f};
    Color handleColor{1, 1, 1, 0.7f};
    float handleSize = 0.45f;  // handle diameter as a fraction of the rect's smaller side

    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;

    OnScreenJoystick() { raycastTarget = true; }
    Vector2 Direction() const { return output_; }
    float Horizontal() const { return output_.x; }
    float Vertical() const { return output_.y; }
    bool isHeld() const { return held_; }
    int pointerId() const { return pointerId_; }
    // As if the finger were lifted: output zero, handle centred. Raises no event.
    void Release();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    bool HandlesDrag() const override { return true; }
    void Paint(UiPaintContext& ctx) override;
    void OnDisable() override { Release(); }
    void VisitRefs(RefRemapper& r) override;

private:
    Vector2 Center() const;
    float Radius() const;
    void Follow(Vector2 position);
    Vector2 output_;
    Vector2 floatingCenter_;
    bool held_ = false;
    int pointerId_ = 0;
};

// A touch-drag area: while pressed, dragDelta is the pointer's movement in
// screen pixels during the last frame, so whatever it turns stops when the
// finger stops. The interface system ticks it once a frame after input.
class LookArea : public Behaviour<LookArea, UiComponent>, public UiPointerHandler {
public:
    LookArea() { raycastTarget = true; }

    Vector2 dragDelta() const { return dragDelta_; }
    Vector2 lastPosition() const { return lastPosition_; }
    int pointerId() const { return pointerId_; }
    bool pressed() const { return pressed_; }

    // Press and release from another control (the fire button doubles as a look area).
    void DownShoot(const PointerEventData& e);
    void UpShoot();

    void OnPointerDown(const PointerEventData& e) override { DownShoot(e); }
    void OnPointerUp(const PointerEventData&) override { UpShoot(); }
    void OnDisable() override;
    // Reads the pressing pointer (or the mouse when it is gone) and updates dragDelta.
    void Tick(const UiSystem& ui);

private:
    Vector2 dragDelta_;
    Vector2 lastPosition_;
    int pointerId_ = 0;
    bool pressed_ = false;
};

}  // namespace ty
