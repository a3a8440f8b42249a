#pragma once
// Chips: freshly spawned pieces of a few cells. They pass through each other
// (still landing on the ground and hitting props, ragdolls and larger pieces),
// since a heap of them would cost a contact pair per neighbour, and they sleep
// after a shorter calm than the world's. Larger pieces waiting less would rest,
// and leave to the debris budget, while the pile they sit in still moves.
namespace ty {

class GameObject;

namespace small_debris {
inline constexpr int kMaxCells = 8;
inline constexpr float kSleepDelay = 0.3f;
}  // namespace small_debris

// Marks or unmarks the body of `piece`, if it has one, for a piece of `cells` solid cells.
void MarkSmallDebris(GameObject& piece, int cells);

}  // namespace ty
