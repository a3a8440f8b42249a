#include "content/GameScriptHooks.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "content/CarScriptHooks.h"
#include "content/DartsReport.h"
#include "content/EditorScriptHooks.h"
#include "content/EnemiesReport.h"
#include "content/MapReport.h"
#include "content/PortalReport.h"
#include "content/ReplayScriptHooks.h"
#include "content/Replays.h"
#include "content/ScoreReport.h"
#include "content/ScriptValues.h"
#include "content/ServiceReport.h"
#include "content/ShopReport.h"
#include "content/SkinScriptHooks.h"
#include "content/SpinWheelReport.h"
#include "content/TrapScriptHooks.h"
#include "content/WeaponScriptHooks.h"
#include "game/flow/FinalPosition.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIController.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerController.h"
#include "game/props/VoxelCollision.h"
#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/core/NumberArgument.h"
#include "platform/core/QuoteText.h"
#include "platform/core/ScriptHooks.h"
#include "voxel/data/VoxelManager.h"
#include "voxel/modifications/VoxelWorldStats.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty::content {
namespace {

// Bounds of script coordinates (metres, voxels) and speeds (m/s).
constexpr double kMaxDistance = 1e6;
constexpr double kMaxSpeed = 1e4;

ActionDef ManagerAction(const char* name, std::function<void(GameManager&)> op) {
    return {name, 0, 0, [name, op](Engine&, const std::vector<std::string>&, std::string& err) {
                GameManager* gm = GameManager::instance.get();
                if (!gm) {
                    err = std::string(name) + ": this scene has no game manager";
                    return false;
                }
                op(*gm);
                return true;
            }};
}

}  // namespace

