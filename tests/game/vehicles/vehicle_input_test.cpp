// The car's input manager: smoothing rates, the pedals together, and the
// on-screen buttons taking over from the keys.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "vehicles/VehicleInputManager.h"

namespace ty::testing {
namespace {

struct CarInput : ::testing::Test {
    Engine e;
    Input* input = e.AddSystem(std::make_unique<Input>());
    VehicleInputManager* vim = e.CreateGameObject("Car")->AddComponent<VehicleInputManager>();

    void Frame(float dt = 0.02f) { e.Frame(dt); }
    VehicleUiButton* Button() {
        return e.CreateGameObject("Button")->AddComponent<VehicleUiButton>();
    }
};

TEST(CarInputSmoothing, SteerTurnsAtRate15AndReturnsAtRate25ThrottleDropsAtOnce) {
    struct Case {
        const char* what;
        float steer0, throttle0;
        VehicleInputManager::Raw raw;
        float dt;
        float steer, throttle;
    };
    const Case cases[] = {
        {"pressing steers 15 per second", 0, 0, {1, 0, 0}, 0.02f, 0.3f, 0},
        {"letting go re-centres 25 per second", 1, 0, {0, 0, 0}, 0.02f, 0.5f, 0},
        {"turning the other way uses the press rate", 1, 0, {-1, 0, 0}, 0.02f, 0.4f, 0},
        {"a long frame lands on the target", 0, 0, {-1, 1, 0}, 0.1f, -1, 1},
        {"throttle eases in", 0, 0, {0, 1, 0}, 0.02f, 0, 0.3f},
        {"throttle eases into reverse", 0, 1, {0, -1, 0}, 0.02f, 0, 0.4f},
        {"releasing the throttle zeroes it", 0, 0.8f, {0, 0, 0}, 0.001f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VehicleInputManager m;
        // Reach the starting values through the same smoothing, in one long frame.
        m.Smooth({c.steer0, c.throttle0, 0}, 1.0f);
        m.Smooth(c.raw, c.dt);
        EXPECT_NEAR(m.SteerInput(), c.steer, 1e-5f);
        EXPECT_NEAR(m.AccelerationInput(), c.throttle, 1e-5f);
    }
    VehicleInputManager m;
    m.Smooth({0, 0, 1}, 0.001f);
    EXPECT_EQ(m.HandbrakeInput(), 1.0f);  // not smoothed
}

TEST_F(CarInput, TheArrowKeysDriveAsWasdDo) {
    const struct {
        Key key;
        float steer, throttle;
    } cases[] = {{Key::UpArrow, 0, 1},
                 {Key::DownArrow, 0, -1},
                 {Key::LeftArrow, -1, 0},
                 {Key::RightArrow, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(KeyName(c.key)));
        input->InjectKey(c.key, true);
        Frame();
        EXPECT_EQ(vim->GetKeyboardSteerInput(), c.steer);
        EXPECT_EQ(vim->GetKeyboardAccelerationInput(), c.throttle);
        input->InjectKey(c.key, false);
        Frame();
    }
}

TEST_F(CarInput, KeysGiveRawValuesAndBothPedalsCancel) {
    input->InjectKey(Key::W, true);
    input->InjectKey(Key::S, true);
    input->InjectKey(Key::A, true);
    input->InjectKey(Key::Space, true);
    Frame();
    EXPECT_EQ(vim->GetKeyboardAccelerationInput(), 0.0f);
    EXPECT_EQ(vim->GetKeyboardSteerInput(), -1.0f);
    EXPECT_EQ(vim->AccelerationInput(), 0.0f);
    EXPECT_LT(vim->SteerInput(), 0.0f);
    EXPECT_EQ(vim->HandbrakeInput(), 1.0f);
    input->InjectKey(Key::D, true);
    Frame();
    EXPECT_EQ(vim->GetKeyboardSteerInput(), 0.0f);
}

// A gamepad drives beside the keys: the left stick steers past its dead zone, the
// triggers are gas and brake, and key plus pad never leave -1..1.
TEST_F(CarInput, AGamepadSteersAndThrottlesWithinTheKeysRange) {
    const struct {
        float stickX, rightTrigger, leftTrigger;
        bool keyD, keyW;
        float steer, throttle;
    } cases[] = {
        {0.1f, 0, 0, false, false, 0.0f, 0.0f},     // inside the dead zone
        {-1.0f, 1, 0, false, false, -1.0f, 1.0f},   // full lock left, full gas
        {1.0f, 0.5f, 0, true, true, 1.0f, 1.0f},    // pad and key together stay at 1
        {0, 0.25f, 1, false, false, 0.0f, -0.75f},  // both triggers: the brake wins by its margin
    };
    for (const auto& c : cases) {
        input->InjectGamepadAxis(GamepadAxis::LeftX, c.stickX);
        input->InjectGamepadAxis(GamepadAxis::RightTrigger, c.rightTrigger);
        input->InjectGamepadAxis(GamepadAxis::LeftTrigger, c.leftTrigger);
        input->InjectKey(Key::D, c.keyD);
        input->InjectKey(Key::W, c.keyW);
        Frame();
        EXPECT_NEAR(vim->GetKeyboardSteerInput(), c.steer, 1e-5f) << c.stickX;
        EXPECT_NEAR(vim->GetKeyboardAccelerationInput(), c.throttle, 1e-5f) << c.rightTrigger;
    }
    input->InjectKey(Key::JoystickA, true);
    Frame();
    EXPECT_EQ(vim->GetKeyboardHandbrakeInput(), 1.0f);
}

TEST_F(CarInput, HeldCarButtonsReplaceTheKeys) {
    vim->mobileInput.accelerate = Ref<VehicleUiButton>(Button());
    vim->mobileInput.steerRight = Ref<VehicleUiButton>(Button());
    vim->useMobileInput = true;
    input->InjectKey(Key::S, true);
    input->InjectKey(Key::A, true);
    Frame();
    EXPECT_LT(vim->AccelerationInput(), 0.0f);  // nothing touched: the keys drive
    vim->mobileInput.accelerate->OnPointerDown({});
    Frame();
    EXPECT_EQ(vim->GetMobileAccelerationInput(), 1.0f);
    EXPECT_GT(vim->AccelerationInput(), 0.0f);
    EXPECT_EQ(vim->GetMobileSteerInput(), 0.0f);
    vim->mobileInput.accelerate->OnPointerUp({});
    vim->mobileInput.accelerate->gameObject().SetActive(false);
    EXPECT_FALSE(vim->mobileInput.accelerate->isPressed);
}

}  // namespace
}  // namespace ty::testing
