#include "content/TrapScriptHooks.h"

#include <nlohmann/json.hpp>

#include "game/editor/EditorController.h"
#include "game/props/TrapLaunches.h"
#include "platform/core/NumberArgument.h"
#include "platform/core/ScriptHooks.h"

namespace ty::content {
namespace {

constexpr double kMaxDistance = 1e6;

nlohmann::ordered_json Vec(Vector3 v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

}  // namespace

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
             auto id = ParseNumber(a[0], {1, 1e6, true}, err);
             float xyz[3];
             if (!id || !ParseNumbers({a.data() + 1, 3}, {-kMaxDistance, kMaxDistance}, xyz, err)) {
                 err = "SpawnTrap " + err;
                 return false;
             }
             float yaw = 0.0f;
             if (a.size() == 5) {
                 auto y = ParseNumber(a[4], {-360, 360}, err);
                 if (!y) {
                     err = "SpawnTrap " + err;
                     return false;
                 }
                 yaw = static_cast<float>(*y);
             }
             if (!ed->SpawnObjectSaved(static_cast<int>(*id), ed->GetNewUID(), 0,
                                       {xyz[0], xyz[1], xyz[2]}, {0, yaw, 0})) {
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
                            {"velocity", Vec(l.velocity)},
                            {"speed", l.velocity.magnitude()},
                            {"added", l.added},
                            {"pushes", l.pushes}});
        r["launches"] = std::move(list);
    });
}

}  // namespace ty::content
