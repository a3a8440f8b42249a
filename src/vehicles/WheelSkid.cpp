#include "vehicles/WheelSkid.h"

#include "vehicles/Skidmarks.h"
#include "vehicles/TireSmoke.h"

namespace ty {

void WheelSkid::Start() {
    if (smoke) {
        // The emitter sits one wheel radius up the parent's axis.
        const Transform* parent = transform().parent();
        const Transform& base = parent ? *parent : transform();
        smoke->transform().setPosition(base.position() + base.up() * radius);
    }
    skidSound = GetComponent<AudioSource>();
    if (skidSound) skidSound->mute = true;
}

void WheelSkid::Quiet() {
    if (smoke) smoke->stopSmoke();
    if (skidSound) skidSound->mute = true;
}

void WheelSkid::SkidLogic() {
    if (skidTotal <= 0.0f) {
        Quiet();
        lastSkid = -1;
        return;
    }
    const float o = Mathf::Clamp01(skidTotal);
    if (skidmarks) lastSkid = skidmarks->AddSkidMark(skidPoint, normal, o, lastSkid);
    if (!smoke) return;  // without smoke the screech stays as it was
    if (o > kSmokeIntensity) {
        smoke->playSmoke();
        if (skidSound) {
            skidSound->mute = false;
            skidSound->volume = Mathf::Clamp01(o / 3.0f);
        }
    } else {
        Quiet();
    }
}

void WheelSkid::VisitRefs(RefRemapper& r) {
    r(skidmarks);
    r(smoke);
    r(skidSound);
}

}  // namespace ty
