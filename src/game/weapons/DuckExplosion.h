#pragma once
// The bomb's blast. Before its first frame it throws every ragdoll with a body
// part within kRadius: away from a point half a metre above the blast and up,
// at `force` m/s (once per part in range, so the last one decides). The
// player is thrown too, which ends the walk. In the Editor state it does
// nothing at all and stays; otherwise it is gone kSeconds later. Main thread only.
#include <vector>

#include "platform/core/Core.h"

namespace ty {

class AudioSource;

class DuckExplosion : public Behaviour<DuckExplosion> {
public:
    static constexpr float kRadius = 4.0f;
    static constexpr float kSeconds = 1.5f;

    float force = 15.0f;
    // The bang, played when it goes off unless sound effects are off.
    Ref<AudioSource> _AudioSource;
    // Raised when it goes off (never in the Editor state): the flash hangs here.
    Event<> _EventBlast;

    void Awake() override;
    void Start() override;
    void VisitRefs(RefRemapper& r) override;

    bool wentOff() const { return exploded; }

private:
    bool exploded = false;
};

}  // namespace ty
