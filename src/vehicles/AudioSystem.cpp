#include "vehicles/AudioSystem.h"

#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "vehicles/GearSystem.h"
#include "vehicles/RoadgripVehicleController.h"

namespace ty {

namespace {
constexpr float kActiveInput = 0.1f;
constexpr float kLimiterBand = 0.05f;
constexpr float kLimiterDrop = 0.2f;
constexpr float kSpotSpeed = 5.0f;
}  // namespace

void AudioSystem::Start() {
    gearSystem = Ref<GearSystem>(GetComponent<GearSystem>());
    RoadgripVehicleController =
        Ref<ty::RoadgripVehicleController>(GetComponent<ty::RoadgripVehicleController>());
    vehicle_rb = Ref<Rigidbody>(GetComponent<Rigidbody>());
    if (engineSound) engineSound->pitch = minPitch;
}

void AudioSystem::soundManager() {
    if (!engineSound || !gearSystem || !RoadgripVehicleController) return;
    const auto& car = *RoadgripVehicleController;
    const GearSystem& gears = *gearSystem;
    const float dt = time().deltaTime;

    const int topIndex = Mathf::Clamp(gears.currentGear, 0, GearSystem::kGears - 1);
    const float top = static_cast<float>(gears.gearSpeeds[static_cast<size_t>(topIndex)]);
    const float t = Mathf::Clamp01(std::fabs(gears.VehicleSpeed) / top);
    const float target = minPitch + (maxPitch - minPitch) * t;

    const bool throttle = std::fabs(car.accelerationInput) > kActiveInput;
    AudioSource& engine = *engineSound;
    engine.volume = Mathf::MoveTowards(engine.volume, throttle ? 1.0f : 0.5f, dt);

    // The limiter bounces the note back down once it nears the top.
    auto revTowardsTop = [&](bool bounce) {
        engine.pitch = Mathf::MoveTowards(engine.pitch, maxPitch, dt);
        if (bounce && engine.pitch > maxPitch - kLimiterBand) engine.pitch -= kLimiterDrop;
    };
    if (car.vehicleIsGrounded) {
        const bool revvingOnTheSpot = throttle &&
                                      car.localVehicleVelocity.magnitude() < kSpotSpeed &&
                                      std::fabs(car.handbrakeInput) > kActiveInput;
        if (revvingOnTheSpot)
            revTowardsTop(true);
        else
            engine.pitch = Mathf::MoveTowards(engine.pitch, target, 2.0f * dt);
    } else if (!throttle) {
        engine.pitch = Mathf::MoveTowards(engine.pitch, target, dt);
    } else {
        revTowardsTop(gears.currentGear <= 1);
    }
}

void AudioSystem::VisitRefs(RefRemapper& r) {
    r(engineSound);
    r(GearSound);
    r(gearSystem);
    r(RoadgripVehicleController);
    r(vehicle_rb);
}

}  // namespace ty
