#pragma once
// A car root with the controller's fields set by hand: the controller itself
// is disabled, so nothing but the test writes its velocity, inputs and state.
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "vehicles/RoadgripVehicleController.h"

namespace ty::testing {

struct CarStateFixture : ::testing::Test {
    static constexpr double kStep = 0.01;  // one fixed step per frame

    std::unique_ptr<Engine> engine = std::make_unique<Engine>(3);
    Engine& e = *engine;
    GameObject* car = nullptr;
    RoadgripVehicleController* controller = nullptr;

    CarStateFixture() {
        e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
        car = e.CreateGameObject("Car");
        controller = car->AddComponent<RoadgripVehicleController>();
        controller->setEnabled(false);
        controller->vehicleIsGrounded = true;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kStep);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }
};

}  // namespace ty::testing
