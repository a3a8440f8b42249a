#pragma once
// One dart stuck in a Darts board: kinematic until a collider tagged
// "RagdollPart" or "Car" touches it outside the editor, then it falls once
// until the board resets it. Main thread only.
#include "platform/core/Core.h"

namespace ty {

class Darts;
class Rigidbody;

class DartsPart : public Behaviour<DartsPart> {
public:
    Ref<Darts> _Darts;
    Ref<Rigidbody> _Body;

    void OnCollisionEnter(const Collision& collision) override;
    // Local pose zero, body kinematic, armed again.
    void ResetState();
    bool activated() const { return isActivated; }
    void VisitRefs(RefRemapper& r) override;

private:
    bool isActivated = false;
};

}  // namespace ty
