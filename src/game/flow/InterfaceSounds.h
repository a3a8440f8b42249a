#pragma once
// Plays a short click whenever an interface button is pressed, if sound
// effects are on.
#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"

namespace ty {

class AudioSource;

class InterfaceSounds : public Behaviour<InterfaceSounds> {
public:
    AudioClipRef clickClip;
    float volume = 0.6f;

    void Awake() override;
    void OnEnable() override;
    // Plays the click (the interface calls it on every button press).
    void PlayClick();
    int clicksPlayed() const { return clicks_; }

private:
    Ref<AudioSource> source_;
    int clicks_ = 0;
    bool listening_ = false;
};

}  // namespace ty
