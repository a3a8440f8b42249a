#pragma once
// The balloon gun, bound to its weapon's start-shoot event: a balloon is tied
// where the camera's centre line meets something within 10 m (an enemy's body
// part collapses the enemy first), or let go free 10 m ahead. Each balloon
// takes the colour shown on the gun; the next colour is then picked at random.
// Main thread only.
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/math/Color.h"

namespace ty {

class MeshRenderer;
class ProjectilePool;
class Rigidbody;

class BalloonGun : public Behaviour<BalloonGun> {
public:
    static constexpr float kReach = 10.0f;

    // Hands out the balloons (its template is the balloon).
    Ref<ProjectilePool> balloonTemplate;
    Ref<MeshRenderer> _currentBallon;
    Ref<Transform> mainCamera;
    LayerMask _LayerMask = LayerMask::Everything();
    std::vector<Color> _Materials;
    int idCurrentMaterialID = 0;
    // Balloons tied and let go free, for reports and tests.
    int tiedShots = 0;
    int freeShots = 0;

    void Start() override;
    void VisitRefs(RefRemapper& r) override;

    void Shoot();
    // A balloon at `p` tied to `anchor`, or free without one.
    GameObject* SpawnBalloon(Vector3 p, Rigidbody* anchor);

private:
    void PickColour();
};

}  // namespace ty
