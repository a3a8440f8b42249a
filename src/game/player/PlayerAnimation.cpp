#include "game/player/PlayerAnimation.h"

#include <algorithm>

#include "platform/anim/AnimationPlayer.h"
#include "platform/core/FailSoft.h"

namespace ty {

void PlayerAnimation::VisitRefs(RefRemapper& r) { r(_AnimationPlayer); }

void PlayerAnimation::PlayAnimation(const std::string& state) {
    if (state == lastAnimationState) return;
    const std::string* clip = nullptr;
    if (state == "idle")
        clip = &Idle;
    else if (state == "walk") {
        // A walk right after an attack would cut the blow short.
        if (lastAnimationState != "kick" && lastAnimationState != "punch") clip = &Walk;
    } else if (state == "kick")
        clip = &Kick;
    else if (state == "punch")
        clip = &Punch;
    else if (state == "jump")
        clip = &JumpUp;
    else if (state == "fall")
        clip = &Fall;
    else if (state == "inCar")
        clip = &inCar;
    if (clip) {
        if (_AnimationPlayer) _AnimationPlayer->CrossFade(*clip, kFade);
        lastStarted_ = *clip;
    }
    if (!lastAnimationState.empty()) ++stateChanges_;
    if (std::find(statesSeen_.begin(), statesSeen_.end(), state) == statesSeen_.end())
        statesSeen_.push_back(state);
    lastAnimationState = state;
}

void PlayerAnimation::ActiveRagdoll() {
    TY_FAIL_NULL(this, _AnimationPlayer, "the character has no animation player");
    _AnimationPlayer->StopAll();
    _AnimationPlayer->setEnabled(false);
}

}  // namespace ty
