#pragma once
// The report field "darts": for each darts board in the map, how many of its
// darts are stuck in it and how many have been knocked down.
namespace ty {
class ScriptHooks;
}

namespace ty::content {

void RegisterDartsReportField(ScriptHooks& hooks);

}  // namespace ty::content
