#pragma once
// The double gate: the main character walking through it gets two more of
// itself, once a rewarded advertisement pays out (at once with no ads manager).
#include "platform/core/Core.h"

namespace ty {

class GateX2 : public Behaviour<GateX2> {
public:
    static constexpr const char* kPlacement = "gate+2";

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ty
