#pragma once
// The game's car camera: it chases the driven car's camera point, held at that
// point's offset behind the car turned by the car's heading only (a car on its
// roof does not turn the picture over), and looks at a spot above the car. It
// eases toward that place, so the car swings a little in the frame when it
// turns or speeds up. C (gamepad X) steps through the views: the chase, a wider
// chase from further back, and one from the bonnet looking down the road.
#include "platform/core/Core.h"

namespace ty {

class CarCamera : public Behaviour<CarCamera> {
public:
    // The driven car's camera point; its parent is the car it follows.
    Ref<Transform> target;
    float lookHeight = 1.0f;
    // How fast the camera closes the gap to where it should be (1/s).
    float followSharpness = 6.0f;

    enum View : int { kChase = 0, kFarChase, kBonnet, kViews };
    int view = kChase;
    // Where the bonnet view sits, in the car's frame.
    Vector3 bonnetOffset{0, 1.2f, 1.0f};

    void NextView();
    void Update() override;

    void LateUpdate() override;
    void VisitRefs(RefRemapper& r) override { r(target); }

    // Starts following `point` from its place at once.
    void Follow(Transform* point);
    // Where the camera wants to be for the car's pose now.
    bool Desired(Vector3& position, Quaternion& rotation) const;
};

}  // namespace ty
