#pragma once
// Builds the end-of-run score breakdown panel on the in-game interface.
namespace ty {
class Engine;
class GameObject;
}  // namespace ty

namespace ty::content {

// An always-active holder under `parent` with the (hidden) panel inside.
void BuildScoreBreakdownPanel(Engine& e, GameObject* parent);

}  // namespace ty::content
