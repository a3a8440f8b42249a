#pragma once
// The game's side of a scripted run: the actions that call the game's operations
// and the report fields of the game flow, the ragdolls and the voxel world.
namespace ty {
class ScriptHooks;
}

namespace ty::content {

void RegisterGameScriptHooks(ScriptHooks& hooks);

}  // namespace ty::content
