#include <cmath>
#include <limits>

#include "platform/movement/MovementFixture.h"

using namespace ty;
using namespace ty::test;

namespace {

struct Adapters : MovementFixture {
    CharacterInputAdapter* move = nullptr;
    CameraInputAdapter* look = nullptr;
    // No frame runs here, so a test can still see and change the state the adapters have before
    // their first frame.
    void SetUp() override {
        GameObject* g = engine.CreateGameObject("Adapters");
        move = g->AddComponent<CharacterInputAdapter>();
        look = g->AddComponent<CameraInputAdapter>();
    }
    void PressKey(ty::Key k, bool down) { input->InjectKey(k, down); }
};

TEST_F(Adapters, KeyboardAxesStandInUntilTheOnScreenStickMoves) {
    EXPECT_FALSE(move->isMobile);
    Frames(1);
    EXPECT_TRUE(move->isMobile);  // switched before the first frame

    PressKey(Key::W, true);
    PressKey(Key::A, true);
    // Key axes ramp at 3 units/s.
    Seconds(0.5f);
    // After half a second both key axes stand at full deflection, so the raw (-1, 1) has length
    // 1.414 and each part becomes 0.7071.
    EXPECT_NEAR(move->Vertical(), 0.70710678f, 1e-4f);  // shortened to unit length
    EXPECT_NEAR(move->Horizontal(), -0.70710678f, 1e-4f);

    move->SetMoveInput({0.5f, 0});
    EXPECT_EQ(move->GetMoveInput(), Vector2(0.5f, 0));
    // A zero stick counts as untouched, so the W and A keys, still held, come through again.
    move->SetMoveInput({0, 0});
    EXPECT_GT(move->Vertical(), 0.7f);
    // The keys are still down; with the fallback off the resting stick is the whole answer.
    move->keyboardFallback = false;
    EXPECT_EQ(move->GetMoveInput(), Vector2(0, 0));

    // Desktop mode reads only the keyboard.
    move->isMobile = false;
    // The stick asks for -1 but the held W wins. keyboardFallback is still false here, so that
    // flag does not gate desktop mode.
    move->SetMoveInput({0, -1});
    EXPECT_GT(move->Vertical(), 0.7f);
}

TEST_F(Adapters, MoveSourceIsPolledAndClamped) {
    Frames(1);
    Vector2 stick{0, -3};
    // The source holds a reference to the local and is called on each read, so later changes to
    // stick show without a frame. (0, -3) is cut to length 1, while (0.25, 0.5), about 0.56 long,
    // passes unchanged.
    move->SetMoveSource([&stick] { return stick; });
    EXPECT_EQ(move->GetMoveInput(), Vector2(0, -1));
    stick = {0.25f, 0.5f};
    EXPECT_EQ(move->GetMoveInput(), Vector2(0.25f, 0.5f));
    // One NaN part zeroes the whole vector, which keeps it from spreading into velocities.
    stick = {std::numeric_limits<float>::quiet_NaN(), 0};
    EXPECT_EQ(move->GetMoveInput(), Vector2(0, 0));
    // An empty function removes the source; with no stick and no key the result is zero.
    move->SetMoveSource({});
    EXPECT_EQ(move->GetMoveInput(), Vector2(0, 0));
}

TEST_F(Adapters, OnlyTheOnScreenButtonJumpsUnlessKeyboardJumpIsOn) {
    PressKey(Key::Space, true);
    Frames(1);
    EXPECT_FALSE(move->GetJump());
    move->keyboardJump = true;
    EXPECT_TRUE(move->GetJump());
    PressKey(Key::Space, false);
    Frames(1);
    EXPECT_FALSE(move->GetJump());

    // PressJump stores a single request that the first GetJump uses up, whereas SetJumpHeld
    // answers true on every read until it is released.
    move->PressJump();
    EXPECT_TRUE(move->GetJump());
    EXPECT_FALSE(move->GetJump());  // a press is answered once
    move->SetJumpHeld(true);
    EXPECT_TRUE(move->GetJump());
    EXPECT_TRUE(move->GetJump());
    move->SetJumpHeld(false);
    bool held = true;
    move->SetJumpSource([&held] { return held; });
    EXPECT_TRUE(move->GetJump());
    held = false;
    EXPECT_FALSE(move->GetJump());
}

TEST_F(Adapters, AStoppedClockReadsAsIdleAndDropsJumpPresses) {
    Frames(1);
    PressKey(Key::W, true);
    Seconds(0.5f);
    look->isMobile = true;
    look->SetLookDelta({100, 0});
    move->PressJump();
    engine.time().timeScale = 0.0f;
    EXPECT_EQ(move->GetMoveInput(), Vector2(0, 0));
    EXPECT_EQ(look->GetLookInput(), Vector2(0, 0));
    EXPECT_FALSE(move->GetJump());

    engine.time().timeScale = 1.0f;
    EXPECT_GT(move->Vertical(), 0.9f);
    EXPECT_NEAR(look->Horizontal(), 1.0f, 1e-6f);
    EXPECT_FALSE(move->GetJump());  // the press made while stopped is gone
}

TEST_F(MovementFixture, TheWalkerWalksOnInjectedKeys) {
    Floor();
    Character c = MakeCharacter({0, 0, 0});
    // At yaw 90 the camera faces +X, so W must move the body along X and leave Z alone.
    c.walker->referenceCamera = MakeCamera(90);
    input->InjectKey(Key::W, true);
    Seconds(1.5f);
    EXPECT_GT(c.root->transform().position().x, 3.0f);
    EXPECT_LT(std::fabs(c.root->transform().position().z), 0.05f);
    input->InjectKey(Key::W, false);
    // keyboardJump keeps its default here, so the held Space must leave the feet on the floor.
    input->InjectKey(Key::Space, true);
    Seconds(0.5f);
    EXPECT_NEAR(c.root->transform().position().y, 0.0f, 0.05f);  // the keyboard does not jump
}

TEST_F(Adapters, OnScreenLookIsTheDragDeltaTimesTheSensitivity) {
    look->isMobile = true;
    look->mouseFallback = false;
    EXPECT_EQ(look->sensitivity(), 0.01f);
    // 100 × 0.01 = 1 and -50 × 0.01 = -0.5.
    look->SetLookDelta({100, -50});
    EXPECT_NEAR(look->Horizontal(), 1.0f, 1e-6f);
    EXPECT_NEAR(look->Vertical(), -0.5f, 1e-6f);

    int calls = 0;
    float seen = 0.0f;
    look->onSensitivityChanged.AddListener([&](float s) {
        ++calls;
        seen = s;
    });
    look->SetSensitivity(0.1f);
    look->SetSensitivity(0.1f);  // unchanged: no second call
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, 0.1f);
    // The drag delta is still stored and is scaled on reading: 100 × 0.1 = 10.
    EXPECT_NEAR(look->Horizontal(), 10.0f, 1e-5f);

