#pragma once
// Puts a stuck or overturned car back on its wheels (R), and the quit and
// restart actions of the driving test scenes.
#include "platform/core/Core.h"

namespace ty {

class ResetVehicle : public Behaviour<ResetVehicle> {
public:
    static constexpr float kLift = 1.0f;  // metres

    void Update() override;
    void resetVehicle();
    void Quit();
    void ResetScene();
};

}  // namespace ty
