#pragma once
// Feeds the character's input adapters from the scene's InputSystemUI: the
// walker reads the on-screen joystick and jump button, the camera rig the
// look area's drag delta times the look multiplier, which follows the
// sensitivity setting through InputSystemUI::ChangeSensivity.
#include "platform/core/Core.h"
#include "platform/movement/InputAdapters.h"

namespace ty {

class TouchInputLink : public Behaviour<TouchInputLink> {
public:
    // Absent: the adapter on this object / the first in its children.
    Ref<CharacterInputAdapter> characterInput;
    Ref<CameraInputAdapter> cameraInput;

    void Start() override;
    void VisitRefs(RefRemapper& r) override {
        r(characterInput);
        r(cameraInput);
    }

    // The sources the adapters poll; 0 / false without an InputSystemUI.
    static Vector2 JoystickAxes();
    static bool JumpHeld();
    static Vector2 LookDelta();
};

}  // namespace ty