void RegisterGameScriptHooks(ScriptHooks& hooks) {
    hooks.Register("ActiveRagdoll",
                   ManagerAction("ActiveRagdoll", [](GameManager& g) { g.ActiveRagdoll(); }));
    hooks.Register("ActivePlayer",
                   ManagerAction("ActivePlayer", [](GameManager& g) { g.ActivePlayer(); }));
    hooks.Register("ActiveEditor",
                   ManagerAction("ActiveEditor", [](GameManager& g) { g.ActiveEditor(); }));
    hooks.Register("KickPlayer",
                   ManagerAction("KickPlayer", [](GameManager& g) { g.KickPlayer(); }));
    hooks.Register("PunchPlayer",
                   ManagerAction("PunchPlayer", [](GameManager& g) { g.PunchPlayer(); }));
    hooks.Register("CopyPlayer",
                   ManagerAction("CopyPlayer", [](GameManager& g) { g.CopyPlayer(); }));
    hooks.Register("ResetSkin", ManagerAction("ResetSkin", [](GameManager& g) { g.ResetSkin(); }));
    hooks.Register("ChangeCameraView",
                   ManagerAction("ChangeCameraView", [](GameManager& g) { g.ChangeCameraView(); }));
    hooks.Register("SetPlevisVelocity",
                   {"SetPlevisVelocity X Y Z [add]", 3, 4,
                    [](Engine&, const std::vector<std::string>& a, std::string& err) {
                        float xyz[3];
                        if (!ParseNumbers({a.data(), 3}, {-kMaxSpeed, kMaxSpeed}, xyz, err)) {
                            err = "SetPlevisVelocity " + err;
                            return false;
                        }
                        const Vector3 v(xyz[0], xyz[1], xyz[2]);
                        if (a.size() == 4 && a[3] != "add") {
                            err = "the fourth word may only be 'add'";
                            return false;
                        }
                        GameManager* gm = GameManager::instance.get();
                        RagdollController* rc = gm ? gm->_playerRagdoll.get() : nullptr;
                        if (!rc) {
                            err = "there is no player ragdoll";
                            return false;
                        }
                        rc->SetPlevisVelocity(v, a.size() == 4);
                        return true;
                    }});
    // Cuts a sphere (radius in voxels) out of the nearest voxel object of that name.
    hooks.Register(
        "CutVoxels",
        {"CutVoxels NAME X Y Z RADIUS", 5, 5,
         [](Engine& e, const std::vector<std::string>& a, std::string& err) {
             float xyz[3], radius = 0;
             if (!ParseNumbers({a.data() + 1, 3}, {-kMaxDistance, kMaxDistance}, xyz, err) ||
                 !ParseNumbers({a.data() + 4, 1}, {0, kMaxDistance}, {&radius, 1}, err)) {
                 err = "CutVoxels " + err;
                 return false;
             }
             const Vector3 p(xyz[0], xyz[1], xyz[2]);
             DynamicVoxelObj* best = nullptr;
             for (DynamicVoxelObj* d : e.FindObjectsOfType<DynamicVoxelObj>())
                 if (d->gameObject().name == a[0] &&
                     (!best || (d->transform().position() - p).sqrMagnitude() <
                                   (best->transform().position() - p).sqrMagnitude()))
                     best = d;
             if (!best) {
                 err = "no voxel object named " + QuoteText(a[0]);
                 return false;
             }
             if (!best->AddDestruction_Sphere(p, radius)) {
                 err = QuoteText(a[0]) + " refused the cut (busy, or a radius below 1)";
                 return false;
             }
             return true;
         }});
    hooks.Register("game", [](Engine&, nlohmann::ordered_json& r) {
        GameManager* gm = GameManager::instance.get();
        if (!gm) return;
        r["gameState"] = GameStateName(gm->_GameState);
        r["score"] = gm->scoreCount;
        r["highScore"] = gm->highScore;
        r["isFinalActivated"] = gm->isFinalActivated;
        // What the score line shows, to hold against the numbers above.
        if (UIController* ui = UIController::instance.get()) {
            if (ui->scoreText) r["scoreText"] = ui->scoreText->text;
            if (ui->highScoreText) r["highScoreText"] = ui->highScoreText->text;
        }
        r["isX2Score"] = gm->isX2Score;
        r["scoreBreakdown"] = ScoreBreakdownJson(gm->scoreLedger.items(), gm->_playerRagdoll.get());
        r["clones"] = gm->_ClonedPlayers.size();
        // The last ragdoll run: game seconds from the switch to its end marker (null while it
        // lasts).
        if (gm->runStartTime >= 0.0) {
            r["runStartedAt"] = gm->runStartTime;
            r["runSeconds"] = gm->runEndTime >= 0.0
                                  ? nlohmann::ordered_json(gm->runEndTime - gm->runStartTime)
                                  : nlohmann::ordered_json();
        }
        RagdollController* rc = gm->_playerRagdoll.get();
        if (rc && rc->plevis) r["pelvis"] = JsonVec(rc->plevis->position());
        if (gm->currentPlayer) r["player"] = JsonVec(gm->currentPlayer->transform().position());
        if (PlayerController* pc = gm->_playerController.get())
            if (const PlayerAnimation* pa = pc->_playerAnimation.get()) {
                r["animation"] = pa->lastAnimationState;
                r["animationChanges"] = pa->stateChanges();
                r["animationStates"] = pa->statesSeen();
            }
    });
    // The voxel world and the damage ragdolls took.
    hooks.Register("voxels", [](Engine& e, nlohmann::ordered_json& r) {
        if (auto* stats = e.GetSystem<VoxelWorldStats>()) {
            r["voxelObjects"] = VoxelWorldStats::LiveVoxelObjects(e);
            r["voxelDestructions"] = stats->destructions;
            r["cellsRemoved"] = stats->cellsRemoved;
            r["fragmentsSpawned"] = stats->fragmentsSpawned;
            r["isolationFragments"] = stats->isolationFragments;
        }
        if (VoxelCollision* vc = VoxelCollision::instance.get()) {
            r["propDestructions"] = vc->propDestructions;
            r["propCellsRemoved"] = vc->propCellsRemoved;
        }
        int cracks = 0;
        nlohmann::ordered_json events = nlohmann::ordered_json::array();
        nlohmann::ordered_json parts = nlohmann::ordered_json::array();
        for (RagdollController* rc : e.FindObjectsOfType<RagdollController>(true)) {
            cracks += rc->boneCracks;
            for (const auto& s : rc->boneScores)
                events.push_back({{"partId", s.partId},
                                  {"points", s.points},
                                  {"popup", s.popup},
                                  {"time", s.time}});
            if (!rc->isPlayer) continue;
            // Each body part's carves and the cells its voxel model has lost.
            for (auto& p : rc->_CharacterParts) {
                if (!p || !p->carves) continue;
                int lost = 0;
                if (DynamicVoxelObj* v = p->vox.get(); v && v->CurrentVoxelData())
                    lost = v->startVoxelCount - v->ActiveVoxelCount();
                parts.push_back(
                    {{"partId", p->partId}, {"carves", p->carves}, {"cellsLost", lost}});
            }
        }
        if (GameManager* gm = GameManager::instance.get())
            if (FinalPosition* fp = gm->_FinalPosition.get(); fp && gm->isFinalActivated) {
                r["finalDistanceText"] = fp->distanceText;
                r["finalScoreText"] = fp->scoreText;
            }
        r["boneCracks"] = cracks;
        r["scoreEvents"] = std::move(events);
        r["carvedParts"] = std::move(parts);
    });
    // Voxel debris lying about at the end of the run.
    hooks.Register("debris", [](Engine&, nlohmann::ordered_json& r) {
        if (VoxelManager* voxels = VoxelManager::Existing())
            r["debris"] = {{"count", voxels->debris.Count()},
                           {"shrinking", voxels->debris.ShrinkingCount()},
                           {"budget", voxels->debris.budget},
                           {"sentAway", voxels->debris.sentAway},
                           {"sentAwayRestless", voxels->debris.sentAwayRestless}};
    });
    RegisterEditorScriptHooks(hooks);
    RegisterTrapScriptHooks(hooks);
    RegisterEnemyScriptHooks(hooks);
    RegisterServiceReportFields(hooks);
    RegisterMapReportFields(hooks);
    RegisterWeaponScriptHooks(hooks);
    RegisterPortalReportField(hooks);
    RegisterCarScriptHooks(hooks);
    RegisterDartsReportField(hooks);
    RegisterShopReportField(hooks);
    RegisterReplayReportField(hooks);
    RegisterSpinWheelReport(hooks);
    RegisterSkinScriptHooks(hooks);
    RegisterReplayScriptHooks(hooks);
}

}  // namespace ty::content
