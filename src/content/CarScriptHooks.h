#pragma once
// The cars' side of a scripted run: placing a car, driving the last one placed
// with raw pedal and steering values, and the report field "cars".
namespace ty {
class ScriptHooks;
}

namespace ty::content {

void RegisterCarScriptHooks(ScriptHooks& hooks);

}  // namespace ty::content
