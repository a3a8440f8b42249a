#pragma once
// Plays the character's named animation states with 0.25 s cross-fades.
#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace ty {

class AnimationPlayer;

class PlayerAnimation : public Behaviour<PlayerAnimation> {
public:
    Ref<AnimationPlayer> _AnimationPlayer;
    std::string Idle = "Idle";
    std::string Walk = "Walk";
    std::string JumpUp = "JumpUp";
    std::string Fall = "Fall";
    std::string inCar = "inCar";
    std::string Punch = "Punch";
    std::string Kick = "Kick";
    std::string lastAnimationState;

    static constexpr float kFade = 0.25f;

    void PlayAnimation(const std::string& state);
    void ActiveRagdoll();
    void VisitRefs(RefRemapper& r) override;
    // The clip last started (empty when none), for tests and reports.
    const std::string& lastStartedClip() const { return lastStarted_; }
    // Times the requested state changed (the first request is no change), and every state
    // requested so far in first-seen order: the run report's trace of flicker.
    int stateChanges() const { return stateChanges_; }
    const std::vector<std::string>& statesSeen() const { return statesSeen_; }

private:
    std::string lastStarted_;
    int stateChanges_ = 0;
    std::vector<std::string> statesSeen_;
};

}  // namespace ty
