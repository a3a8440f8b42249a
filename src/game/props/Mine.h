#pragma once
// A mine: a body part stepping into its trigger blows every character within
// kRadius into the air, away from the mine and up, at `force` m/s. It is spent
// for kRearmSeconds, then armed again, or hidden for good when `isHide`.
#include "platform/core/Core.h"

namespace ty {

class Mine : public Behaviour<Mine> {
public:
    static constexpr float kRadius = 4.0f;
    static constexpr float kRearmSeconds = 1.0f;

    float force = 10.0f;
    bool isHide = false;
    Ref<GameObject> particleBomb;
    bool isBomb = false;
    Event<> _eventAtDestroy;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void VisitRefs(RefRemapper& r) override;

private:
    void Explode();
    Routine Bomb();
};

}  // namespace ty
