#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "platform/core/Core.h"

using namespace ty;

namespace {
constexpr float kDt = 0.1f;
}

TEST(InputKeys, DownHeldUpAcrossFramesAndATapWithinOneFrameIsNotLost) {
    Input in;
    in.InjectKey(Key::Space, true);
    EXPECT_FALSE(in.GetKey(Key::Space));  // applied at the next frame start
    in.BeginFrame(kDt);
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    in.BeginFrame(kDt);
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    in.InjectKey(Key::Space, false);
    in.BeginFrame(kDt);
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Space));

    // Press and release before one frame: down in one frame, up in the next.
    in.InjectKey(Key::R, true);
    in.InjectKey(Key::R, false);
    // Applying both events together would leave no frame in which the key reads as down, so the
    // release is held back.
    in.BeginFrame(kDt);
    EXPECT_TRUE(in.GetKeyDown(Key::R));
    EXPECT_FALSE(in.GetKeyUp(Key::R));
    in.BeginFrame(kDt);
    EXPECT_TRUE(in.GetKeyUp(Key::R));
    in.BeginFrame(kDt);
    EXPECT_FALSE(in.GetKeyUp(Key::R));

    in.SetKeyboardBlocked(true);
    in.InjectKey(Key::W, true);
    in.BeginFrame(kDt);
    EXPECT_FALSE(in.GetKey(Key::W));
    // Blocking hides the key from readers but does not lose the press: W reads as held as soon as
    // the block is lifted, with no new frame.
    in.SetKeyboardBlocked(false);
    EXPECT_TRUE(in.GetKey(Key::W));
}

TEST(InputAxes, KeyAxisRampsAtThreePerSecondReturnsAndSnapsOnReversal) {
    Input in;
    in.InjectKey(Key::D, true);
    in.BeginFrame(kDt);
    EXPECT_NEAR(in.GetAxis("Horizontal"), 0.3f, 1e-5f);
    // The raw value jumps straight to 1 while the smoothed one has covered only 3 * 0.1 = 0.3.
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 1.0f);
    in.BeginFrame(kDt);
    in.BeginFrame(kDt);
    in.BeginFrame(kDt);
    EXPECT_NEAR(in.GetAxis("Horizontal"), 1.0f, 1e-5f);  // capped at 1
    // Reverse: jumps to 0, then ramps towards -1.
    in.InjectKey(Key::D, false);
    in.InjectKey(Key::LeftArrow, true);
    // Without the snap to 0 the axis would read 1 - 0.3 = 0.7 here.
    in.BeginFrame(kDt);
    EXPECT_NEAR(in.GetAxis("Horizontal"), -0.3f, 1e-5f);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), -1.0f);
    // Release: gravity brings it back at 3 per second.
    in.InjectKey(Key::LeftArrow, false);
    in.BeginFrame(kDt);
    EXPECT_NEAR(in.GetAxis("Horizontal"), 0.0f, 1e-5f);

    in.InjectKey(Key::W, true);
    // 3 * 0.5 would be 1.5, which the cap cuts to 1. The release below then takes off 3 * 0.2 =
    // 0.6 and leaves 0.4.
    in.BeginFrame(0.5f);
    EXPECT_NEAR(in.GetAxis("Vertical"), 1.0f, 1e-5f);
    in.InjectKey(Key::W, false);
    in.BeginFrame(0.2f);
    EXPECT_NEAR(in.GetAxis("Vertical"), 0.4f, 1e-5f);
    // Opposite keys cancel.
    in.InjectKey(Key::A, true);
    in.InjectKey(Key::D, true);
    in.BeginFrame(kDt);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0.0f);
}

TEST(InputAxes, SticksAddToTheAxesBeyondTheDeadZoneAndUnknownNamesAreLogged) {
    Input in;
    in.InjectGamepadAxis(GamepadAxis::LeftX, 0.1f);  // inside the dead zone
    in.InjectGamepadAxis(GamepadAxis::LeftY, 1.0f);
    in.InjectGamepadAxis(GamepadAxis::RightTrigger, 0.8f);
    in.BeginFrame(kDt);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(in.GetAxis("Vertical"), 1.0f);
    EXPECT_TRUE(in.GetKeyDown(Key::JoystickRightTrigger));
    EXPECT_NEAR(in.GetAxis("Right Trigger"), 0.8f, 1e-6f);
    LogCapture cap;
    EXPECT_EQ(in.GetAxis("Jump Height"), 0.0f);
    EXPECT_EQ(in.GetAxisRaw("Jump Height"), 0.0f);
    EXPECT_EQ(cap.Count("no axis named \"Jump Height\""), 1u);
    // Once per input, not once per process: another engine's input says so too.
    Input other;
    EXPECT_EQ(other.GetAxis("Jump Height"), 0.0f);
    EXPECT_EQ(cap.Count("no axis named \"Jump Height\""), 2u);
}

