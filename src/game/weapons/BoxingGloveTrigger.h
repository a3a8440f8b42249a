#pragma once
// The glove's trigger volume: a ragdoll part entering it outside the editor
// sets the glove punching and throws the part's ragdoll along the punch
// direction at `power` m/s, standing or already tumbling. Main thread only.
#include "platform/core/Core.h"

namespace ty {

class BoxingGlove;

class BoxingGloveTrigger : public Behaviour<BoxingGloveTrigger> {
public:
    Ref<BoxingGlove> _Glove;
    // Its forward axis is the punch direction.
    Ref<Transform> vectorToMove;
    float power = 25.0f;
    int punches = 0;  // for reports and tests

    void OnTriggerEnter(Collider& other) override;
    void VisitRefs(RefRemapper& r) override;
};

}  // namespace ty
