#pragma once
// The enemies' side of a scripted run: the action "SpawnEnemy", which places an
// enemy through the editor's map loading path, and the report field "enemies".
namespace ty {
class ScriptHooks;
}

namespace ty::content {

void RegisterEnemyScriptHooks(ScriptHooks& hooks);

}  // namespace ty::content
