#pragma once
// The camera that follows the tumbling ragdoll's pelvis; on activation its
// pivot turns to the character camera's rotation.
#include "platform/core/Core.h"

namespace ty {

class CameraOrbit : public Behaviour<CameraOrbit> {
public:
    Ref<Transform> target;
    Ref<Transform> camLook;
    Ref<Transform> _tr;

    void Start() override;
    void LateUpdate() override;
    void ActiveCameraOrbit(Transform* look);
    void VisitRefs(RefRemapper& r) override {
        r(target);
        r(camLook);
        r(_tr);
    }
};

}  // namespace ty
