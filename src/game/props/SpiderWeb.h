#pragma once
// A spider web: a body part that flies into it sticks there (its body turns
// kinematic) until the map is reset and new characters are spawned.
#include "platform/core/Core.h"

namespace ty {

class SpiderWeb : public Behaviour<SpiderWeb> {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ty
