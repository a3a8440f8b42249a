#pragma once
// Skins in a scripted run: the action SkinLineup, which stands every skin's
// figure in a row, and the report fields "skin" (the current skin's name) and
// "skins" (how many there are).
namespace ty {
class ScriptHooks;
}

namespace ty::content {

void RegisterSkinScriptHooks(ScriptHooks& hooks);

}  // namespace ty::content
