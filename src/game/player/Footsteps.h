#pragma once
// Footstep sounds while the character walks on the ground: one step per
// stride, strides shorten as the character speeds up.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"

namespace ty {

class AudioSource;
class WalkerController;

class Footsteps : public Behaviour<Footsteps> {
public:
    Ref<WalkerController> walker;
    Ref<AudioSource> source;
    std::vector<AudioClipRef> clips;
    // Metres between two steps.
    float strideLength = 0.8f;
    float minSpeed = 0.5f;
    float volume = 0.5f;

    void Awake() override;
    void Update() override;
    void VisitRefs(RefRemapper& r) override;
    int stepsPlayed() const { return steps_; }

private:
    float travelled_ = 0.0f;
    int steps_ = 0;
};

}  // namespace ty
