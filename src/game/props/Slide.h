#pragma once
// A slide: pushes every body part inside it along its forward axis at `power`
// m/s² (each part inside pushes the whole ragdoll, so a body lying across it
// goes faster). With isActiveRagdoll, a part entering it knocks over every
// character within kKnockRadius on `_LayerMask`.
#include "platform/core/Core.h"
#include "platform/physics/PhysicsTypes.h"

namespace ty {

class Slide : public Behaviour<Slide> {
public:
    static constexpr float kKnockRadius = 4.0f;

    float power = 20.0f;
    LayerMask _LayerMask = LayerMask::Everything();
    bool isActiveRagdoll = true;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
};

}  // namespace ty
