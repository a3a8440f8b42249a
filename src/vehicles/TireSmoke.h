#pragma once
// Smoke off a skidding tyre: the particle effect on this object, stopped until asked.
#include "platform/core/Core.h"
#include "platform/render/ParticleSystem.h"

namespace ty {

class TireSmoke : public Behaviour<TireSmoke> {
public:
    Ref<ParticleSystem> smoke;

    void Awake() override;
    void playSmoke();
    void stopSmoke();
    void VisitRefs(RefRemapper& r) override { r(smoke); }
};

}  // namespace ty
