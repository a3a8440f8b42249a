// The rainbow cat gun on the real character in the Playground: automatic fire
// while the left mouse button or a gamepad trigger is held, the beam and its
// hum following the fire control.
#include <gtest/gtest.h>

#include <functional>

#include "GameFixture.h"
#include "content/RainbowCatGun.h"
#include "content/Weapons.h"
#include "game/player/PlayerCameraController.h"
#include "game/player/PlayerController.h"
#include "game/weapons/NyanCat.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponController.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/LineRenderer.h"

using namespace ty;
using ty::test::Game;

namespace {

struct CatGun : Game {
    Weapon* w = nullptr;
    NyanCat* beam = nullptr;

    void Give() {
        Load("Playground");
        Gm().SpawnWeapon(content::kRainbowCatGunId);
        Frames(3);
        w = Gm()._playerController->_WeaponController->heldWeapon();
        ASSERT_TRUE(w);
        beam = w->GetComponent<NyanCat>();
        ASSERT_TRUE(beam && beam->_line && beam->_AudioSource);
        ASSERT_FALSE(w->isOneShoot);
    }
    // Whether the beam, its line and its hum are all on (or all off).
    void ExpectBeam(bool on, const char* when) {
        EXPECT_EQ(beam->active(), on) << when;
        EXPECT_EQ(beam->_line->enabled(), on) << when;
        EXPECT_EQ(beam->_AudioSource->isPlaying(), on) << when;
    }
};

TEST_F(CatGun, FiresWhileTheMouseButtonOrEitherTriggerIsHeld) {
    Give();
    Input& in = *e.GetSystem<Input>();
    struct Control {
        const char* name;
        std::function<void(bool)> hold;
    };
    const Control controls[] = {
        {"left mouse button", [&](bool d) { in.InjectMouseButton(MouseButton::Left, d); }},
        {"right trigger",
         [&](bool d) { in.InjectGamepadAxis(GamepadAxis::RightTrigger, d ? 1.0f : 0.0f); }},
        {"left trigger",
         [&](bool d) { in.InjectGamepadAxis(GamepadAxis::LeftTrigger, d ? 0.8f : 0.1f); }},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        const int before = w->shots;
        c.hold(true);
        Frames(1);
        EXPECT_EQ(w->shots, before + 1) << "the first cat leaves at once";
        ExpectBeam(true, "held");
        EXPECT_EQ(beam->_line->positionCount(), beam->numberOfPoints);
        Frames(59);
        // One second held: a cat every fire interval, give or take the frame that fires it.
        const int fired = w->shots - before;
        EXPECT_GE(fired, static_cast<int>(1.0f / (w->fireRate + 2 * test::kFrame)));
        EXPECT_LE(fired, static_cast<int>(1.0f / w->fireRate) + 1);
        c.hold(false);
        Frames(1);
        EXPECT_FALSE(w->isShooting());
        ExpectBeam(false, "released");
        const int after = w->shots;
        Frames(30);
        EXPECT_EQ(w->shots, after) << "no cats once let go";
    }
}

TEST_F(CatGun, LettingGoAfterTheViewChangedStillStopsTheCats) {
    Give();
    Input& in = *e.GetSystem<Input>();
    auto* view = Gm().currentPlayer->GetComponent<PlayerCameraController>();
    in.InjectMouseButton(MouseButton::Left, true);
    Frames(20);
    ASSERT_TRUE(w->isShooting());
    Tap(Key::V);  // out of the weapon view, fire still held
    ASSERT_FALSE(view->isCameraFPSPoint());
    in.InjectMouseButton(MouseButton::Left, false);
    Frames(1);
    EXPECT_FALSE(w->isShooting()) << "the release never reached the weapon";
    ExpectBeam(false, "released out of the weapon view");
    EXPECT_FALSE(view->isCameraFPSPoint()) << "a release is no press: the view stays";
    const int after = w->shots;
    Frames(30);
    EXPECT_EQ(w->shots, after);
    // The next press brings the weapon view back without firing; the one after fires.
    in.InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    EXPECT_TRUE(view->isCameraFPSPoint());
    EXPECT_EQ(w->shots, after);
}

}  // namespace
