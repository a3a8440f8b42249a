#pragma once
// Keeps the ears where the eyes are: the object carrying the scene's audio
// listener takes the pose of the camera the player sees through, whichever
// one that is (walking, ragdoll orbit, car, editor).
#include "platform/core/Core.h"

namespace ty {

class CameraListener : public Behaviour<CameraListener> {
public:
    void Awake() override;
    // After the camera rigs have moved in their own late updates.
    void LateUpdate() override;
};

}  // namespace ty
