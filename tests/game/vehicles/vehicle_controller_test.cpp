// The car's physics step on a flat or tilted static floor: steering, the
// airborne rule, the springs, drive and brakes, drift grip, parking, slope
// holding, the wheel meshes and the grounded events.
#include <gtest/gtest.h>

#include <cmath>

#include "CarFixture.h"
#include "platform/core/Log.h"

namespace ty::testing {
namespace {

using Car = CarFixture;

TEST_F(Car, SteeringGivesTheInnerWheelTheLargerAngleAndCounterSteersOnlyWhenSlidingForward) {
    struct Case {
        float steer;
        bool autoCounterSteer;
        Vector3 localVelocity;
        bool counterSteers;
    };
    const Case cases[] = {
        {0, false, {3, 0, 10}, false},    // sliding, but counter-steer is off
        {0, true, {0.5f, 0, 10}, false},  // 0.5 m/s sideways is not a slide
        {0, true, {3, 0, -10}, false},    // reversing
        {0, true, {3, 0, 10}, true},     {0, true, {-3, 0, 10}, true},
        {1, false, {0, 0, 5}, false},    {-1, false, {0, 0, 5}, false},
    };
    Floor();
    GameObject* tmpl = Template();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "steer " << c.steer << " vx " << c.localVelocity.x
                                          << " vz " << c.localVelocity.z);
        Spawn(tmpl, {0, kRideHeight, 0});
        car->AutoCounterSteer = c.autoCounterSteer;
        Settle(0.5f);
        rb->setVelocity(c.localVelocity);
        StepWith(0, c.steer, 0);
        const float left = car->ackermennLeftAngle, right = car->ackermennRightAngle;
        EXPECT_NEAR(car->Wheels[0]->localEulerAngles().x, 0, 1e-3f);
        if (c.counterSteers) {
            // Toward the slide, the same amount on both wheels.
            EXPECT_GT(std::fabs(left), 5.0f);
            EXPECT_FLOAT_EQ(left, right);
            EXPECT_GT(left * c.localVelocity.x, 0.0f);
        } else if (c.steer == 0) {
            EXPECT_EQ(left, 0.0f);
            EXPECT_EQ(right, 0.0f);
        } else {
            const float inner = c.steer > 0 ? right : left, outer = c.steer > 0 ? left : right;
            EXPECT_GT(std::fabs(inner), std::fabs(outer));
            EXPECT_GT(inner * c.steer, 0.0f);
            EXPECT_GT(outer * c.steer, 0.0f);
            EXPECT_LT(std::fabs(inner), 45.0f);
            // The wheel's own yaw is the angle times the turn curve (1 here).
            EXPECT_NEAR(Mathf::DeltaAngle(0, car->Wheels[1]->localEulerAngles().y), right, 1e-2f);
        }
        e.Destroy(&car->gameObject());
        e.Frame(0.0);
    }
}

TEST_F(Car, OneWheelOnTheGroundIsAirborneAndTwoAreGrounded) {
    for (int wheelsDown : {1, 2}) {
        SCOPED_TRACE(wheelsDown);
        // Narrow pads under the left wheels only, 0.7 m below their hard points.
        const float y = 10.0f;
        GameObject* front = Pad({-0.8f, y - 0.7f, 1.3f}, {0.3f, 0.2f, 0.3f});
        GameObject* rear =
            wheelsDown == 2 ? Pad({-0.8f, y - 0.7f, -1.3f}, {0.3f, 0.2f, 0.3f}) : nullptr;
        Spawn({0, y, 0});
        car->airAngularDrag = 0.3f;
        rb->setVelocity({3, 0, 5});
        StepWith(1, 0, 0);
        const Vector3 v = rb->velocity();
        if (wheelsDown == 1) {
            EXPECT_FALSE(car->vehicleIsGrounded);
            EXPECT_FLOAT_EQ(rb->angularDrag(), 0.3f);
            EXPECT_NEAR((rb->centerOfMass() - Vector3{0, -0.2f, 0}).magnitude(), 0, 1e-5f);
            // No drive, no grip: the level car keeps its ground-plane speed.
            EXPECT_NEAR(v.x, 3, 1e-3f);
            EXPECT_NEAR(v.z, 5, 1e-3f);
        } else {
            EXPECT_TRUE(car->vehicleIsGrounded);
            EXPECT_FLOAT_EQ(rb->angularDrag(), 1.0f);
            EXPECT_GT(v.z, 5.05f);
            EXPECT_LT(v.x, 3.0f);
        }
        e.Destroy(&car->gameObject());
        e.Destroy(front);
        if (rear) e.Destroy(rear);
        e.Frame(0.0);
    }
}

