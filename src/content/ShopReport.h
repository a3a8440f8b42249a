#pragma once
namespace ty {
class ScriptHooks;
}

namespace ty::content {
// Report field "unlocked": this app run's unlock keys, in the order granted.
void RegisterShopReportField(ScriptHooks& hooks);
}  // namespace ty::content
