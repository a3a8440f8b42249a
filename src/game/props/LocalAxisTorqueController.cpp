#include "game/props/LocalAxisTorqueController.h"

#include "platform/physics/Rigidbody.h"

namespace ty {

void LocalAxisTorqueController::Awake() {
    if (!rb) rb = Ref<Rigidbody>(GetComponent<Rigidbody>());
}

void LocalAxisTorqueController::FixedUpdate() {
    const Input* in = engine().GetSystem<Input>();
    if (!rb || !in) return;
    float sign = 0.0f;
    if (in->GetKey(rotateLeftKey))
        sign = -1.0f;
    else if (in->GetKey(rotateRightKey))
        sign = 1.0f;
    if (sign != 0.0f)
        rb->AddTorque(transform().up() * (sign * torqueAmount), ForceMode::Acceleration);
}

}  // namespace ty