TEST_F(Car, ALightlyCompressedSpringHasNoDamping) {
    // Hard points at height h above the floor: the cast meets it at distance h.
    struct Case {
        float height;
        bool damped;
    };
    const float maxSpring = kWheelDrop + 0.1f + kRadius;
    for (const Case c :
         {Case{0.94f, false}, Case{0.92f, false}, Case{0.85f, true}, Case{0.75f, true}}) {
        SCOPED_TRACE(c.height);
        GameObject* floor = Floor();
        Spawn({0, c.height, 0});
        rb->setUseGravity(false);
        rb->setVelocity({0, -2, 0});
        StepWith(0, 0, 0);
        ASSERT_TRUE(car->vehicleIsGrounded);
        const float d = car->wheelHits[0].distance;
        EXPECT_NEAR(d, c.height, 2e-3f);
        const float offset = (maxSpring + 0.1f - d) / (maxSpring - kRadius - 0.1f);
        EXPECT_NEAR(car->offset_Prev[0], offset, 1e-3f);
        const float spring = offset * offset * car->springForce;
        if (c.damped)
            EXPECT_GT(car->suspensionForce[0], spring + 100.0f);
        else
            EXPECT_NEAR(car->suspensionForce[0], spring, 1.0f);
        e.Destroy(&car->gameObject());
        e.Destroy(floor);
        e.Frame(0.0);
    }
}

TEST_F(Car, ForwardSpeedChangeOfOneGroundedStep) {
    struct Case {
        const char* what;
        float vz, throttle, handbrake, acceleration;
        float expected;  // change of the forward speed
    };
    const float a = 10, top = 40;
    const Case cases[] = {
        {"throttle with travel follows the curve", 10, 1, 0, a, kDt * a * (1 - 10 / top)},
        {"throttle against travel gets the boost", -10, 1, 0, a, kDt * a * (10 / top + 1)},
        {"reverse throttle while rolling forward", 10, -1, 0, a, -kDt * a * (10 / top + 1)},
        {"the least throttle switches rolling resistance off", 5, 0.01f, 0, 0, 0},
        {"no throttle rolls out", 5, 0, 0, 0, -kDt * 2.0f},
        {"rolling out slowly", 0.5f, 0, 0, 0, -kDt * 2.0f * 0.5f},
        {"the handbrake overrides the throttle", 5, 1, 1, a, -kDt * 50.0f},
    };
    Floor();
    GameObject* tmpl = Template();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spawn(tmpl, {0, kRideHeight, 0});
        car->Acceleration = c.acceleration;
        Settle(0.5f);
        rb->setVelocity({0, rb->velocity().y, c.vz});
        rb->setAngularVelocity({0, 0, 0});
        StepWith(c.throttle, 0, c.handbrake);
        ASSERT_TRUE(car->vehicleIsGrounded);
        EXPECT_NEAR(LocalVelocity().z - c.vz, c.expected, 2e-3f);
        e.Destroy(&car->gameObject());
        e.Frame(0.0);
    }
}

TEST_F(Car, TheHandbrakeLocksTheWheelsAndLetsTheRearSlideUpToTheDriftLimit) {
    Floor();
    GameObject* tmpl = Template();
    // Sideways speed lost in one step at a drift angle, with and without the handbrake.
    auto sideLoss = [&](Vector3 v, float handbrake) {
        Spawn(tmpl, {0, kRideHeight, 0});
        Settle(0.5f);
        rb->setVelocity({v.x, rb->velocity().y, v.z});
        rb->setAngularVelocity({0, 0, 0});
        StepWith(0, 0, handbrake);
        const float loss = v.x - rb->velocity().x;
        e.Destroy(&car->gameObject());
        e.Frame(0.0);
        return loss;
    };
    const Vector3 drifting{3, 0, 10};  // about 17 degrees
    const float full = sideLoss(drifting, 0), reduced = sideLoss(drifting, 1);
    EXPECT_GT(full, 0.05f);
    // Front wheels at full grip, rear at 0.2: 0.6 of the grip.
    EXPECT_NEAR(reduced / full, 0.6f, 0.05f);
    const Vector3 spun{10, 0, 2};  // about 79 degrees, past the 60 degree limit
    EXPECT_NEAR(sideLoss(spun, 1), sideLoss(spun, 0), 1e-3f);

    // The wheel meshes roll with the ground, and stop on the handbrake.
    Spawn(tmpl, {0, kRideHeight, 0});
    Settle(0.5f);
    rb->setVelocity({0, 0, 5});
    Transform* mesh = car->Wheels[2]->GetChild(0);
    const Quaternion before = mesh->localRotation();
    StepWith(0, 0, 0);
    const Quaternion rolled = mesh->localRotation();
    EXPECT_GT(Quaternion::Angle(before, rolled), 1.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(0, rolled.eulerAngles().y), 0, 1e-3f);
    StepWith(0, 0, 1);
    EXPECT_LT(Quaternion::Angle(rolled, mesh->localRotation()), 1e-3f);
}

