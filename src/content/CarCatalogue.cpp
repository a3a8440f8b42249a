#include "content/CarCatalogue.h"

namespace ty::content {
namespace {

const char* const kCarNames[kCarCount] = {"Sedan", "Truck", "Buggy"};

}  // namespace

void AppendCarEntries(Engine& e, std::vector<CatalogueEntry>& out) {
    // Cars stand on their wheels: set down on what the view ray hits, turned about up only.
    for (int id = 0; id < kCarCount; ++id)
        out.push_back(
            {CarObjectId(id), 0, kCarNames[id], PlacedCarTemplate(e, id), {0, 1, 0}, true});
}

std::vector<int> CarEntryIds() {
    std::vector<int> ids;
    for (int id = 0; id < kCarCount; ++id) ids.push_back(CarObjectId(id));
    return ids;
}

}  // namespace ty::content
