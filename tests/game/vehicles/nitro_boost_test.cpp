// Nitro timelines in fixed steps: how each activation mode starts and ends a
// boost, the lock-out after it, the force it adds and its notifications.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CarStateFixture.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/NitroBoost.h"

namespace ty::testing {
namespace {

struct Nitro : CarStateFixture {
    Input* input = nullptr;
    Rigidbody* body = nullptr;
    NitroBoost* nitro = nullptr;
    GameObject* vfx = nullptr;
    std::vector<std::string> log;  // notifications and template events, in order

    Nitro() {
        input = e.AddSystem(std::make_unique<Input>());
        PhysicsWorld::Get(e);
        body = car->AddComponent<Rigidbody>();
        body->setUseGravity(false);
        vfx = e.CreateGameObject("Flames", &car->transform());
        nitro = car->AddComponent<NitroBoost>();
        nitro->vehicleBody = body;
        nitro->nitroVfx = vfx;
        nitro->boostLoopClip = AudioClip::SynthEngineLoop(110.0f);
        nitro->boostEvents.onBoostStart.AddListener([this] { log.push_back("event start"); });
        nitro->boostEvents.onCooldownEnd.AddListener([this] { log.push_back("event ready"); });
        Frames(1);
        nitro->OnBoostStart.Add([this] { log.push_back("start"); });
        nitro->OnBoostEnd.Add([this] { log.push_back("end"); });
        nitro->OnBoostCooldownStart.Add([this] { log.push_back("cooldown"); });
        nitro->OnBoostCooldownEnd.Add([this] { log.push_back("ready"); });
    }

