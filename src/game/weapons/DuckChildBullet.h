#pragma once
// The exploding duck's bomb, stuck where the duck landed. From its first frame
// its light blinks faster and faster, beeping each time it comes on; after
// the 20th switch it leaves `duckExplosion` where it is (it may have ridden
// far on what it is stuck to) and is gone. Main thread only.
#include "platform/core/Core.h"

namespace ty {

class AudioSource;

class DuckChildBullet : public Behaviour<DuckChildBullet> {
public:
    static constexpr int kSwitches = 20;
    static constexpr float kFirstDelay = 0.5f;
    static constexpr float kDelayStep = 0.05f;

    Ref<GameObject> light;
    Ref<AudioSource> _AudioSource;
    Ref<GameObject> duckExplosion;

    void Awake() override;
    void Start() override { StartCoroutine(Countdown()); }
    void VisitRefs(RefRemapper& r) override;

    // Switches done so far.
    int switches() const { return counter; }

private:
    Routine Countdown();

    int counter = 0;
};

}  // namespace ty
