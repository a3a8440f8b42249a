#include "content/RainbowCatReport.h"

#include "game/weapons/NyanCat.h"
#include "game/weapons/NyanCatBullet.h"
#include "game/weapons/Weapon.h"
#include "platform/core/Core.h"

namespace ty::content {

void AddRainbowCatReport(Engine& e, const Weapon* held, nlohmann::ordered_json& out) {
    const NyanCat* beam = held ? held->GetComponent<NyanCat>() : nullptr;
    int flying = 0, launches = 0;
    // Parked copies keep their counts: the launches are every flight's.
    const auto cats = e.FindObjectsOfType<NyanCatBullet>(true);
    for (const NyanCatBullet* c : cats) {
        launches += c->launches;
        if (c->gameObject().activeInHierarchy()) ++flying;
    }
    if (!beam && cats.empty()) return;
    out["cats"] = {{"fired", beam ? held->shots : 0},
                   {"flying", flying},
                   {"launches", launches},
                   {"beam", beam && beam->active()}};
}

}  // namespace ty::content
