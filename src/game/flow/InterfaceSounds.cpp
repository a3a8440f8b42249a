#include "game/flow/InterfaceSounds.h"

#include "game/flow/SoundEffects.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/ui/UiSystem.h"

namespace ty {

void InterfaceSounds::Awake() {
    if (!clickClip) clickClip = SynthClip(engine(), SynthEffect::ButtonClick);
    AudioSource* src = GetComponent<AudioSource>();
    if (!src) {
        src = gameObject().AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->spatialBlend = 0.0f;
        src->ignoreTimeScale = true;  // clicks stay crisp in slow motion and pause
    }
    source_ = Ref<AudioSource>(src);
}

void InterfaceSounds::OnEnable() {
    UiSystem* ui = engine().GetSystem<UiSystem>();
    if (!ui || listening_) return;
    ui->onButtonClick.AddListener(this, &InterfaceSounds::PlayClick);
    listening_ = true;
}

void InterfaceSounds::PlayClick() {
    // Bound once; a disabled or destroyed component just stays quiet.
    if (!isActiveAndEnabled() || !source_) return;
    if (!SoundEffectsOn(engine())) return;
    source_->PlayOneShot(clickClip, volume);
    ++clicks_;
}

}  // namespace ty
