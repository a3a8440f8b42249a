#pragma once
// The run report's `wheel` field: the free-spin timer, the current wins and
// what the wheel panel shows.
namespace ty {
class ScriptHooks;
}

namespace ty::content {

void RegisterSpinWheelReport(ScriptHooks& hooks);

}  // namespace ty::content
