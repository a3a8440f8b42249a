#pragma once
// What the map registry needs from a placed enemy: putting it back on its
// placed pose, standing (play) or with its body held still (editor).
#include "platform/core/Core.h"

namespace ty {

class Enemy : public Component {
public:
    virtual void ResetState() = 0;
    virtual void ResetStateEditor() = 0;
    // Collapses into a ragdoll; traps, weapons and cars then set its velocity.
    virtual void ActiveRagdollMine() = 0;
};

}  // namespace ty
