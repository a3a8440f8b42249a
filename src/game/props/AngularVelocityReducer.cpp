#include "game/props/AngularVelocityReducer.h"

#include <algorithm>
#include <limits>

#include "platform/physics/Rigidbody.h"

namespace ty {

void AngularVelocityReducer::Start() {
    if (!rb) rb = Ref<Rigidbody>(GetComponent<Rigidbody>());
}

void AngularVelocityReducer::CancelLocalAxisAngularSpeed(float percentage, Vector3 axis) {
    if (!rb) {
        Log::Error("AngularVelocityReducer: no Rigidbody assigned or found on " +
                   gameObject().name);
        return;
    }
    const float p = std::clamp(percentage, 0.0f, 1.0f);
    const Vector3 w = rb->angularVelocity();
    const float lengthSq = Vector3::Dot(axis, axis);
    const Vector3 proj = lengthSq < std::numeric_limits<float>::min()
                             ? Vector3::zero()
                             : axis * (Vector3::Dot(w, axis) / lengthSq);
    rb->setAngularVelocity(w - proj * p);
}

void AngularVelocityReducer::cancelAngularSpeed_local_X(float Amount) {
    CancelLocalAxisAngularSpeed(Amount, rb ? rb->transform().right() : Vector3::right());
}
void AngularVelocityReducer::cancelAngularSpeed_local_Y(float Amount) {
    CancelLocalAxisAngularSpeed(Amount, rb ? rb->transform().up() : Vector3::up());
}
void AngularVelocityReducer::cancelAngularSpeed_local_Z(float Amount) {
    CancelLocalAxisAngularSpeed(Amount, rb ? rb->transform().forward() : Vector3::forward());
}

}  // namespace ty
