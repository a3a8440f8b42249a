#pragma once
// One body part of a character's ragdoll. While the ragdoll is physical,
// each new contact is judged by the part's own speed: from 6 m/s a light
// thud, from 10 m/s a bone crack that scores trunc(speed) points, and above
// 2 m/s a sphere of `radius` voxels carved out of the part's voxel model at
// the contact point (at most once per kCarveCooldown). Contacts with any
// ragdoll part, own or foreign, are ignored.
#include <vector>

#include "platform/core/Core.h"

namespace ty {

class RagdollController;
class Rigidbody;
class Collider;
class DynamicVoxelObj;

class CharacterPart : public Behaviour<CharacterPart> {
public:
    static constexpr float kHitSpeed = 6.0f;
    static constexpr float kBoneSpeed = 10.0f;
    static constexpr float kCarveSpeed = 2.0f;
    static constexpr float kCarveCooldown = 0.5f;

    // Passed with the part's score.
    int partId = 0;
    // Found among the parents when not set.
    Ref<RagdollController> _RagdollController;
    // Found on the part's object when not set.
    Ref<Rigidbody> _Body;
    // The colliders ActiveColliders switches.
    std::vector<Ref<Collider>> _Colliders;
    // The carve cool-down is running.
    bool isActive = false;
    // The part's voxel model, below the part.
    Ref<DynamicVoxelObj> vox;
    // Voxel units of vox's grid; set from the ragdoll's destructionRadius before the first frame.
    float radius = 1.0f;

    // Carves accepted by the voxel model (for reports).
    int carves = 0;

    void ActiveColliders(bool value);

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
    void VisitRefs(RefRemapper& r) override;

private:
    Routine CoolDown();
};

}  // namespace ty
