#include "content/TrapScriptHooks.h"

#include <nlohmann/json.hpp>

#include "content/ScriptValues.h"
#include "game/editor/EditorController.h"
#include "game/props/TrapLaunches.h"
#include "platform/core/ScriptHooks.h"

namespace ty::content {

void RegisterTrapScriptHooks(ScriptHooks& hooks) {
    // Placed under the map's container with a fresh uid, turned YAW degrees, not held.
    hooks.Register(
        "SpawnTrap",
        {"SpawnTrap ID X Y Z [YAW]", 4, 5,
         [](Engine&, const std::vector<std::string>& a, std::string& err) {
             EditorController* ed = EditorController::instance.get();
             if (!ed) {
                 err = "this scene has no editor";
                 return false;
             }
             std::optional<Placement> at = ParsePlacement(a, "SpawnTrap", err);
             if (!at) return false;
             if (!ed->SpawnObjectSaved(at->id, ed->GetNewUID(), 0, at->position, {0, at->yaw, 0})) {
                 err = "the catalogue has no object of id " + a[0];
                 return false;
             }
             return true;
         }});

    hooks.Register("launches", [](Engine& e, nlohmann::ordered_json& r) {
        const TrapLaunches* log = e.GetSystem<TrapLaunches>();
        if (!log) return;
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const TrapLaunches::Launch& l : log->launches)
            list.push_back({{"trap", l.trap},
                            {"ragdoll", l.ragdoll},
                            {"player", l.player},
                            {"time", l.time},
                            {"until", l.until},
                            {"velocity", JsonVec(l.velocity)},
                            {"speed", l.velocity.magnitude()},
                            {"added", l.added},
                            {"pushes", l.pushes}});
        r["launches"] = std::move(list);
    });
}

}  // namespace ty::content
