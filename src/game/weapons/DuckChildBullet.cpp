#include "game/weapons/DuckChildBullet.h"

#include "game/flow/SoundEffects.h"
#include "game/weapons/DuckTally.h"
#include "platform/audio/AudioSource.h"

namespace ty {

void DuckChildBullet::Awake() { DuckTally::Ensure(engine()); }

void DuckChildBullet::VisitRefs(RefRemapper& r) {
    r(light);
    r(_AudioSource);
    r(duckExplosion);
}

Routine DuckChildBullet::Countdown() {
    // Every switch-on shortens the wait; counted in steps so the last waits are exactly zero.
    int shortened = 0;
    do {
        ++counter;
        if (light && light->activeSelf()) {
            light->SetActive(false);
        } else {
            if (light) light->SetActive(true);
            if (_AudioSource && SoundEffectsOn(engine())) _AudioSource->Play();
            ++shortened;
        }
        co_await WaitSeconds{kFirstDelay - kDelayStep * static_cast<float>(shortened)};
    } while (counter < kSwitches);
    if (duckExplosion)
        engine().Instantiate(*duckExplosion, transform().position(), Quaternion::identity());
    engine().Destroy(&gameObject());
}

}  // namespace ty
