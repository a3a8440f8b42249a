#pragma once
namespace ty::app {
// Report fields of the services: "ads" (requests, shown, rewarded, closed early,
// by placement) and "analytics" (the events sent, in order).
void AddServiceReportFields();
}  // namespace ty::app
