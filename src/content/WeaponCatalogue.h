#pragma once
// The weapons' side of the editor's shop: the darts board, the boxing glove and
// a pick-up for every weapon id, the pick-ups' ids following the weapon ids.
#include <vector>

#include "content/EditorCatalogue.h"

namespace ty::content {

// The pick-up of weapon `weaponId`.
constexpr int WeaponPickupObjectId(int weaponId) { return 31 + weaponId; }

// Appends darts, glove and pick-ups, ids ascending.
void AppendWeaponEntries(Engine& engine, std::vector<CatalogueEntry>& entries);

// The ids AppendWeaponEntries lists, in the same order, for the shop's tab.
std::vector<int> WeaponEntryIds();

}  // namespace ty::content
