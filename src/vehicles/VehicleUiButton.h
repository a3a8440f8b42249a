#pragma once
// An on-screen car pedal or steering button, and the record of the five that
// the touch interface owns. A button is held from the pointer going down on it
// until that pointer goes up.
#include "platform/core/Core.h"
#include "platform/ui/UiTypes.h"

namespace ty {

class VehicleUiButton : public Behaviour<VehicleUiButton>, public UiPointerHandler {
public:
    bool isPressed = false;

    void OnPointerDown(const PointerEventData&) override { isPressed = true; }
    void OnPointerUp(const PointerEventData&) override { isPressed = false; }
    // Hidden with its panel: a finger lifted while it was hidden never reaches it.
    void OnDisable() override { isPressed = false; }
};

struct MobileCarInput {
    Ref<VehicleUiButton> steerLeft;
    Ref<VehicleUiButton> steerRight;
    Ref<VehicleUiButton> accelerate;
    Ref<VehicleUiButton> decelerate;
    Ref<VehicleUiButton> handBrake;

    void VisitRefs(RefRemapper& r) {
        r(steerLeft);
        r(steerRight);
        r(accelerate);
        r(decelerate);
        r(handBrake);
    }
};

}  // namespace ty
