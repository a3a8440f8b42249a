#pragma once
// The weapons' side of a scripted run: giving, aiming, firing and dropping a
// weapon as the controls would, and the report field "weapon".
namespace ty {
class ScriptHooks;
}

namespace ty::content {

void RegisterWeaponScriptHooks(ScriptHooks& hooks);

}  // namespace ty::content