TEST(InputPointer, MouseDeltaFeedsTheLookAxesAndTheLeftButtonIsTouchZero) {
    Input in;
    in.InjectMouseMove({100, 100});
    in.BeginFrame(kDt);
    EXPECT_EQ(in.mouseDelta(), Vector2(0, 0));  // the first position has no delta
    in.InjectMouseMove({110, 95});
    in.InjectMouseButton(MouseButton::Left, true);
    in.BeginFrame(kDt);
    // The look axes are a tenth of the mouse movement: 10 gives 1.0 and -5 gives -0.5.
    EXPECT_NEAR(in.GetAxis("Mouse X"), 1.0f, 1e-6f);
    EXPECT_NEAR(in.GetAxis("Mouse Y"), -0.5f, 1e-6f);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).position, Vector2(110, 95));

    in.BeginFrame(kDt);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    // The axis reports the movement of this frame alone, so a still mouse reads 0.
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
    in.InjectMouseMove({130, 95});
    in.BeginFrame(kDt);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(20, 0));
    in.InjectMouseButton(MouseButton::Left, false);
    // The touch stays in the list for the frame of its release, so that Ended can be seen, and
    // leaves in the next one.
    in.BeginFrame(kDt);
    EXPECT_TRUE(in.GetMouseButtonUp(MouseButton::Left));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.BeginFrame(kDt);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputPointer, InjectedTouchesBeginMoveAndEndEvenWithinOneFrame) {
    Input in;
    in.InjectTouch(3, {50, 60}, TouchPhase::Began);
    in.InjectTouch(3, {50, 60}, TouchPhase::Ended);
    in.InjectTouch(4, {10, 10}, TouchPhase::Began);
    in.BeginFrame(kDt);
    // Finger 3 is still listed although its end has already been injected; that event waits for
    // the next frame.
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.InjectTouch(4, {15, 12}, TouchPhase::Moved);
    in.BeginFrame(kDt);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);  // the tap ends a frame later
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(1).deltaPosition, Vector2(5, 2));
    in.InjectTouch(4, {15, 12}, TouchPhase::Canceled);
    in.BeginFrame(kDt);
    // GetTouch takes a position in the current list, not a finger id. Finger 3 has gone, so finger
    // 4 has moved from index 1 to 0.
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    in.BeginFrame(kDt);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.GetTouch(5).fingerId, 0);  // out of range reads a default touch
}

TEST(InputEngine, EventsApplyInOnFrameBeginWithTheRealFrameTime) {
    Engine e;
    auto* in = e.AddSystem(std::make_unique<Input>());
    e.time().timeScale = 0.0f;  // paused game: axes still follow real time
    in->InjectKey(Key::Alpha1, true);
    in->InjectKey(Key::UpArrow, true);
    e.Frame(0.1f);
    EXPECT_TRUE(in->GetKeyDown(Key::Alpha1));
    // 3 * 0.1 = 0.3, the same ramp as in a running game, so menus keep working while paused.
    EXPECT_NEAR(in->GetAxis("Vertical"), 0.3f, 1e-4f);
}

TEST(KeyNames, RoundTripAndAcceptCommonSpellings) {
    // Relies on the key values running from 1 to Count - 1 without gaps, each with a name of its
    // own: two keys sharing a name would fail, since one name reads back as one key.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k));
    EXPECT_EQ(KeyFromName("space"), Key::Space);
    EXPECT_EQ(KeyFromName("Return"), Key::Enter);
    // A bare digit means the key in the Alpha row. Case does not matter in the next name.
    EXPECT_EQ(KeyFromName("5"), Key::Alpha5);
    EXPECT_EQ(KeyFromName("f11"), Key::F11);
    // An unknown name gives an empty result that tests as false, so callers can tell it from a
    // key.
    EXPECT_FALSE(KeyFromName("Hyper"));
}
