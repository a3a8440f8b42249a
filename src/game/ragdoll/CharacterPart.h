#pragma once
// One body part of a character's ragdoll: its colliders and its voxel damage
// radius. Contact judging (hit sounds, bone cracks, carving) builds on this.
#include "platform/core/Core.h"

namespace ty {

class RagdollController;

class CharacterPart : public Behaviour<CharacterPart> {
public:
    int partID = 0;
    float radius = 1.0f;
    Ref<RagdollController> _RagdollController;

    // Enables or disables every collider on this part's object.
    void ActiveColliders(bool value);
    void VisitRefs(RefRemapper& r) override;
};

}  // namespace ty
