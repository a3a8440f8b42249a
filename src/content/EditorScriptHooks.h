#pragma once
// The editor's side of a scripted run: actions that open and drive the level
// editor as its controls would, and the report field "editor".
namespace ty {
class ScriptHooks;
}

namespace ty::content {

void RegisterEditorScriptHooks(ScriptHooks& hooks);

}  // namespace ty::content
