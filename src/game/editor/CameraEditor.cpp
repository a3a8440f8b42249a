#include "game/editor/CameraEditor.h"

#include "game/player/InputSystemUI.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Controls.h"

namespace ty {

void CameraEditor::VisitRefs(RefRemapper& r) {
    r(Camera);
    r(_joystick);
    r(_Body);
}

void CameraEditor::Start() {
    if (InputSystemUI* hub = InputSystemUI::instance.get()) _joystick = hub->_Joystick;
}

void CameraEditor::FixedUpdate() {
    if (!_Body || !Camera) return;
    Vector2 stick = _joystick ? _joystick->Direction() : Vector2{};
    _Body->setVelocity((Camera->right() * stick.x + Camera->forward() * stick.y) * moveSpeed);
}

void CameraEditor::PlusPositionAtCopy() {
    Vector3 p = transform().position() + transform().right();
    if (_Body)
        _Body->setPosition(p);
    else
        transform().setPosition(p);
}

}  // namespace ty
