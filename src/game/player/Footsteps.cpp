#include "game/player/Footsteps.h"

#include "game/flow/SoundEffects.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/movement/WalkerController.h"

namespace ty {

void Footsteps::VisitRefs(RefRemapper& r) {
    r(walker);
    r(source);
}

void Footsteps::Awake() {
    if (clips.empty())
        for (uint32_t seed = 0; seed < 3; ++seed)
            clips.push_back(SynthClip(engine(), SynthEffect::Footstep, seed));
    if (!walker) walker = Ref<WalkerController>(GetComponent<WalkerController>());
}

void Footsteps::Update() {
    if (!walker || !walker->isActiveAndEnabled() || walker->lockWalk || !walker->isGrounded()) {
        travelled_ = 0.0f;
        return;
    }
    Vector3 v = walker->velocity();
    float speed = Vector2(v.x, v.z).magnitude();
    if (speed < minSpeed) {
        travelled_ = 0.0f;
        return;
    }
    travelled_ += speed * time().deltaTime;
    if (travelled_ < strideLength) return;
    travelled_ -= strideLength;
    if (!SoundEffectsOn(engine()) || !source || clips.empty()) return;
    source->PlayOneShot(
        clips[static_cast<size_t>(random().Range(0, static_cast<int>(clips.size())))], volume);
    ++steps_;
}

}  // namespace ty
