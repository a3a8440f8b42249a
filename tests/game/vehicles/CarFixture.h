#pragma once
// A plain test car on a static floor, one fixed step per frame. The car's
// curves are flat (1 everywhere) except the throttle curve, which falls from 1
// at rest to 0 at top speed, so a test can work out each velocity change.
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "vehicles/RoadgripVehicleController.h"
#include "vehicles/VehicleInputManager.h"

namespace ty::testing {

struct CarFixture : ::testing::Test {
    static constexpr float kDt = 0.01f;
    static constexpr float kMass = 1000.0f;
    static constexpr float kRadius = 0.35f;
    static constexpr float kWheelDrop = 0.5f;  // wheels hang this far under the hard points
    // Roughly where the car rests above the floor with the default springs.
    static constexpr float kRideHeight = 0.85f;

    Engine e;
    RoadgripVehicleController* car = nullptr;
    Rigidbody* rb = nullptr;

    void SetUp() override { e.time().fixedDeltaTime = kDt; }

    // A static 400 x 400 slab whose top face passes through the origin, tilted about x.
    GameObject* Floor(float pitchDegrees = 0.0f) {
        GameObject* g = e.CreateGameObject("Floor");
        const Quaternion q = Quaternion::Euler(pitchDegrees, 0, 0);
        g->transform().SetPositionAndRotation(q * Vector3{0, -0.5f, 0}, q);
        g->AddComponent<BoxCollider>()->setSize({400, 1, 400});
        return g;
    }

    GameObject* Pad(Vector3 top, Vector3 size) {
        GameObject* g = e.CreateGameObject("Pad");
        g->transform().setPosition(top - Vector3{0, size.y * 0.5f, 0});
        g->AddComponent<BoxCollider>()->setSize(size);
        return g;
    }

    GameObject* Template(bool withInput = true) {
        GameObject* root = e.templates().Create("TestCar");
        auto* body = root->AddComponent<Rigidbody>();
        body->setMass(kMass);
        auto* box = root->AddComponent<BoxCollider>();
        box->setSize({1.8f, 0.6f, 4.0f});
        box->setCenter({0, 0.4f, 0});  // well clear of the floor
        if (withInput) root->AddComponent<VehicleInputManager>();
        auto* c = root->AddComponent<RoadgripVehicleController>();
        c->Acceleration = 10.0f;
        c->MaxSpeed = 40.0f;
        c->wheelRadius = kRadius;
        c->AccelerationCurve = AnimationCurve::Linear(0, 1, 1, 0);
        c->turnCurve = AnimationCurve::Constant(-1, 1, 1);
        c->sideFrictionCurve = AnimationCurve::Constant(0, 1, 1);
        c->forwardFrictionCurve = AnimationCurve::Constant(0, 1, 1);
        const Vector3 at[4] = {
            {-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* hp = e.CreateGameObject("HardPoint", &root->transform());
            GameObject* w = e.CreateGameObject("Wheel", &root->transform());
            w->transform().setLocalPosition(at[i] + Vector3{0, -kWheelDrop, 0});
            e.CreateGameObject("Mesh", &w->transform());
            c->HardPoints[i] = Ref<Transform>(&hp->transform());
            c->Wheels[i] = Ref<Transform>(&w->transform());
        }
        c->CenterOfMass_air =
            Ref<Transform>(&e.CreateGameObject("AirCentre", &root->transform())->transform());
        c->CenterOfMass_air->setLocalPosition({0, -0.2f, 0});
        c->VehicleBody =
            Ref<Transform>(&e.CreateGameObject("Body", &root->transform())->transform());
        return root;
    }

    RoadgripVehicleController* Spawn(GameObject* tmpl, Vector3 pos,
                                     Quaternion rot = Quaternion::identity()) {
        car = e.Instantiate(*tmpl->GetComponent<RoadgripVehicleController>(), pos, rot);
        rb = car->GetComponent<Rigidbody>();
        e.Frame(0.0);  // Start, no step yet
        return car;
    }
    RoadgripVehicleController* Spawn(Vector3 pos, Quaternion rot = Quaternion::identity()) {
        return Spawn(Template(), pos, rot);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kDt);
    }
    // One step with these latched inputs, as a driver's input latch would leave them.
    void StepWith(float throttle, float steer, float handbrake) {
        car->isActive = true;
        car->accelerationInput = throttle;
        car->steerInput = steer;
        car->handbrakeInput = handbrake;
        e.Frame(kDt);
    }
    // Parks on the floor until the springs have settled.
    void Settle(float seconds = 1.5f) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) StepWith(0, 0, 1);
    }
    Vector3 LocalVelocity() const {
        return car->transform().InverseTransformDirection(rb->velocity());
    }
};

}  // namespace ty::testing
