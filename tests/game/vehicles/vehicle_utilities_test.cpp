// The body collider's friction by contact, collision sparks, the reset key
// and the car switcher.
#include <string>

#include "CarStateFixture.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "vehicles/CarSwitcher.h"
#include "vehicles/CollisionSpark.h"
#include "vehicles/CustomBodyFriction.h"
#include "vehicles/ResetVehicle.h"

namespace ty::testing {
namespace {

Collision TouchAt(Vector3 point, Vector3 impulse = {}) {
    Collision c;
    c.impulse = impulse;
    c.contacts.push_back(ContactPoint{point, {0, 1, 0}});
    return c;
}

struct Utilities : CarStateFixture {
    Utilities() { PhysicsWorld::Get(e); }
};

TEST_F(Utilities, TheBodyGripsOnlyOnItsUpperSideWhileAirborne) {
    auto* body = car->AddComponent<BoxCollider>();
    auto* friction = car->AddComponent<CustomBodyFriction>();
    friction->RoadgripVehicleController = controller;
    friction->bodyCollider = body;
    car->transform().setPosition({0, 3, 0});
    Frames(1);
    EXPECT_EQ(body->material.dynamicFriction, 0.0f);
    EXPECT_EQ(body->material.frictionCombine, PhysicMaterialCombine::Minimum);

    const struct {
        const char* what;
        bool grounded;
        float contactY;  // world; the car's origin is at 3
        float friction;
    } cases[] = {
        {"roof while airborne", false, 3.5f, 0.5f},
        {"underside while airborne", false, 2.5f, 0.0f},
        {"roof while grounded", true, 3.5f, 0.0f},
    };
    for (const auto& c : cases) {
        controller->vehicleIsGrounded = c.grounded;
        friction->CustomBodyFrictionLogic(TouchAt({0, c.contactY, 0}));
        EXPECT_EQ(body->material.dynamicFriction, c.friction) << c.what;
        EXPECT_EQ(body->material.staticFriction, c.friction) << c.what;
    }
    controller->vehicleIsGrounded = false;
    friction->CustomBodyFrictionLogic(TouchAt({0, 3.5f, 0}));
    controller->VehicleEvents.OnGrounded.Invoke();
    EXPECT_EQ(body->material.dynamicFriction, 0.0f) << "landing resets it";
    friction->CustomBodyFrictionLogic(TouchAt({0, 3.5f, 0}));
    friction->OnCollisionExit(Collision{});
    EXPECT_EQ(body->material.dynamicFriction, 0.0f) << "so does the contact ending";
}

TEST_F(Utilities, AMissingBodyColliderIsLogged) {
    LogCapture log;
    car->AddComponent<CustomBodyFriction>();
    Frames(1);
    EXPECT_TRUE(log.Contains("BodyFriction: bodyCollider is Null"));
}

TEST_F(Utilities, OnlyAHardHitMakesSparks) {
    GameObject* spark = e.templates().Create("Spark");
    auto* sparks = car->AddComponent<CollisionSpark>();
    sparks->CollisionSpark_template = spark;
    sparks->collision_sfx = AudioClip::SynthTone(2000.0f, 0.1f);
    Frames(1);
    ASSERT_TRUE(sparks->CollisionAudioSource);
    auto copiesAt = [&](Vector3 at) {
        int n = 0;
        for (const auto& root : e.activeScene().roots())
            if (root->name.find("Spark") != std::string::npos && root->transform().position() == at)
                ++n;
        return n;
    };
    sparks->OnCollisionEnter(TouchAt({1, 2, 3}, {0, 7000, 0}));
    EXPECT_EQ(copiesAt({1, 2, 3}), 0) << "the threshold itself is not enough";
    EXPECT_EQ(sparks->CollisionAudioSource->oneShotCount(), 0);
    sparks->OnCollisionEnter(TouchAt({1, 2, 3}, {0, 7001, 0}));
    EXPECT_EQ(copiesAt({1, 2, 3}), 1);
    EXPECT_EQ(sparks->CollisionAudioSource->oneShotCount(), 1);
    // A spark burns out: the copy is gone after its lifetime.
    sparks->sparkLifetime = 0.5f;
    sparks->OnCollisionEnter(TouchAt({4, 0, 0}, {0, 9000, 0}));
    Seconds(0.4);
    EXPECT_EQ(copiesAt({4, 0, 0}), 1);
    Seconds(0.2);
    EXPECT_EQ(copiesAt({4, 0, 0}), 0);
}

TEST_F(Utilities, TheResetKeyLiftsTheCarUprightKeepingItsHeading) {
    auto* input = e.AddSystem(std::make_unique<Input>());
    car->AddComponent<ResetVehicle>();
    car->transform().setPosition({4, 0.5f, -2});
    car->transform().setRotation(Quaternion::Euler(0, 30, 180));
    input->InjectKey(Key::R, true);
    Frames(2);
    EXPECT_LT(Vector3::Distance(car->transform().position(), {4, 1.5f, -2}), 1e-5f);
    EXPECT_LT(Quaternion::Angle(car->transform().rotation(), Quaternion::Euler(0, 30, 0)), 1e-2f);
    Frames(1);
    EXPECT_LT(Vector3::Distance(car->transform().position(), {4, 1.5f, -2}), 1e-5f)
        << "once per press";
}

TEST_F(Utilities, TheResetKeyWaitsForADriverOnlyWhenTiedToTheCar) {
    auto* input = e.AddSystem(std::make_unique<Input>());
    auto* reset = car->AddComponent<ResetVehicle>();
    const struct {
        bool tied, driven, resets;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tied " << c.tied << " driven " << c.driven);
        reset->vehicle = c.tied ? Ref<RoadgripVehicleController>(controller) : nullptr;
        controller->isActive = c.driven;
        car->transform().setPosition({0, 0, 0});
        input->InjectKey(Key::R, true);
        Frames(2);
        input->InjectKey(Key::R, false);
        Frames(1);
        EXPECT_NEAR(car->transform().position().y, c.resets ? ResetVehicle::kLift : 0.0f, 1e-5f);
    }
}

TEST_F(Utilities, TheSwitcherKeepsOneCarActive) {
    GameObject* cars[3];
    auto* switcher = e.CreateGameObject("Switcher")->AddComponent<CarSwitcher>();
    for (auto*& c : cars) {
        c = e.CreateGameObject("Car");
        switcher->cars.push_back(c);
    }
    Frames(1);
    EXPECT_TRUE(cars[0]->activeSelf());
    EXPECT_FALSE(cars[1]->activeSelf());
    EXPECT_FALSE(cars[2]->activeSelf());
    switcher->SwitchToCar(2);
    EXPECT_FALSE(cars[0]->activeSelf());
    EXPECT_TRUE(cars[2]->activeSelf());
    EXPECT_EQ(switcher->currentCarIndex, 2);
    switcher->SwitchToCar(7);
    EXPECT_TRUE(cars[2]->activeSelf()) << "an unknown index changes nothing";
    EXPECT_EQ(switcher->currentCarIndex, 2);
}

}  // namespace
}  // namespace ty::testing
