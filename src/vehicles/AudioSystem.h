#pragma once
// The car's engine note: pitch climbs with speed through each gear, rises to
// a bouncing limiter when revved on the spot or in the air, and the volume
// swells under throttle. Also holds the gear-shift source the gearbox plays.
// Every frame. Main thread only.
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

namespace ty {

class GearSystem;
class RoadgripVehicleController;
class Rigidbody;

class AudioSystem : public Behaviour<AudioSystem> {
public:
    Ref<AudioSource> engineSound;
    Ref<AudioSource> GearSound;
    float minPitch = 0.6f;
    float maxPitch = 2.2f;
    // Taken from this object before the first frame.
    Ref<GearSystem> gearSystem;
    Ref<ty::RoadgripVehicleController> RoadgripVehicleController;
    Ref<Rigidbody> vehicle_rb;

    void Start() override;
    void Update() override { soundManager(); }
    void soundManager();
    void VisitRefs(RefRemapper& r) override;
};

}  // namespace ty
