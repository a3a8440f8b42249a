#include "content/DuckReport.h"

#include "game/weapons/DuckBullet.h"
#include "game/weapons/DuckChildBullet.h"
#include "game/weapons/DuckTally.h"
#include "platform/core/Core.h"

namespace ty::content {

void AddDuckReport(Engine& e, nlohmann::ordered_json& out) {
    const DuckTally* tally = e.GetSystem<DuckTally>();
    if (!tally) return;  // no duck was ever fired
    int flying = 0;
    for (DuckBullet* d : e.FindObjectsOfType<DuckBullet>())
        if (!d->spent()) ++flying;
    out["ducks"] = {{"flying", flying},
                    {"ticking", static_cast<int>(e.FindObjectsOfType<DuckChildBullet>().size())},
                    {"bombsStuck", tally->bombsStuck},
                    {"explosions", tally->explosions},
                    {"duckLaunches", tally->duckLaunches},
                    {"blastEnemies", tally->blastEnemies},
                    {"blastPlayers", tally->blastPlayers}};
}

}  // namespace ty::content
