#pragma once
// Modifications: small components beside a voxel object that change how it
// breaks through the object's events, without touching the object itself.
// Radii are in voxel units, forces are velocity changes in m/s.
#include <utility>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/PhysicsTypes.h"
#include "voxel/jobs/DestructionData.h"

namespace ty {

class VoxelObjBase;
class DynamicVoxelObj;
class Rigidbody;
class VoxelData;
struct VoxDestructionEventArgs;

// Base: finds the voxel object on the same scene object when created.
class VoxModification : public Component {
public:
    Ref<VoxelObjBase> targetObj;
    // targetObj when it is a DynamicVoxelObj, else null.
    DynamicVoxelObj* dyn_targetObj() const;

    void Awake() override;
    void VisitRefs(RefRemapper& r) override { r(targetObj); }
};

// Pushes every fragment the object spawns away from the last hit.
class Mod_DestructionForce : public Behaviour<Mod_DestructionForce, VoxModification> {
public:
    bool inverseDirection = false;
    float destructionForce = 10.0f;
    // Bodies still waiting (kinematic) and the velocity change they get once free.
    std::vector<std::pair<Ref<Rigidbody>, Vector3>> cachedFragments;

    void Start() override;
    void FixedUpdate() override;
    void OnFragmentSpawned(GameObject* fragment);
    void VisitRefs(RefRemapper& r) override;
};

// A small object is not cut further: a hit either removes it whole
// (destructionPercentage of the time) or shoves it away.
class Mod_SmallFragment : public Behaviour<Mod_SmallFragment, VoxModification> {
public:
    int thresholdVoxelCount = 150;
    float destructionPercentage = 0.5f;
    float destructionForce = 10.0f;
    bool isSmallFragment = false;

    void Start() override;
    void OnVoxelDestruction(DynamicVoxelObj* sender, VoxDestructionEventArgs& args);
};

// Body mass from the solid cells of each grid assigned (not updated by later damage).
class Mod_VoxelMass : public Behaviour<Mod_VoxelMass, VoxModification> {
public:
    float voxelMass = 0.05f;
    Ref<Rigidbody> rb;

    void Awake() override;
    void Start() override;
    void OnVoxeldataChanged(VoxelData* data);
    void VisitRefs(RefRemapper& r) override;
};

// Plays a particle effect where the object is when it is destroyed.
class Mod_DestroyParticleEffect : public Behaviour<Mod_DestroyParticleEffect, VoxModification> {
public:
    Ref<GameObject> particleEffect;
    float destroyTime = 2.0f;
    // Tint the effect with a random colour of the object's palette.
    bool setParticleColor = false;

    void Start() override;
    void OnVoxelDestroy();
    void VisitRefs(RefRemapper& r) override;
};

// On a moving body: cuts the voxel objects it strikes.
class VoxCollider : public Behaviour<VoxCollider> {
public:
    float minCollisionRelative = 1.0f;
    float destructionRadius = 10.0f;
    // Radius grows with the impact: speed × 0.1 × destructionRadius.
    bool useRelativeVelocity = false;
    // Radius given in metres: divided by the target's voxel size.
    bool useObjScale = false;
    DestructionData::DestructionType destructionType = DestructionData::DestructionType::Sphere;

    // The request's range for an impact of `speed` m/s on an object of `voxelSize`;
    // negative when the impact is too slow.
    float RangeFor(float speed, float voxelSize) const;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace ty
