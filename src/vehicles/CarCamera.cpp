#include "vehicles/CarCamera.h"

#include <cmath>

#include "platform/input/Input.h"

namespace ty {

bool CarCamera::Desired(Vector3& position, Quaternion& rotation) const {
    const Transform* point = target.get();
    if (!point) return false;
    const Transform* car = point->parent() ? point->parent() : point;
    Vector3 heading = car->forward();
    heading.y = 0.0f;
    const Quaternion yaw =
        heading.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(heading) : Quaternion::identity();
    if (view == kBonnet) {
        position = car->position() + yaw * bonnetOffset;
        rotation = yaw;
        return true;
    }
    const Vector3 offset = point->parent() ? point->localPosition() : Vector3{};
    position = car->position() + yaw * (view == kFarChase ? offset * 1.6f : offset);
    const Vector3 look = car->position() + Vector3{0, lookHeight, 0} - position;
    rotation = look.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(look) : yaw;
    return true;
}

void CarCamera::Follow(Transform* point) {
    target = Ref<Transform>(point);
    Vector3 p;
    Quaternion q;
    if (Desired(p, q)) transform().SetPositionAndRotation(p, q);
}

void CarCamera::NextView() {
    view = (view + 1) % kViews;
    Follow(target.get());
}

void CarCamera::Update() {
    const Input* in = engine().GetSystem<Input>();
    if (in && (in->GetKeyDown(Key::C) || in->GetKeyDown(Key::JoystickX))) NextView();
}

void CarCamera::LateUpdate() {
    Vector3 p;
    Quaternion q;
    if (!Desired(p, q)) return;
    // From the bonnet the camera is bolted on: any lag would show the car's insides.
    const float k = view == kBonnet ? 1.0f : 1.0f - std::exp(-followSharpness * time().deltaTime);
    transform().SetPositionAndRotation(Vector3::Lerp(transform().position(), p, k),
                                       Quaternion::Slerp(transform().rotation(), q, k));
}

}  // namespace ty
