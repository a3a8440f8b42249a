#pragma once
// Keyboard, mouse and gamepad beside the on-screen controls. Space / A hold
// the jump button; F kicks, Q punches, V changes the camera view and E / pad
// Y gets in a car exactly while their buttons are on screen; R turns the character into a ragdoll
// (Player state), Enter restarts (outside the editor); the left mouse button
// (outside the interface, or on the look area) and the triggers fire (not in
// the editor, whose own keys are EditorDesktopControls'). Esc
// opens or closes the pause (settings included; it closes the key list
// first), F1 shows or hides the key list; all but Esc and F1 are off while
// paused. Walking and mouse look reach the character through its input
// adapters' desktop fall-backs; F11 and F12 belong to the window.
#include <span>

#include "platform/core/Core.h"

namespace ty {

// One row of the key list shown in game (F1) and in the README.
struct KeyBinding {
    const char* keys;
    const char* action;
};

// Every key the game answers, in the order the list shows them.
std::span<const KeyBinding> DesktopKeyBindings();

// The pause, the key list or a full-screen advertisement covers the game: no
// play or editor key reaches it.
bool DesktopKeysBlocked(const Engine& engine);

class DesktopControls : public Behaviour<DesktopControls> {
public:
    void Update() override;
    void OnDisable() override;

private:
    bool jumpHeld_ = false;
    bool firing_ = false;
};

}  // namespace ty
