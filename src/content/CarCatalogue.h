#pragma once
// The cars the editor's object shop offers, one entry per car after the
// weapon pick-ups. Never renumber: maps on disk refer to these ids.
#include <vector>

#include "content/Cars.h"
#include "content/EditorCatalogue.h"

namespace ty::content {

inline constexpr int kFirstCarObjectId = 38;
constexpr int CarObjectId(int carId) { return kFirstCarObjectId + carId; }

void AppendCarEntries(Engine& engine, std::vector<CatalogueEntry>& entries);
// The ids AppendCarEntries lists, in the same order, for the shop's tab.
std::vector<int> CarEntryIds();

}  // namespace ty::content
