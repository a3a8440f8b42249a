#pragma once
// The gearbox: a displayed speed in whole km/h, a gear that follows it, and on
// an up-shift under power a shift sound and a short throttle cut. Shifts while
// braking, reversing or airborne change the number silently. Every frame.
#include <array>

#include "platform/core/Core.h"

namespace ty {

class AudioSystem;
class RoadgripVehicleController;

class GearSystem : public Behaviour<GearSystem> {
public:
    static constexpr int kGears = 5;
    static constexpr float kShiftCutSeconds = 0.3f;
    static constexpr float kShiftEngineVolume = 0.5f;

    float VehicleSpeed = 0.0f;  // whole km/h
    int currentGear = 1;
    Ref<RoadgripVehicleController> vehicleController;
    std::array<int, kGears> gearSpeeds{40, 80, 120, 160, 220};  // top km/h of gears 1..5
    Ref<ty::AudioSystem> AudioSystem;
    int currentGearTemp = 0;

    int CurrentGearProperty() const { return currentGearTemp; }
    void SetCurrentGearProperty(int value);

    void Start() override;
    void Update() override;
    void gearShift();
    Routine shiftingGear();
    void VisitRefs(RefRemapper& r) override;

private:
    // Speed in km/h from the car's local velocity, ignoring climb and fall while airborne.
    float MeasuredSpeed() const;
};

}  // namespace ty
