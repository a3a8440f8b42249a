#pragma once
// A bounce pad: a body part entering it sends its ragdoll off at `power` m/s,
// along the pad's up axis or, with AtPlayerPosition, away from the pad's
// centre. A standing character is knocked over first only with isActiveRagdoll;
// otherwise its kinematic bodies ignore the throw.
#include "platform/core/Core.h"

namespace ty {

class Bounce : public Behaviour<Bounce> {
public:
    float power = 15.0f;
    bool AtPlayerPosition = false;
    bool isActiveRagdoll = false;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ty
