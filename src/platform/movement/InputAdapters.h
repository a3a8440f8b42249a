#pragma once
// What the walker and the camera rig read as the player's intent: a movement
// stick, a jump button and a look delta. Each adapter has two modes:
//
// - mobile: the on-screen controls. The game feeds them either by pushing
//   values (SetMoveInput / SetJumpHeld / SetLookDelta) or by installing a
//   source that the adapter polls (SetMoveSource / SetLookSource), which suits
//   copies of a character that must all read the same joystick.
// - desktop: the platform Input's "Horizontal"/"Vertical" axes and the mouse
//   axes ("Mouse Y" negated, so moving the mouse up looks up).
//
// In mobile mode an on-screen control at rest lets the desktop devices through
// (unless the fall-back flag is cleared), so a desktop build can still walk and
// look while the touch controls exist. Jumping reads the on-screen button in
// both modes; the keyboard's jump keys count only when `keyboardJump` is set.
//
// While the clock stands still (time scale 0: the pause, a full-screen ad)
// both adapters read as idle and drop jump presses, so nothing turns the
// camera or waits to jump the moment the game resumes.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/RefRemapper.h"
#include "platform/core/math/Vector.h"

namespace ty {

class Input;

class CharacterInputAdapter : public Behaviour<CharacterInputAdapter> {
public:
    bool isMobile = false;
    // The adapter switches itself to mobile mode before its first frame.
    bool mobileOnStart = true;
    // Mobile mode: keyboard/gamepad axes when the on-screen stick reads (0, 0).
    bool keyboardFallback = true;
    // Space and the gamepad's A button also jump.
    bool keyboardJump = false;

    // The on-screen stick; held until changed. Longer than 1 is shortened to 1.
    void SetMoveInput(Vector2 stick);
    // Polled instead of the pushed stick while set; pass {} to remove. It is copied with the
    // component, so it must not capture anything that can be destroyed.
    void SetMoveSource(std::function<Vector2()> source) { moveSource_ = std::move(source); }
    // The on-screen jump button's held state.
    void SetJumpHeld(bool held) { jumpHeld_ = held; }
    void SetJumpSource(std::function<bool()> source) { jumpSource_ = std::move(source); }
    // One press, answered true by the next GetJump() only.
    void PressJump() { jumpPressed_ = true; }

    // The movement stick for this mode, each axis in [-1, 1].
    Vector2 GetMoveInput() const;
    float Horizontal() const { return GetMoveInput().x; }
    float Vertical() const { return GetMoveInput().y; }
    // Jump wanted this frame; consumes a PressJump().
    bool GetJump();

    void Start() override;

private:
    Vector2 OnScreenMove() const;
    Input* input() const;

    Vector2 move_;
    std::function<Vector2()> moveSource_;
    std::function<bool()> jumpSource_;
    bool jumpHeld_ = false;
    bool jumpPressed_ = false;
};

class CameraInputAdapter : public Behaviour<CameraInputAdapter> {
public:
    static constexpr float kDefaultSensitivity = 0.01f;

    // Set with the template; not switched at start.
    bool isMobile = false;
    bool invertHorizontal = false;
    bool invertVertical = false;
    // Mobile mode: mouse and right stick when the on-screen delta reads (0, 0).
    bool mouseFallback = true;
    // Desktop look: the mouse turns the camera only while the right button is held
    // (the right stick always does).
    bool holdRightMouseToLook = true;

    // The look area's drag delta in pixels for the current frame; held until changed,
    // so push (0, 0) when the finger lifts.
    void SetLookDelta(Vector2 pixels) { lookDelta_ = pixels; }
    // Polled instead of the pushed delta while set (same copy rule as the move source).
    void SetLookSource(std::function<Vector2()> source) { lookSource_ = std::move(source); }

    // Multiplier of the on-screen drag delta. Non-finite values are logged and ignored.
    float sensitivity() const { return sensitivity_; }
    void SetSensitivity(float multiplier);
    // Where RefreshSensitivity() reads the multiplier from (the game's settings).
    void SetSensitivitySource(std::function<float()> source) {
        sensitivitySource_ = std::move(source);
    }
    // Re-reads the sensitivity source; fits an Event<> listener:
    // `changed.AddListener(adapter, &CameraInputAdapter::RefreshSensitivity)`.
    void RefreshSensitivity();
    // Runs with the new multiplier whenever it changes.
    Event<float> onSensitivityChanged;

    // This frame's look: on-screen delta × multiplier, or the mouse axes (vertical negated)
    // plus the right stick; the invert flags negate an axis in both modes.
    Vector2 GetLookInput() const;
    float Horizontal() const { return GetLookInput().x; }
    float Vertical() const { return GetLookInput().y; }

    // Takes the multiplier from the sensitivity source, when one is set.
    void Start() override { RefreshSensitivity(); }
    void VisitRefs(RefRemapper& r) override { onSensitivityChanged.VisitRefs(r); }

private:
    Vector2 DesktopLook() const;

    float sensitivity_ = kDefaultSensitivity;
    Vector2 lookDelta_;
    std::function<Vector2()> lookSource_;
    std::function<float()> sensitivitySource_;
};

}  // namespace ty
