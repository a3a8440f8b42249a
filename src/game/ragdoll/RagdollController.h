#pragma once
// A character's ragdoll: rigid bodies (body 0 is the pelvis) that follow the
// animation while kinematic and tumble once made physical. Traps and weapons
// push it through here; the score reads its speed. Main thread only; the calls that
// move bodies do nothing to bodies that are still kinematic (before activation).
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

    // The player's: detaches from the character, makes every body physical and launches it.
    void ActivateRagdoll();
    // An enemy's: physical on the "Default" layer, pushed along `direction` when given.
    void ActiveRagdollEnemy();
    void ActiveRagdollEnemy(Vector3 direction);
    // Kinematic again; an enemy's bodies go back to "EnemyRagdoll".
    void ResetRagdoll();
    // The pelvis gets `velosity`, the other bodies half of it; added to theirs when asked.
    void SetPlevisVelocity(Vector3 velosity, bool addVelocity);
    // On every body.
    void AddForce(Vector3 force, ForceMode mode);
    // On the pelvis only.
    void AddTorque(Vector3 torque);
    // Null puts the pelvis back under parentPlevis; a ragdoll without a pelvis is logged once.
    void SetParentPlevis(Transform* parent);
    // The pelvis's speed in m/s; 0 without bodies.
    float GetMagnitude() const;
    void ActiveColliders(bool value);
    void ActiveHead(bool value);
    // Silent without a sound player.
    void PlaySFXHit();
    // Counts the crack; a player's also scores through GameManager, when there is one.
    void PlaySFXBone(int partId, int score, float impactSpeed = -1.0f);

private:
    void MakeEnemyPhysical();
};

}  // namespace ty