    look->invertHorizontal = true;
    look->invertVertical = true;
    EXPECT_NEAR(look->Horizontal(), -10.0f, 1e-5f);
    EXPECT_NEAR(look->Vertical(), 5.0f, 1e-5f);

    LogCapture cap;
    // A non-finite value is logged and dropped: the old 0.1 stays and the listener is not called.
    look->SetSensitivity(std::numeric_limits<float>::infinity());
    EXPECT_TRUE(cap.Contains("non-finite look sensitivity"));
    EXPECT_EQ(look->sensitivity(), 0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(Adapters, SettingsChangeTheSensitivityThroughAnEventListener) {
    float setting = 0.05f;
    look->SetSensitivitySource([&setting] { return setting; });
    Frames(1);
    EXPECT_EQ(look->sensitivity(), 0.05f);  // read before the first frame
    setting = 0.07f;
    Event<> changed;
    // The adapter reads its source again when the event fires, with no frame in between.
    changed.AddListener(look, &CameraInputAdapter::RefreshSensitivity);
    changed.Invoke();
    EXPECT_EQ(look->sensitivity(), 0.07f);
    setting = 0.002f;
    changed.Invoke();
    EXPECT_EQ(look->sensitivity(), 0.002f);

    // The rig turns by the scaled delta.
    auto* rig = look->gameObject().AddComponent<CameraRigController>();
    look->isMobile = true;
    look->SetLookDelta({1000, 0});
    Frames(1);
    EXPECT_NEAR(rig->yaw(), 2.0f, 1e-4f);
    // The delta was left in place, so this frame turns by 1000 × 0.03 = 30 on top of the earlier
    // 1000 × 0.002 = 2.
    setting = 0.03f;
    changed.Invoke();
    Frames(1);
    EXPECT_NEAR(rig->yaw(), 32.0f, 1e-3f);
}

TEST_F(Adapters, DesktopLookIsTheMouseWhileTheRightButtonIsHeldPlusTheRightStick) {
    look->SetSensitivity(0.5f);  // touches only the on-screen delta
    // Sets a starting position, so the next move is a known step of (20, 10) pixels.
    input->InjectMouseMove({100, 100});
    Frames(1);
    input->InjectMouseMove({120, 110});
    Frames(1);
    EXPECT_EQ(look->GetLookInput(), Vector2(0, 0));  // no right button

    input->InjectMouseButton(MouseButton::Right, true);
    input->InjectMouseMove({140, 120});
    Frames(1);
    // 20 px give 2.0, so the axis scale is 0.1; the sensitivity of 0.5 would have made it 1.0.
    EXPECT_NEAR(look->Horizontal(), 2.0f, 1e-5f);  // 20 px × the mouse axis scale
    EXPECT_NEAR(look->Vertical(), -1.0f, 1e-5f);   // mouse up looks up
    look->invertVertical = true;
    EXPECT_NEAR(look->Vertical(), 1.0f, 1e-5f);
    look->invertVertical = false;

    input->InjectMouseButton(MouseButton::Right, false);
    input->InjectGamepadAxis(GamepadAxis::RightX, 1.0f);
    // The mouse moves 10 px with the button up; none of it may be added to the stick's turn.
    input->InjectMouseMove({150, 120});
    Frames(1);
    EXPECT_NEAR(look->Horizontal(), Input::kStickLookSpeed * kFrame, 1e-4f);

    // Mobile mode with the look area at rest lets the devices through, unless told not to.
    look->isMobile = true;
    EXPECT_NEAR(look->Horizontal(), Input::kStickLookSpeed * kFrame, 1e-4f);
    // The right stick is still fully deflected, so the zero comes from the flag alone.
    look->mouseFallback = false;
    EXPECT_EQ(look->GetLookInput(), Vector2(0, 0));
    look->SetLookDelta({4, 0});
    EXPECT_NEAR(look->Horizontal(), 2.0f, 1e-5f);
}

}  // namespace
