#pragma once
// A spring-loaded boxing glove placed in maps: its trigger (BoxingGloveTrigger)
// asks it to punch; the punch clip's end puts it back on idle, ready again.
// Main thread only.
#include <string>

#include "platform/core/Core.h"

namespace ty {

class AnimationPlayer;

class BoxingGlove : public Behaviour<BoxingGlove> {
public:
    static constexpr float kFade = 0.25f;

    Ref<AnimationPlayer> animator;
    std::string action = "Punch";
    std::string idle = "Idle";

    void Start() override { PlayIdle(); }
    void VisitRefs(RefRemapper& r) override;

    // Nothing while a punch is under way.
    void PlayAnimation();
    // Bound to the end of the punch clip.
    void PlayIdle();
    bool isPunching() const { return isPlaing; }

private:
    bool isPlaing = false;
};

}  // namespace ty