TEST_F(Car, AnEmptyCarHoldsItselfOnTheHandbrakeAndStops) {
    Floor();
    Spawn({0, kRideHeight, 0});
    Steps(50);
    rb->setVelocity({0, 0, 10});
    car->inputManager->SetScriptedInput(VehicleInputManager::Raw{0, 1, 0});  // nobody reads it
    Steps(300);
    EXPECT_FALSE(car->isActive);
    EXPECT_EQ(car->handbrakeInput, 1.0f);
    EXPECT_EQ(car->accelerationInput, 0.0f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_LT(car->transform().position().z, 3.0f);
}

TEST_F(Car, AParkedCarHoldsOnASlopeItCanStandOnAndSlidesOffASteeperOne) {
    for (float slope : {15.0f, 40.0f}) {
        SCOPED_TRACE(slope);
        // Nose down the slope (positive pitch about x tips +z down).
        GameObject* floor = Floor(slope);
        const Quaternion q = Quaternion::Euler(slope, 0, 0);
        Spawn(q * Vector3{0, kRideHeight, 0}, q);
        Steps(100);
        const Vector3 start = car->transform().position();
        Steps(200);
        const float moved = (car->transform().position() - start).magnitude();
        if (slope < car->slopeSlideAngle)
            EXPECT_LT(moved, 0.02f);
        else
            EXPECT_GT(moved, 0.2f);
        e.Destroy(&car->gameObject());
        e.Destroy(floor);
        e.Frame(0.0);
    }
}

TEST_F(Car, TheWheelMeshNeverRisesAboveItsTravel) {
    Floor();
    // Hard points 0.3 m above the floor: the wheels are pushed far up into the arches.
    Spawn({0, 0.3f, 0});
    const float maxSpring = car->MaxSpringDistance;
    const float limit = kRadius + car->maxWheelTravel - maxSpring;
    float highest = -1e9f;
    for (int i = 0; i < 200; ++i) {
        StepWith(0, 0, 1);
        for (int w = 0; w < 4; ++w) {
            const float y = car->Wheels[w]->localPosition().y;
            EXPECT_LE(y, limit + 1e-5f);
            highest = std::max(highest, y);
        }
    }
    EXPECT_NEAR(highest, limit, 1e-5f);  // the limit was reached, not just stayed under
}

TEST_F(Car, ReportsLandingAndTakeOffOncePerChange) {
    LogCapture log;
    Floor();
    Spawn({0, 3.0f, 0});
    car->springDamper = 3000;  // lands without bouncing back into the air
    int landed = 0, tookOff = 0;
    car->VehicleEvents.OnGrounded.AddListener([&] { ++landed; });
    car->VehicleEvents.OnTakeOff.AddListener([&] { ++tookOff; });
    Steps(10);
    EXPECT_FALSE(car->GroundedProperty());
    EXPECT_EQ(log.Count("Take off"), 0u);
    Steps(200);
    EXPECT_TRUE(car->GroundedProperty());
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(log.Count("Grounded"), 1u);
    rb->setVelocity({0, 12, 0});
    Steps(20);
    EXPECT_FALSE(car->GroundedProperty());
    EXPECT_EQ(tookOff, 1);
    EXPECT_EQ(log.Count("Take off"), 1u);
}

TEST_F(Car, WithoutAnInputManagerTheCarSaysSoAndDoesNothing) {
    LogCapture log;
    Floor();
    Spawn(Template(false), {0, kRideHeight, 0});
    EXPECT_TRUE(log.Contains("Input Manager is missing."));
    EXPECT_FALSE(car->usable);
    const Vector3 wheel = car->Wheels[0]->localPosition();
    Steps(20);
    EXPECT_EQ(car->Wheels[0]->localPosition().y, wheel.y);
    EXPECT_EQ(car->MaxSpringDistance, 0.0f);
}

}  // namespace
}  // namespace ty::testing
