// The guitar gun on the real character in the Playground: held in both hands,
// fired with the left mouse button, dropped with G.
#include "content/Weapons.h"

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/player/PlayerCameraController.h"
#include "game/player/PlayerController.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponController.h"
#include "platform/anim/Rig.h"
#include "platform/input/Input.h"

using namespace ty;
using ty::test::Game;

namespace {

WeaponController& Holder(Game& g) { return *g.Gm()._playerController->_WeaponController.get(); }

}  // namespace

TEST_F(Game, GuitarGunIsHeldInBothHandsFiredByTheMouseAndDroppedWithG) {
    Load("Playground");
    Input& in = *e.GetSystem<Input>();
    PlayerController& pc = *Gm()._playerController.get();
    auto* view = Gm().currentPlayer->GetComponent<PlayerCameraController>();
    ASSERT_TRUE(view && pc._WeaponController);

    // No weapon yet: the left button (over the play area) fires nothing and leaves the view.
    in.InjectMouseButton(MouseButton::Left, true);
    Frames(2);
    in.InjectMouseButton(MouseButton::Left, false);
    Frames(1);
    EXPECT_FALSE(view->isFPS()) << "a click without a weapon switched to the weapon view";

    Gm().SpawnWeapon(content::kGuitarGunId);
    Frames(3);
    WeaponController& wc = Holder(*this);
    Weapon* w = wc.heldWeapon();
    ASSERT_TRUE(w);
    EXPECT_TRUE(Shown("PanelPlayerWeapon"));
    EXPECT_TRUE(view->isFPS()) << "the weapon view";
    EXPECT_TRUE(wc.AimRigBuilder->IsLayerActive(WeaponController::kAimLayer));
    EXPECT_TRUE(wc.AimRigBuilder->IsLayerActive(WeaponController::kGripLayer));
    // The aim layer turns the chest onto the camera's centre line, far ahead.
    Transform* chest = Gm().currentPlayer->transform().FindDeep("Chest");
    Transform* aimAt = Gm().currentPlayer->transform().FindDeep("AimTarget");
    ASSERT_TRUE(chest && aimAt);
    EXPECT_LT(Vector3::Angle(chest->forward(), aimAt->position() - chest->position()), 1.0f);
    // The solvers put each hand on the weapon's target for it.
    for (TwoBoneIK* ik : {wc.lHend.get(), wc.rHand.get()}) {
        ASSERT_TRUE(ik && ik->target);
        EXPECT_LT(Vector3::Distance(ik->tip->position(), ik->target->position()), 0.05f)
            << ik->tip->gameObject().name;
    }

    in.InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    EXPECT_EQ(w->shots, 1);
    Frames(30);
    EXPECT_EQ(w->shots, 1) << "the guitar strums once per press";
    in.InjectMouseButton(MouseButton::Left, false);
    Frames(1);
    EXPECT_FALSE(w->isShooting());

    Ref<GameObject> guitar(&w->gameObject());
    Tap(Key::G);
    EXPECT_FALSE(guitar);
    EXPECT_EQ(wc.heldId(), -1);
    EXPECT_FALSE(Shown("PanelPlayerWeapon"));
    EXPECT_FALSE(view->isFPS());
    EXPECT_FALSE(wc.AimRigBuilder->IsLayerActive(WeaponController::kAimLayer));
}
