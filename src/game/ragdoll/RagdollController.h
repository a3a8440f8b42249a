#pragma once
// A character's ragdoll: rigid bodies (body 0 is the pelvis) that follow the
// animation while kinematic and tumble once made physical. Traps and weapons
// push it through here; the score reads its speed.
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/PhysicsTypes.h"

namespace ty {

class Rigidbody;
class CharacterPart;
class RagdollSFX;

class RagdollController : public Behaviour<RagdollController> {
public:
    float destructionRadius = 2.0f;
    bool isPlayer = true;
    Ref<Transform> _playerForward;
    std::vector<Ref<Rigidbody>> _Bodies;
    Ref<Transform> parentPlevis;
    Ref<Transform> plevis;
    std::vector<Ref<GameObject>> fpsActive;
    std::vector<Ref<CharacterPart>> _CharacterParts;
    Ref<RagdollSFX> _RagdollSfx;
    bool isRagdollActived = false;

    // One scored bone crack: the part, the points the score actually rose by and
    // whether the interface showed a pop-up for it.
    struct BoneScore {
        int partId = 0;
        int points = 0;
        bool popup = false;
        double time = 0.0;  // game time of the crack
    };
    // Bone cracks of this ragdoll (player or not) and, for the player, what they scored.
    int boneCracks = 0;
    std::vector<BoneScore> boneScores;

    void Start() override;
    void VisitRefs(RefRemapper& r) override;

    void ActivateRagdoll();
    void ActiveRagdollEnemy();
    void ActiveRagdollEnemy(Vector3 direction);
    void ResetRagdoll();
    void SetPlevisVelocity(Vector3 velosity, bool addVelocity);
    void AddForce(Vector3 force, ForceMode mode);
    void AddTorque(Vector3 torque);
    void SetParentPlevis(Transform* parent);
    float GetMagnitude() const;
    void ActiveColliders(bool value);
    void ActiveHead(bool value);
    void PlaySFXHit();
    void PlaySFXBone(int partId, int score);

private:
    void MakeEnemyPhysical();
};

}  // namespace ty
