#include "game/editor/CameraEditor.h"

#include <algorithm>
#include <cmath>

#include "game/player/InputSystemUI.h"
#include "platform/core/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Controls.h"

namespace ty {

void CameraEditor::VisitRefs(RefRemapper& r) {
    r(Camera);
    r(_joystick);
    r(_lookArea);
    r(_Body);
}

void CameraEditor::Start() {
    if (InputSystemUI* hub = InputSystemUI::instance.get()) {
        _joystick = hub->_Joystick;
        _lookArea = hub->_TouchField;
    }
}

void CameraEditor::Update() {
    if (_lookArea && _lookArea->pressed()) {
        Vector2 d = _lookArea->dragDelta();
        if (d.x != 0.0f || d.y != 0.0f) Look(d.x * touchLookSpeed, -d.y * touchLookSpeed);
    }
}

void CameraEditor::FixedUpdate() {
    if (!_Body || !Camera) return;
    Vector2 stick = _joystick ? _joystick->Direction() : Vector2{};
    Vector3 v = Camera->right() * stick.x + Camera->forward() * stick.y;
    v += (Camera->right() * keyMove.x + Vector3::up() * keyMove.y + Camera->forward() * keyMove.z) *
         keySpeedFactor;
    _Body->setVelocity(v * moveSpeed);
}

void CameraEditor::Teleport(Vector3 p) {
    if (_Body)
        _Body->setPosition(p);
    else
        transform().setPosition(p);
}

void CameraEditor::PlusPositionAtCopy() {
    Vector3 right = Camera ? Camera->right() : transform().right();
    Teleport(transform().position() + right);
}

void CameraEditor::MoveViewTo(Vector3 point) {
    Vector3 offset = Camera ? Camera->position() - transform().position() : Vector3{};
    Teleport(point - offset);
}

void CameraEditor::Look(float yaw, float pitch) {
    yaw_ = std::fmod(yaw_ + yaw, 360.0f);
    pitch_ = std::clamp(pitch_ + pitch, -kMaxPitch, kMaxPitch);
    ApplyView();
}

void CameraEditor::LookAt(Vector3 point) {
    if (!Camera) return;
    Vector3 d = Quaternion::Inverse(transform().rotation()) * (point - Camera->position());
    float len = d.magnitude();
    if (len < 1e-5f) return;
    d = d / len;
    yaw_ = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    pitch_ = std::clamp(std::asin(std::clamp(-d.y, -1.0f, 1.0f)) * Mathf::Rad2Deg, -kMaxPitch,
                        kMaxPitch);
    ApplyView();
}

void CameraEditor::ApplyView() {
    if (Camera) Camera->setLocalRotation(Quaternion::Euler(pitch_, yaw_, 0.0f));
}

}  // namespace ty
