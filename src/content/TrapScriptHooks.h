#pragma once
// Traps in a scripted run: the action SpawnTrap, which places a catalogue
// object as a loaded map would, and the report field "launches" (what each
// trap did to which ragdoll).
namespace ty {
class ScriptHooks;
}

namespace ty::content {

void RegisterTrapScriptHooks(ScriptHooks& hooks);

}  // namespace ty::content
