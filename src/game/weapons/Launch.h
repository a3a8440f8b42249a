#pragma once
// The one effect every weapon and hitting prop ends in: the victim becomes a
// ragdoll if it is not one yet, and its body is thrown (the pelvis at the
// given velocity, the rest at half). Main thread only.
#include "platform/core/Math.h"

namespace ty {

class RagdollController;

// The player's ragdoll switches the game to Ragdoll, but only from the Player state; an
// enemy's collapses through its Enemy. The velocity is set in every case.
void LaunchRagdoll(RagdollController& victim, Vector3 velocity);

// unit(a -> b), or zero when the points are within 1e-5 m.
Vector3 UnitTowards(Vector3 from, Vector3 to);

}  // namespace ty
