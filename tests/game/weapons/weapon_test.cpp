// Fire timing, aiming and projectiles of one weapon; the holder's attach, pose and drop.
#include "game/weapons/Weapon.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/editor/SpawnedObjects.h"
#include "game/weapons/WeaponController.h"
#include "platform/anim/Rig.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"

namespace ty::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A weapon aimed by a camera node at the origin looking down +Z, gravity off.
struct WeaponRig : ::testing::Test {
    Engine e{3};
    GameObject* camera = nullptr;
    Weapon* weapon = nullptr;
    GameObject* hide = nullptr;
    int starts = 0, ends = 0;

    void SetUp() override {
        PhysicsWorld::Get(e).setGravity({0, 0, 0});
        e.RegisterScene("W", [](Engine&) {});
        e.LoadSceneNow("W");
        camera = e.CreateGameObject("Camera");
        GameObject* w = e.CreateGameObject("Weapon");
        w->transform().setPosition({0.5f, -0.3f, 0.5f});
        weapon = w->AddComponent<Weapon>();
        weapon->mainCamera = Ref<Transform>(&camera->transform());
        GameObject* muzzle = e.CreateGameObject("Muzzle", &w->transform());
        muzzle->transform().setLocalPosition({0, 0, 0.5f});
        weapon->spawnPoint = Ref<Transform>(&muzzle->transform());
        hide = e.CreateGameObject("Duck", &w->transform());
        weapon->hideGO = Ref<GameObject>(hide);
        weapon->_EventStartShoot.AddListener([this] { ++starts; });
        weapon->_EventEndShoot.AddListener([this] { ++ends; });
        e.Frame(kFrame);
    }

    GameObject* Bullet() {
        GameObject* b = e.templates().Create("Bullet");
        auto* rb = b->AddComponent<Rigidbody>();
        rb->setMass(2.0f);
        rb->setUseGravity(false);
        b->AddComponent<SphereCollider>()->setRadius(0.05f);
        return b;
    }
};

// Game seconds between the shots of an automatic weapon held down for `realSeconds`.
std::vector<double> ShotTimes(Engine& e, Weapon& w, double realSeconds) {
    std::vector<double> times;
    int seen = w.shots;
    for (int i = 0; i < static_cast<int>(realSeconds / kFrame); ++i) {
        e.Frame(kFrame);
        if (w.shots != seen) times.push_back(e.time().time);
        seen = w.shots;
    }
    return times;
}

TEST_F(WeaponRig, AutomaticFireStartsPrimedAndFollowsTheTimeScale) {
    weapon->isOneShoot = false;
    weapon->fireRate = 0.2f;
    std::vector<int> counts;
    for (float scale : {1.0f, 0.5f}) {
        e.time().timeScale = scale;
        weapon->shots = 0;
        weapon->ActiveShoot(true);
        EXPECT_FLOAT_EQ(weapon->timer(), weapon->fireRate) << "primed on press";
        EXPECT_EQ(weapon->shots, 0) << "an automatic weapon waits for the frame";
        const double pressed = e.time().time;
        std::vector<double> t = ShotTimes(e, *weapon, 2.0);
        ASSERT_FALSE(t.empty());
        EXPECT_NEAR(t[0] - pressed, kFrame * scale, 1e-6)
            << "the first shot comes on the next frame";
        // One shot per fireRate of game time, give or take the frame that fires it.
        for (size_t i = 1; i < t.size(); ++i) {
            EXPECT_GE(t[i] - t[i - 1], weapon->fireRate - 1e-4) << "time scale " << scale;
            EXPECT_LE(t[i] - t[i - 1], weapon->fireRate + 2 * kFrame * scale + 1e-4)
                << "time scale " << scale;
        }
        counts.push_back(static_cast<int>(t.size()));
        weapon->ActiveShoot(false);
        EXPECT_EQ(weapon->timer(), 0.0f);
        const int held = weapon->shots;
        e.Frame(kFrame);
        EXPECT_EQ(weapon->shots, held) << "released: no more shots";
    }
    // Two real seconds: about nine shots at full speed, half as many in slow motion.
    EXPECT_GE(counts[0], 8);
    EXPECT_NEAR(counts[1], counts[0] / 2.0, 1.0);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 2);
}

