#pragma once
namespace ty {
class ScriptHooks;
}

namespace ty::content {
// Report field "map": the map the scene opened (its name, why it could not be
// opened, the document's objects and the objects placed from it), the notice
// last shown, and the main menu's map screens when they are up.
void RegisterMapReportFields(ScriptHooks& hooks);
}  // namespace ty::content
