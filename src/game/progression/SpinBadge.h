#pragma once
// The badge on a button that opens the spin wheel: shown while a free spin is
// ready, hidden without a wheel.
#include "platform/core/Core.h"

namespace ty {

class SpinBadge : public Behaviour<SpinBadge> {
public:
    Ref<GameObject> badge;

    void Update() override;
    void VisitRefs(RefRemapper& r) override { r(badge); }
};

}  // namespace ty