TEST_F(WeaponRig, OneShotWeaponFiresOncePerPressAndReleaseShowsTheHiddenModel) {
    weapon->isOneShoot = true;
    weapon->fireRate = 0.1f;
    weapon->bulletTemplate = Ref<GameObject>(Bullet());
    weapon->ActiveShoot(true);
    EXPECT_EQ(weapon->shots, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(hide->activeSelf()) << "the loaded projectile left the weapon";
    for (int i = 0; i < 60; ++i) e.Frame(kFrame);
    EXPECT_EQ(weapon->shots, 1) << "the timer means nothing to a one-shot weapon";
    EXPECT_FALSE(hide->activeSelf()) << "nor does the half-interval reload";
    weapon->ActiveShoot(false);
    EXPECT_TRUE(hide->activeSelf());
    EXPECT_EQ(ends, 1);
    weapon->ActiveShoot(true);
    EXPECT_EQ(weapon->shots, 2);
}

TEST_F(WeaponRig, AutomaticFireShowsTheHiddenModelHalfAnIntervalAfterAShot) {
    weapon->isOneShoot = false;
    weapon->fireRate = 0.4f;
    weapon->bulletTemplate = Ref<GameObject>(Bullet());
    weapon->ActiveShoot(true);
    e.Frame(kFrame);
    ASSERT_EQ(weapon->shots, 1);
    EXPECT_FALSE(hide->activeSelf());
    double shotAt = e.time().time;
    while (!hide->activeSelf() && e.time().time - shotAt < 1.0) e.Frame(kFrame);
    EXPECT_NEAR(e.time().time - shotAt, 0.2, kFrame + 1e-6);
    EXPECT_EQ(weapon->shots, 1);
}

TEST_F(WeaponRig, ProjectileFliesFromTheMuzzleTowardsTheAimPoint) {
    weapon->bulletTemplate = Ref<GameObject>(Bullet());
    weapon->shootForce = 6.0f;  // N·s on a 2 kg body: 3 m/s
    auto* registry = e.CreateGameObject("Registry")->AddComponent<SpawnedObjects>();
    GameObject* wall = e.CreateGameObject("Wall");
    wall->transform().setPosition({0, 0, 10});
    wall->AddComponent<BoxCollider>()->setSize({4, 4, 0.2f});
    e.Frame(kFrame);
    struct Case {
        const char* what;
        Vector3 look, up;
        bool hit;
        Vector3 aim;
    };
    const Case cases[] = {
        {"at the wall", {0, 0, 1}, {0, 1, 0}, true, {0, 0, 9.9f}},
        // Nothing in the way: the point 75 m down the ray still gives a shot.
        {"at the sky", {0, 1, 0}, {0, 0, -1}, false, {0, Weapon::kAimDistance, 0}},
    };
    for (const Case& c : cases) {
        camera->transform().setRotation(Quaternion::LookRotation(c.look, c.up));
        const int hitsBefore = weapon->hits;
        weapon->Shoot();
        EXPECT_EQ(weapon->hits - hitsBefore, c.hit ? 1 : 0) << c.what;
        EXPECT_LT(Vector3::Distance(weapon->lastAimPoint, c.aim), 1e-3f) << c.what;
        ASSERT_FALSE(registry->DestroyAtRefresh.empty());
        GameObject* b = registry->DestroyAtRefresh.back().get();
        const Vector3 muzzle = weapon->spawnPoint->position();
        const Vector3 dir = (c.aim - muzzle).normalized();
        EXPECT_LT(Vector3::Distance(b->transform().position(), muzzle), 1e-4f) << c.what;
        EXPECT_LT(Vector3::Distance(b->transform().forward(), dir), 1e-4f) << c.what;
        e.Frame(kFrame);
        EXPECT_LT(Vector3::Distance(b->GetComponent<Rigidbody>()->velocity(), dir * 3.0f), 1e-3f)
            << c.what;
    }
    EXPECT_EQ(weapon->shots, 2);
}

TEST_F(WeaponRig, ShotWithoutProjectileStillFlashesAndRaisesItsEvents) {
    GameObject* f = e.CreateGameObject("Flash", weapon->spawnPoint.get());
    auto* flash = f->AddComponent<ParticleSystem>();
    flash->playOnAwake = false;
    flash->looping = false;
    flash->duration = 0.05f;
    auto* sparks = e.CreateGameObject("Sparks", &f->transform())->AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->looping = false;
    weapon->flash = Ref<ParticleSystem>(flash);
    weapon->ActiveShoot(true);
    EXPECT_EQ(weapon->shots, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(flash->isEmitting());
    EXPECT_TRUE(sparks->isEmitting()) << "the flash's child effects play with it";
    EXPECT_TRUE(hide->activeSelf()) << "nothing was fired, so nothing was hidden";
    weapon->ActiveShoot(false);
    EXPECT_EQ(ends, 1);
}

// ---------------------------------------------------------------- the holder

struct Holder : ::testing::Test {
    Engine e{5};
    WeaponController* wc = nullptr;
    RigLayers* rig = nullptr;
    TwoBoneIK* left = nullptr;
    TwoBoneIK* right = nullptr;
    GameObject* weaponTemplate = nullptr;

    void SetUp() override {
        e.RegisterScene("H", [](Engine&) {});
        e.LoadSceneNow("H");
        GameObject* c = e.CreateGameObject("Character");
        wc = c->AddComponent<WeaponController>();
        rig = c->AddComponent<RigLayers>();
        rig->AddLayer("Aim", 1, false);
        rig->AddLayer("Grip", 1, false);
        left = c->AddComponent<TwoBoneIK>();
        right = c->AddComponent<TwoBoneIK>();
        for (auto* ik : {left, right}) {
            ik->setEnabled(false);
            rig->AddConstraint(1, ik);
        }
        wc->AimRigBuilder = Ref<RigLayers>(rig);
        wc->lHend = Ref<TwoBoneIK>(left);
        wc->rHand = Ref<TwoBoneIK>(right);
        wc->weaponPose = Ref<Transform>(&e.CreateGameObject("Grip", &c->transform())->transform());
        wc->_WeaponTr = {
            {{0, 90, 0}, {0.1f, 0.2f, 0.3f}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 10}, {0, 0, 20}},
            {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 0, 0}, {0, 0, 0}},
        };
        weaponTemplate = e.templates().Create("Gun");
        auto* w = weaponTemplate->AddComponent<Weapon>();
        w->lHendIK =
            Ref<Transform>(&e.CreateGameObject("L", &weaponTemplate->transform())->transform());
        w->rHandIK =
            Ref<Transform>(&e.CreateGameObject("R", &weaponTemplate->transform())->transform());
        w->isOneShoot = true;
        e.Frame(kFrame);
    }

    bool GripOn() const {
        return rig->IsLayerActive(WeaponController::kGripLayer) && left->enabled() &&
               right->enabled();
    }
};

