#include "vehicles/GearSystem.h"

#include "vehicles/AudioSystem.h"
#include "vehicles/RoadgripVehicleController.h"

namespace ty {

namespace {
constexpr float kMsToKmh = 3.6f;
}

void GearSystem::Start() {
    vehicleController = Ref<RoadgripVehicleController>(GetComponent<RoadgripVehicleController>());
    currentGear = 1;
}

float GearSystem::MeasuredSpeed() const {
    Vector3 v = vehicleController->localVehicleVelocity;
    if (!vehicleController->vehicleIsGrounded) v = Vector3::ProjectOnPlane(v, transform().up());
    return v.magnitude() * kMsToKmh;
}

void GearSystem::Update() {
    if (!vehicleController) return;
    VehicleSpeed = Mathf::Round(MeasuredSpeed());
    gearShift();
}

void GearSystem::gearShift() {
    // At or below the first threshold the gear is left alone, so a car that
    // brakes hard from high speed straight to a stop keeps its gear.
    for (int i = 0; i < kGears && VehicleSpeed > static_cast<float>(gearSpeeds[i]); ++i)
        currentGear = i + 1;
    if (currentGear != CurrentGearProperty()) SetCurrentGearProperty(currentGear);
}

void GearSystem::SetCurrentGearProperty(int value) {
    currentGearTemp = value;
    ty::AudioSystem* sounds = AudioSystem.get();
    if (vehicleController) {
        RoadgripVehicleController& car = *vehicleController;
        const bool gearSoundBusy = sounds && sounds->GearSound && sounds->GearSound->isPlaying();
        if (car.accelerationInput > 0.0f && car.localVehicleVelocity.z > 0.0f && !gearSoundBusy &&
            car.vehicleIsGrounded) {
            car.VehicleEvents.OnGearChange.Invoke();
            if (sounds && sounds->GearSound) sounds->GearSound->Play();
            StartCoroutine(shiftingGear());
        }
    }
    if (sounds && sounds->engineSound) sounds->engineSound->volume = kShiftEngineVolume;
}

Routine GearSystem::shiftingGear() {
    vehicleController->CanAccelerate = false;
    co_await WaitSeconds{kShiftCutSeconds};
    if (vehicleController) vehicleController->CanAccelerate = true;
}

void GearSystem::VisitRefs(RefRemapper& r) {
    r(vehicleController);
    r(AudioSystem);
}

}  // namespace ty
