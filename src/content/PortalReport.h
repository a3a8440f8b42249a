#pragma once
// The report field "portals": each portal in the scene with its place, facing,
// link and how many things it has sent.
namespace ty {
class ScriptHooks;
}

namespace ty::content {

void RegisterPortalReportField(ScriptHooks& hooks);

}  // namespace ty::content
