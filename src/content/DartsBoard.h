#pragma once
// The darts board prop: a board on a post with darts stuck in it that drop
// when a body or a car knocks them and are back on every reset.
namespace ty {
class Engine;
class GameObject;
}  // namespace ty

namespace ty::content {

// Its id among the editor's placeable objects, after the traps.
inline constexpr int kDartsObjectId = 23;

GameObject* DartsTemplate(Engine& engine);

}  // namespace ty::content
