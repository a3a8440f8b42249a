#pragma once
namespace ty {
class ScriptHooks;
}

namespace ty::content {
// Report fields of the services: "ads" (requests, shown, rewarded, closed early,
// by placement) and "analytics" (the events sent, in order).
void RegisterServiceReportFields(ScriptHooks& hooks);
}  // namespace ty::content
