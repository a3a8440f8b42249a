#pragma once
// The guitar: a hit-scan strum bound to its weapon's start-shoot event. An
// enemy struck by the camera's centre line is thrown away from the camera and
// up; nothing else is touched, the player least of all. Main thread only.
#include "platform/core/Core.h"

namespace ty {

class GuitarGun : public Behaviour<GuitarGun> {
public:
    static constexpr float kSpeedFactor = 20.0f;

    LayerMask _LayerMask = LayerMask::Everything();
    // The player camera; taken from the holding character before the first frame when unset.
    Ref<Transform> mainCamera;
    // Enemies this gun has thrown, for reports and tests.
    int launches = 0;

    void Start() override;
    void VisitRefs(RefRemapper& r) override { r(mainCamera); }

    void Shoot();
};

}  // namespace ty
