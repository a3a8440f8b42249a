#pragma once
// The script actions every scene has: logging, time scale, scene loads, quitting,
// keys, interface controls by name and stored integers. Each checks its own arguments.
namespace ty {
class ScriptHooks;
}

namespace ty::app {

void AddEngineActions(ScriptHooks& hooks);

// Script time scales above this are clamped to it, with a warning.
inline constexpr float kMaxScriptTimeScale = 100.0f;

}  // namespace ty::app
