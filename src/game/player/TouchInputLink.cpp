/*
 * Connects the adapters to the touch hub by handing them functions to poll. Each function looks
 * the hub up again on every call, so no pointer to it is kept and a hub that goes away just reads
 * as no input. Sensitivity is pushed instead: the adapter refreshes once at Start and then on each
 * hub event.
 */
#include "game/player/TouchInputLink.h"

#include "game/player/InputSystemUI.h"
#include "platform/movement/InputAdapters.h"
#include "platform/ui/Controls.h"

namespace ty {

Vector2 TouchInputLink::JoystickAxes() {
    InputSystemUI* s = InputSystemUI::instance.get();
    return s && s->_Joystick ? s->_Joystick->Direction() : Vector2{};
}

bool TouchInputLink::JumpHeld() {
    InputSystemUI* s = InputSystemUI::instance.get();
    return s && s->isJumping;
}

Vector2 TouchInputLink::LookDelta() {
    InputSystemUI* s = InputSystemUI::instance.get();
    return s && s->_TouchField ? s->_TouchField->dragDelta() : Vector2{};
}

void TouchInputLink::Start() {
    if (!characterInput)
        characterInput = Ref<CharacterInputAdapter>(GetComponent<CharacterInputAdapter>());
    if (!cameraInput)
        cameraInput = Ref<CameraInputAdapter>(GetComponentInChildren<CameraInputAdapter>());
    if (CharacterInputAdapter* c = characterInput.get()) {
        c->SetMoveSource(&TouchInputLink::JoystickAxes);
        c->SetJumpSource(&TouchInputLink::JumpHeld);
        c->isMobile = true;
    }
    if (CameraInputAdapter* cam = cameraInput.get()) {
        cam->SetLookSource(&TouchInputLink::LookDelta);
        InputSystemUI* s = InputSystemUI::instance.get();
        // Movement, jump and look are already linked and will find a hub that appears later;
        // sensitivity needs one now, for its event.
        if (!s) return;
        cam->SetSensitivitySource([] {
            InputSystemUI* hub = InputSystemUI::instance.get();
            return hub ? hub->_sensivityLook : InputSystemUI::kDefaultSensitivity;
        });
        // The source must be set before this first refresh. The listener covers later changes,
        // including the hub's own Start if it runs after this one.
        cam->RefreshSensitivity();
        s->ChangeSensivity.AddListener(cam, &CameraInputAdapter::RefreshSensitivity);
    }
}

}  // namespace ty