    void Key(bool down) { input->InjectKey(Key::Shift, down); }
    // Seconds until `done` holds, or -1 when it does not within `limit`.
    double SecondsUntil(double limit, const std::function<bool()>& done) {
        for (int i = 1; i <= static_cast<int>(limit / kStep); ++i) {
            Frames(1);
            if (done()) return i * kStep;
        }
        return -1;
    }
};

TEST_F(Nitro, HoldEndsOnReleaseAndLocksOutForDurationPlusCooldown) {
    Key(true);
    Frames(2);  // the key reaches the game at the next frame
    ASSERT_TRUE(nitro->IsBoosting());
    EXPECT_TRUE(vfx->activeSelf());
    EXPECT_TRUE(nitro->audioSource->isPlaying()) << "the loop";
    Seconds(2);
    Key(false);
    Frames(2);
    EXPECT_FALSE(nitro->IsBoosting());
    EXPECT_FALSE(vfx->activeSelf());
    EXPECT_FALSE(nitro->audioSource->isPlaying());
    EXPECT_TRUE(nitro->IsCooldownActive());
    EXPECT_NEAR(nitro->GetRemainingCooldownTime(), 15.0f, 0.03f)
        << "the whole lock-out runs after an early release";
    Key(true);
    const double locked = SecondsUntil(16, [&] { return nitro->IsBoosting(); });
    EXPECT_NEAR(locked, 15.0, 0.03) << "held again: it starts once the lock-out is over";
    const std::vector<std::string> expected{"event start", "start", "end",         "cooldown",
                                            "event ready", "ready", "event start", "start"};
    EXPECT_EQ(log, expected);
}

TEST_F(Nitro, TiedToACarTheKeyBoostsOnlyWhileSomeoneDrives) {
    nitro->vehicle = controller;
    controller->isActive = false;
    Key(true);
    Frames(3);
    EXPECT_FALSE(nitro->IsBoosting()) << "a parked car ignores the key";
    controller->isActive = true;
    Frames(2);
    EXPECT_TRUE(nitro->IsBoosting());
    controller->isActive = false;  // the driver gets out with the key still held
    Frames(1);
    EXPECT_FALSE(nitro->IsBoosting());
}

TEST_F(Nitro, TheGamepadsBButtonHoldsItAsTheKeyDoes) {
    input->InjectKey(Key::JoystickB, true);
    Frames(2);
    EXPECT_TRUE(nitro->IsBoosting());
    input->InjectKey(Key::JoystickB, false);
    Frames(2);
    EXPECT_FALSE(nitro->IsBoosting());
}

TEST_F(Nitro, ModesStartAndEndTheBoostTheirOwnWay) {
    struct Case {
        const char* what;
        ActivationMode mode;
        double pressFor;       // seconds the key is held from the start
        double secondPressAt;  // a second tap, or negative
        double boostLasts;
    };
    const Case cases[] = {
        {"hold: held throughout runs the full duration", ActivationMode::Hold, 7, -1, 5},
        {"single use: a tap runs the full duration", ActivationMode::SingleUse, 0.1, -1, 5},
        {"toggle: a second tap ends it", ActivationMode::Toggle, 0.1, 1.0, 1.0},
        {"toggle: holding the key is one press", ActivationMode::Toggle, 3, -1, 5},
    };
    for (const Case& c : cases) {
        log.clear();
        nitro->activationMode = c.mode;
        nitro->cooldownTimer = 0;
        nitro->isCooldownActive = false;
        Key(true);
        double boosted = 0, t = 0;
        bool released = false, tapped = false;
        for (; t < 8.0; t += kStep) {
            if (!released && t >= c.pressFor) {
                Key(false);
                released = true;
            }
            if (c.secondPressAt >= 0 && !tapped && t >= c.secondPressAt) {
                Key(true);
                tapped = true;
            } else if (tapped && t >= c.secondPressAt + 0.1) {
                Key(false);
            }
            Frames(1);
            if (nitro->IsBoosting()) boosted += kStep;
        }
        Key(false);
        Frames(2);
        EXPECT_NEAR(boosted, c.boostLasts, 0.05) << c.what;
        EXPECT_EQ(std::count(log.begin(), log.end(), "start"), 1) << c.what;
    }
}

TEST_F(Nitro, TheForceGrowsByTypeAndStopsAtMaxSpeed) {
    struct Case {
        const char* what;
        BoostType type;
        float startSpeed;  // m/s along the car's forward axis
        float maxSpeed;
        float gained;  // m/s after 1 s with boostPower 10 on 1 kg
    };
    const Case cases[] = {
        {"linear", BoostType::Linear, 0, 100, 10.0f},
        {"exponential: power times elapsed time", BoostType::Exponential, 0, 100, 5.0f},
        {"curve: linear 0 to 1 over the duration", BoostType::CustomCurve, 0, 100, 1.0f},
        {"at max speed: no force", BoostType::Linear, 20, 20, 0.0f},
        {"no limit", BoostType::Linear, 200, 0, 10.0f},
    };
    nitro->activationMode = ActivationMode::SingleUse;  // no key: Hold would end it at once
    for (const Case& c : cases) {
        nitro->EndBoost();
        nitro->cooldownTimer = 0;
        nitro->boostType = c.type;
        nitro->boostPower = 10.0f;
        nitro->maxSpeed = c.maxSpeed;
        body->setVelocity({0, 0, c.startSpeed});
        nitro->StartBoost();
        Seconds(1);
        EXPECT_NEAR(body->velocity().z - c.startSpeed, c.gained, 0.15f) << c.what;
        EXPECT_NEAR(nitro->GetRemainingBoostTime(), 4.0f, 0.02f) << c.what << ": the timer runs";
    }
}

TEST_F(Nitro, TheDirectionFollowsTheCar) {
    car->transform().setRotation(Quaternion::Euler(0, 90, 0));  // forward is +X
    struct Case {
        BoostDirection direction;
        Vector3 custom;
        Vector3 along;
    };
    const Case cases[] = {
        {BoostDirection::Forward, {}, {1, 0, 0}},
        {BoostDirection::Backward, {}, {-1, 0, 0}},
        {BoostDirection::Custom, {0, 1, 0}, {0, 1, 0}},
        {BoostDirection::Custom, {0, 0, -1}, {-1, 0, 0}},
    };
    nitro->activationMode = ActivationMode::SingleUse;  // no key: Hold would end it at once
    for (const Case& c : cases) {
        nitro->EndBoost();
        nitro->cooldownTimer = 0;
        nitro->boostDirection = c.direction;
        nitro->customBoostDirection = c.custom;
        body->setVelocity({});
        nitro->StartBoost();
        Seconds(0.5);
        const Vector3 v = body->velocity();
        EXPECT_GT(Vector3::Dot(v.normalized(), c.along), 0.999f)
            << v.x << ", " << v.y << ", " << v.z;
    }
}

TEST_F(Nitro, ARemovedSubscriberHearsNothing) {
    int heard = 0;
    const int id = nitro->OnBoostStart.Add([&] { ++heard; });
    nitro->StartBoost();
    nitro->EndBoost();
    nitro->cooldownTimer = 0;
    nitro->OnBoostStart.Remove(id);
    nitro->StartBoost();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "start"), 2) << "the others still hear";
}

}  // namespace
}  // namespace ty::testing
