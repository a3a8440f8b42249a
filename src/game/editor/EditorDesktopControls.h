#pragma once
// The editor's keyboard and mouse, beside its on-screen controls, in the
// Editor state only and never under the pause, the key list or an
// advertisement: W A S D / arrows fly, E and Q rise and sink, Shift flies
// faster, the right mouse button held turns the view; a left click outside
// the interface picks up what the view rests on, or places what is held; the
// wheel sets the hold distance of what is held; Delete deletes, Ctrl+D copies, Ctrl+Z undoes,
// Ctrl+Y and Ctrl+Shift+Z redo. With Ctrl held the fly keys stay still, so
// the shortcuts do not move the camera.
#include <span>

#include "game/player/DesktopControls.h"
#include "platform/core/Core.h"

namespace ty {

class CameraEditor;
class Input;
class EditorStateUI;

// The editor's rows of the key list, in the order it shows them.
std::span<const KeyBinding> EditorKeyBindings();

class EditorDesktopControls : public Behaviour<EditorDesktopControls> {
public:
    static constexpr float kFastFactor = 3.0f;
    static constexpr float kMouseLookDegrees = 2.5f;  // per unit of "Mouse X" / "Mouse Y"
    static constexpr float kWheelMetres = 1.0f;       // per wheel line

    Ref<CameraEditor> camera;
    Ref<EditorStateUI> panels;

    void Update() override;
    void OnDisable() override;
    void VisitRefs(RefRemapper& r) override;

private:
    void StopFlying();
    // Not on a control: on the world, or on the look area that lies over it.
    bool ClickOnWorld(const Input& in) const;
};

}  // namespace ty
