#include "content/WeaponScriptHooks.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "content/DuckReport.h"
#include "content/RainbowCatReport.h"
#include "content/ScriptValues.h"
#include "content/WeaponProjectilesReport.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIController.h"
#include "game/player/PlayerCameraController.h"
#include "game/player/PlayerController.h"
#include "game/weapons/BoxingGloveTrigger.h"
#include "game/weapons/GuitarGun.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponController.h"
#include "platform/core/NumberArgument.h"
#include "platform/core/ScriptHooks.h"
#include "platform/movement/CameraRigController.h"

namespace ty::content {
namespace {

constexpr double kMaxDistance = 1e6;
using Args = std::vector<std::string>;

// The live main character, or a message saying why there is none.
PlayerController* Character(std::string& err) {
    GameManager* gm = GameManager::instance.get();
    PlayerController* pc = gm && gm->currentPlayer ? gm->_playerController.get() : nullptr;
    if (!pc) err = "there is no character to hold a weapon (Player state only)";
    return pc;
}

UIController* Interface(std::string& err) {
    UIController* ui = UIController::instance.get();
    if (!ui) err = "this scene has no in-game interface";
    return ui;
}

}  // namespace

void RegisterWeaponScriptHooks(ScriptHooks& hooks) {
    // The shop's way in: the spawner's weapon template ID.
    hooks.Register("GiveWeapon",
                   {"GiveWeapon ID", 1, 1, [](Engine&, const Args& a, std::string& err) {
                        auto id = ParseNumber(a[0], {0, 1e6, true}, err);
                        if (!id) {
                            err = "GiveWeapon " + err;
                            return false;
                        }
                        if (!Character(err)) return false;
                        GameManager& gm = *GameManager::instance.get();
                        gm.SpawnWeapon(static_cast<int>(*id));
                        PlayerController& pc = *gm._playerController.get();
                        if (!pc._WeaponController || pc._WeaponController->heldId() != *id) {
                            err = "no weapon with id " + a[0];
                            return false;
                        }
                        return true;
                    }});
    // The fire button: "down" holds it, "up" lets go, no word taps it.
    hooks.Register("Fire", {"Fire [down|up]", 0, 1, [](Engine&, const Args& a, std::string& err) {
                                UIController* ui = Interface(err);
                                if (!ui) return false;
                                const std::string how = a.empty() ? "tap" : a[0];
                                if (how != "tap" && how != "down" && how != "up") {
                                    err = "Fire takes 'down', 'up' or nothing";
                                    return false;
                                }
                                if (how != "up") ui->Shoot(true);
                                if (how != "down") ui->Shoot(false);
                                return true;
                            }});
    hooks.Register("DropWeapon", {"DropWeapon", 0, 0, [](Engine&, const Args&, std::string& err) {
                                      UIController* ui = Interface(err);
                                      if (!ui) return false;
                                      ui->DropWeapon();
                                      return true;
                                  }});
    // Turns the character's camera so that its centre line runs through the point.
    hooks.Register("AimAt",
                   {"AimAt X Y Z", 3, 3, [](Engine&, const Args& a, std::string& err) {
                        float xyz[3];
                        if (!ParseNumbers({a.data(), 3}, {-kMaxDistance, kMaxDistance}, xyz, err)) {
                            err = "AimAt " + err;
                            return false;
                        }
                        PlayerController* pc = Character(err);
                        if (!pc) return false;
                        PlayerCameraController* pcc = pc->_cameraController.get();
                        CameraRigController* rig = pcc ? pcc->_CameraController.get() : nullptr;
                        GameObject* cam = pc->GetCamera();
                        if (!rig || !cam) {
                            err = "the character has no camera rig";
                            return false;
                        }
                        const Vector3 d =
                            Vector3(xyz[0], xyz[1], xyz[2]) - cam->transform().position();
                        if (d.magnitude() < 1e-3f) {
                            err = "AimAt: the point is at the camera";
                            return false;
                        }
                        const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
                        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
                        rig->SetRotation(yaw, -std::atan2(d.y, flat) * Mathf::Rad2Deg);
                        return true;
                    }});
    // The held weapon (while there is a character) and what the map's gloves have punched.
    hooks.Register("weapon", [](Engine& e, nlohmann::ordered_json& r) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        int punches = 0;
        for (BoxingGloveTrigger* t : e.FindObjectsOfType<BoxingGloveTrigger>(true))
            punches += t->punches;
        out["glovePunches"] = punches;
        GameManager* gm = GameManager::instance.get();
        PlayerController* pc = gm && gm->currentPlayer ? gm->_playerController.get() : nullptr;
        WeaponController* wc = pc ? pc->_WeaponController.get() : nullptr;
        Weapon* w = wc ? wc->heldWeapon() : nullptr;
        if (pc) {
            out["id"] = wc ? wc->heldId() : -1;
            out["state"] =
                pc->_WeaponState == PlayerController::WeaponState::active ? "active" : "none";
        }
        if (w) {
            out["shots"] = w->shots;
            out["hits"] = w->hits;
            if (w->shots > 0) out["lastAim"] = JsonVec(w->lastAimPoint);
            if (const auto* g = w->GetComponent<GuitarGun>()) out["launches"] = g->launches;
        }
        AddProjectilesReport(e, out);
        AddRainbowCatReport(e, w, out);
        AddDuckReport(e, out);
        r["weapon"] = std::move(out);
    });
}

}  // namespace ty::content
