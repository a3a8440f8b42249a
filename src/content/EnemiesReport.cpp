#include "content/EnemiesReport.h"

#include <nlohmann/json.hpp>

#include "content/ScriptValues.h"
#include "game/editor/EditorController.h"
#include "game/editor/EditorObject.h"
#include "game/maps/JsonSaveLoad.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/core/ScriptHooks.h"

namespace ty::content {

void RegisterEnemyScriptHooks(ScriptHooks& hooks) {
    // Placed straight from the template of enemy ID, its foot on the point and turned YAW
    // degrees, in any state, as a map being opened places it; the open map lists it.
    hooks.Register("SpawnEnemy",
                   {"SpawnEnemy ID X Y Z [YAW]", 4, 5,
                    [](Engine&, const std::vector<std::string>& a, std::string& err) {
                        std::optional<Placement> at = ParsePlacement(a, "SpawnEnemy", err);
                        if (!at) return false;
                        EditorController* ed = EditorController::instance.get();
                        if (!ed) {
                            err = "this scene has no editor";
                            return false;
                        }
                        GameObject* g = ed->SpawnObjectSaved(
                            at->id, ed->GetNewUID(), static_cast<int>(EditorObjectType::enemy),
                            at->position, {0, at->yaw, 0});
                        EditorObject* eo = g ? g->GetComponent<EditorObject>() : nullptr;
                        if (!eo) {
                            err = "the editor has no enemy with id " + a[0];
                            return false;
                        }
                        if (JsonSaveLoad* doc = JsonSaveLoad::instance.get()) doc->AddObject(*eo);
                        return true;
                    }});
    // Every enemy in the scene: its kind, whether it stands, where its body and its
    // pelvis are and the spot it stands up on.
    hooks.Register("enemies", [](Engine& e, nlohmann::ordered_json& r) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (Enemy* en : e.FindObjectsOfType<Enemy>()) {
            nlohmann::ordered_json j;
            const EditorObject* placed = en->gameObject().GetComponentInParent<EditorObject>();
            j["id"] = placed ? placed->objectID : 0;
            j["uid"] = placed ? placed->uid : std::string();
            j["state"] = en->isRagdollActive ? "fallen" : "standing";
            j["pos"] = JsonVec(en->transform().position());
            const Transform* spot = en->transform().parent();
            j["spot"] = JsonVec(spot ? spot->position() : Vector3{});
            if (RagdollController* rc = en->_RagdollController.get(); rc && rc->plevis)
                j["pelvis"] = JsonVec(rc->plevis->position());
            list.push_back(std::move(j));
        }
        r["enemies"] = std::move(list);
    });
}

}  // namespace ty::content
