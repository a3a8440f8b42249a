#pragma once
// How every trap finds the character it touched and knocks it over. A walking
// character's animated parts count too: its colliders are tagged "RagdollPart".
#include "platform/core/Core.h"

namespace ty {

class Collider;
class RagdollController;

namespace traps {

// The ragdoll of a body part's collider, or null for anything else.
RagdollController* RagdollOf(const Collider& collider);
RagdollController* RagdollOf(const GameObject& part);

// Makes `r` physical: the player (and its clones) through the game manager, in
// Player state only; an enemy through the Enemy above it. A tumbling ragdoll
// is left alone.
void Knock(RagdollController& r);

// The game manager is present and in Editor state.
bool InEditor();

// (to - from) normalised; zero when the two points (nearly) coincide.
Vector3 DirectionOrZero(Vector3 from, Vector3 to);

}  // namespace traps
}  // namespace ty
