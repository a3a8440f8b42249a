#include "content/WeaponCatalogue.h"

#include "content/DartsBoard.h"
#include "content/Weapons.h"
#include "game/weapons/WeaponSelector.h"
#include "platform/core/Core.h"

namespace ty::content {

static_assert(WeaponPickupObjectId(kGuitarGunId) == kGuitarPickupObjectId,
              "maps on disk place the guitar pick-up under its id");

namespace {
constexpr Vector3 kYawOnly{0, 1, 0};
}  // namespace

void AppendWeaponEntries(Engine& e, std::vector<CatalogueEntry>& out) {
    out.push_back({kDartsObjectId, 0, "Darts", DartsTemplate(e), kYawOnly, true});
    out.push_back(
        {kBoxingGloveObjectId, 0, "Boxing Glove", BoxingGloveTemplate(e), kYawOnly, true});
    for (int id = 0; id < kWeaponCount; ++id) {
        GameObject* pickup = WeaponPickupTemplate(e, id);
        const WeaponSelector* sel = pickup->GetComponent<WeaponSelector>();
        out.push_back(
            {WeaponPickupObjectId(id), 0, sel->_name + " Pick-up", pickup, kYawOnly, true});
    }
}

std::vector<int> WeaponEntryIds() {
    std::vector<int> ids = {kDartsObjectId, kBoxingGloveObjectId};
    for (int id = 0; id < kWeaponCount; ++id) ids.push_back(WeaponPickupObjectId(id));
    return ids;
}

}  // namespace ty::content