TEST_F(Holder, SpawnedWeaponIsPosedForItsIdAndHeldInBothHands) {
    wc->SpawnWeapon(*weaponTemplate, 0);
    Weapon* w = wc->heldWeapon();
    ASSERT_TRUE(w);
    EXPECT_EQ(wc->heldId(), 0);
    EXPECT_EQ(w->transform().parent(), wc->weaponPose.get());
    EXPECT_LT(Vector3::Distance(w->transform().localPosition(), {0.1f, 0.2f, 0.3f}), 1e-6f);
    EXPECT_NEAR(w->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_LT(Vector3::Distance(w->rHandIK->localPosition(), {1, 0, 0}), 1e-6f);
    EXPECT_LT(Vector3::Distance(w->lHendIK->localPosition(), {-1, 0, 0}), 1e-6f);
    EXPECT_NEAR(w->rHandIK->localEulerAngles().z, 10.0f, 1e-3f);
    EXPECT_NEAR(w->lHendIK->localEulerAngles().z, 20.0f, 1e-3f);
    EXPECT_EQ(left->target.get(), w->lHendIK.get());
    EXPECT_EQ(right->target.get(), w->rHandIK.get());
    EXPECT_TRUE(GripOn());
    EXPECT_FALSE(rig->IsLayerActive(WeaponController::kAimLayer))
        << "the player controller turns aim on";

    // A second weapon replaces the first.
    Weapon* first = w;
    Ref<GameObject> firstObj(&first->gameObject());
    wc->SpawnWeapon(*weaponTemplate, 1);
    EXPECT_NE(wc->heldWeapon(), first);
    EXPECT_EQ(wc->heldId(), 1);
    EXPECT_EQ(left->target.get(), wc->heldWeapon()->lHendIK.get());
    e.Frame(kFrame);
    EXPECT_FALSE(firstObj) << "the old weapon is destroyed";
    EXPECT_EQ(wc->weaponPose->childCount(), 1);
}

TEST_F(Holder, DropTurnsTheRigOffAndDestroysTheWeapon) {
    wc->SpawnWeapon(*weaponTemplate, 0);
    wc->ActiveAimRig(true);
    Ref<GameObject> obj(&wc->heldWeapon()->gameObject());
    wc->Shoot(true);
    EXPECT_EQ(wc->heldWeapon()->shots, 1);
    wc->DropWeapon();
    EXPECT_FALSE(wc->heldWeapon());
    EXPECT_EQ(wc->heldId(), -1);
    EXPECT_FALSE(rig->IsLayerActive(WeaponController::kAimLayer));
    EXPECT_FALSE(GripOn());
    EXPECT_TRUE(left->target) << "targets stay as they were";
    e.Frame(kFrame);
    EXPECT_FALSE(obj);
    wc->Shoot(true);  // nothing held: nothing happens
    wc->Shoot(false);
}

TEST_F(Holder, AnIdWithoutAPoseChangesNothing) {
    wc->SpawnWeapon(*weaponTemplate, 0);
    Weapon* held = wc->heldWeapon();
    for (int bad : {2, -1}) {
        wc->SpawnWeapon(*weaponTemplate, bad);
        EXPECT_EQ(wc->heldWeapon(), held) << bad;
    }
    e.Frame(kFrame);
    EXPECT_EQ(wc->weaponPose->childCount(), 1);
}

}  // namespace
}  // namespace ty::testing
