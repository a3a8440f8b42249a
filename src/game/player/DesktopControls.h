#pragma once
// Keyboard, mouse and gamepad beside the on-screen controls: Space / A hold
// the jump button, the left mouse button (outside the interface, or on the
// look area) and the triggers fire, R turns the character into a ragdoll,
// Enter restarts and Esc opens or closes the pause (settings included); all
// but Esc are off while paused. Walking and mouse look reach the character
// through its input adapters' desktop fall-backs.
#include "platform/core/Core.h"

namespace ty {

class DesktopControls : public Behaviour<DesktopControls> {
public:
    void Update() override;
    void OnDisable() override;

private:
    bool jumpHeld_ = false;
    bool firing_ = false;
};

}  // namespace ty
