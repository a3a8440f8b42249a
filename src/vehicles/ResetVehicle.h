#pragma once
// Puts a stuck or overturned car back on its wheels (R), and the quit and
// restart actions of the driving test scenes.
#include "platform/core/Core.h"

namespace ty {

class RoadgripVehicleController;

class ResetVehicle : public Behaviour<ResetVehicle> {
public:
    static constexpr float kLift = 1.0f;  // metres

    // When set, the key resets the car only while it has a driver (R also means
    // other things on foot).
    Ref<RoadgripVehicleController> vehicle;

    void Update() override;
    void resetVehicle();
    void Quit();
    void ResetScene();
    void VisitRefs(RefRemapper& r) override { r(vehicle); }
};

}  // namespace ty
