#include "content/WeaponProjectilesReport.h"

#include "game/weapons/Balloon.h"
#include "game/weapons/PlungerBullet.h"
#include "platform/core/Core.h"

namespace ty::content {

void AddProjectilesReport(Engine& e, nlohmann::ordered_json& out) {
    int flying = 0, stuck = 0, launches = 0;
    // Parked copies keep their counts: the launches are every flight's.
    for (PlungerBullet* p : e.FindObjectsOfType<PlungerBullet>(true)) {
        launches += p->launches;
        if (!p->gameObject().activeInHierarchy()) continue;
        ++(p->stuck() ? stuck : flying);
    }
    int tied = 0, drifting = 0;
    for (Balloon* b : e.FindObjectsOfType<Balloon>()) ++(b->anchor() ? tied : drifting);
    out["plungers"] = {{"flying", flying}, {"stuck", stuck}, {"launches", launches}};
    out["balloons"] = {{"tied", tied}, {"free", drifting}};
}

}  // namespace ty::content
