#pragma once
// The traps and interactive props of the editor's shop: their templates, built
// from plain shapes with a synthesised sound where they make one, listed under
// catalogue ids from 16 up.
#include <vector>

#include "content/EditorCatalogue.h"

namespace ty::content {

// The first trap's catalogue id; the others follow it.
inline constexpr int kFirstTrapId = 16;

// Appends every trap, ids ascending, building the templates once for `engine`.
void AppendTrapEntries(Engine& engine, std::vector<CatalogueEntry>& entries);

}  // namespace ty::content
