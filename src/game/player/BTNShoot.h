#pragma once
// Makes the fire button double as a look area, so the player aims while
// holding fire. The same button's own events fire the weapon.
#include "platform/core/Core.h"
#include "platform/ui/Controls.h"

namespace ty {

class BTNShoot : public Behaviour<BTNShoot>, public UiPointerHandler {
public:
    Ref<LookArea> _LookArea;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void VisitRefs(RefRemapper& r) override { r(_LookArea); }
};

}  // namespace ty
