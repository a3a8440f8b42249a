#pragma once
// A placed dummy: it stands in its idle pose on a body of its own (`_myRB`) and
// collapses into its ragdoll when knocked - by the tumbling player ragdoll,
// by a landing kick or punch, by 0.7 s of falling, or by a trap, weapon or car
// through ActiveRagdollMine. Its trigger volume (a trigger collider on the
// body) reports the body parts that touch it. The object sits below a holder
// at the placed spot: a reset stands it up at its parent's origin. Nothing
// knocks it in the Editor state. Main thread only.
#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace ty {

class AnimationPlayer;
class Collider;
class RagdollController;
class Rigidbody;

class Enemy : public Behaviour<Enemy> {
public:
    // Seconds of uninterrupted downward motion that end in a collapse.
    static constexpr float kFallSeconds = 0.7f;
    // Downward speed, m/s, that counts as moving down. A body at rest on the ground keeps a
    // few micrometres a second of the solver's contact correction, either way depending
    // on where it stands; a real fall passes this within a millisecond.
    static constexpr float kFallSpeed = 0.01f;

    // Enabled while standing; it plays `Idle` and holds the ragdoll's bones in the pose.
    Ref<AnimationPlayer> animator;
    std::string Idle = "Idle";
    Ref<RagdollController> _RagdollController;
    bool isRagdollActive = false;
    Ref<Rigidbody> _myRB;
    // The standing body's colliders, the trigger volume among them; off while collapsed.
    std::vector<Ref<Collider>> _Colliders;
    float timerFall = 0.0f;

    // Registers with the map and stands up for the current state.
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void VisitRefs(RefRemapper& r) override;

    // Stands up at the placed spot, body physical (play) or kinematic (editor).
    virtual void ResetState();
    virtual void ResetStateEditor();
    // Collapses; the ragdoll stays kinematic until its controller is told otherwise.
    void ActiveRagdoll();
    // For traps, weapons and cars: collapses with a physical ragdoll, which they then push.
    virtual void ActiveRagdollMine();

private:
    void StandUp(bool kinematic);
    // A body part is inside the volume.
    void Touched();
};

}  // namespace ty
