#include "app/GameActions.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "app/Report.h"
#include "app/ScriptActions.h"
#include "game/flow/FinalPosition.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerController.h"
#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiSystem.h"
#include "voxel/data/VoxelManager.h"
#include "voxel/modifications/VoxelWorldStats.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty::app {
namespace {

// Wraps a GameManager method as an action without arguments. The instance is looked up when the
// action runs, because RunScene registers actions before a session or scene exists. The name
// serves as usage text and error prefix; it is captured as a bare pointer, so it must outlive the
// action, as the string literals passed below do.
ActionSpec ManagerAction(const char* name, std::function<void(GameManager&)> op) {
    return {name, 0, 0, [name, op](Engine&, const std::vector<std::string>&, std::string& err) {
                GameManager* gm = GameManager::instance.get();
                if (!gm) {
                    err = std::string(name) + ": this scene has no game manager";
                    return false;
                }
                // op returns nothing, so the action counts as done whatever the manager made of
                // the call.
                op(*gm);
                return true;
            }};
}

// Builds hold and release, which differ only in the captured flag. Nothing here lets go of a key
// after a while, so a script that holds one has to release it itself.
ActionSpec KeyAction(const char* usage, bool down) {
    return {usage, 1, 1, [down](Engine& e, const std::vector<std::string>& a, std::string& err) {
                auto key = KeyFromName(a[0]);
                if (!key) {
                    err = "unknown key '" + a[0] + "'";
                    return false;
                }
                Input* input = e.GetSystem<Input>();
                if (!input) {
                    err = "no input system";
                    return false;
                }
                input->InjectKey(*key, down);
                return true;
            }};
}

// The nested braces become an object because each inner pair starts with a string, and
// ordered_json keeps the keys in the order x, y, z.
nlohmann::ordered_json Vec(Vector3 v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

}  // namespace

// Add replaces an entry of the same name, so names used here must differ from log, timescale, load
// and quit, which the ScriptActions constructor has already registered.
void AddGameActions(ScriptActions& actions) {
    actions.Add("ActiveRagdoll", ManagerAction("ActiveRagdoll", [](GameManager& g) { g.ActiveRagdoll(); }));
    actions.Add("ActivePlayer", ManagerAction("ActivePlayer", [](GameManager& g) { g.ActivePlayer(); }));
    actions.Add("ActiveEditor", ManagerAction("ActiveEditor", [](GameManager& g) { g.ActiveEditor(); }));
    actions.Add("KickPlayer", ManagerAction("KickPlayer", [](GameManager& g) { g.KickPlayer(); }));
    actions.Add("PunchPlayer", ManagerAction("PunchPlayer", [](GameManager& g) { g.PunchPlayer(); }));
    actions.Add("CopyPlayer", ManagerAction("CopyPlayer", [](GameManager& g) { g.CopyPlayer(); }));
    actions.Add("ResetSkin", ManagerAction("ResetSkin", [](GameManager& g) { g.ResetSkin(); }));
    actions.Add("ChangeCameraView",
                ManagerAction("ChangeCameraView", [](GameManager& g) { g.ChangeCameraView(); }));
    actions.Add("SetPlevisVelocity",
                {"SetPlevisVelocity X Y Z [add]", 3, 4,
                 [](Engine&, const std::vector<std::string>& a, std::string& err) {
                     Vector3 v;
                     if (!ParseFloatArg(a[0], v.x) || !ParseFloatArg(a[1], v.y) || !ParseFloatArg(a[2], v.z)) {
                         err = "SetPlevisVelocity needs three numbers";
                         return false;
                     }
                     // Three or four words pass the count check. A different fourth word is
                     // refused rather than ignored, so from here on a size of 4 can only mean
                     // "add".
                     if (a.size() == 4 && a[3] != "add") {
                         err = "the fourth word may only be 'add'";
                         return false;
                     }
                     GameManager* gm = GameManager::instance.get();
                     // A missing manager and a missing ragdoll both leave rc null, so one test and
                     // one message cover the two cases.
                     RagdollController* rc = gm ? gm->_playerRagdoll.get() : nullptr;
                     if (!rc) {
                         err = "there is no player ragdoll";
                         return false;
                     }
                     // "SetPlevisVelocity 0 5 0 add" has four words and passes true; without the
                     // last word it passes false.
                     rc->SetPlevisVelocity(v, a.size() == 4);
                     return true;
                 }});
    // Cuts a sphere (radius in voxels) out of the nearest voxel object of that name.
    actions.Add("CutVoxels",
                {"CutVoxels NAME X Y Z RADIUS", 5, 5,
                 [](Engine& e, const std::vector<std::string>& a, std::string& err) {
                     Vector3 p;
                     float radius = 0;
                     if (!ParseFloatArg(a[1], p.x) || !ParseFloatArg(a[2], p.y) ||
                         !ParseFloatArg(a[3], p.z) || !ParseFloatArg(a[4], radius)) {
                         err = "CutVoxels needs a point and a radius";
                         return false;
                     }
                     // Names need not be unique, so matches compete by squared distance from their
                     // position to p, which ranks them as the distance would without a square
                     // root. Objects 2 and 3 units away compare as 4 and 9, and the first wins. On
                     // a tie the strict comparison keeps the one found earlier.
                     DynamicVoxelObj* best = nullptr;
                     // Testing !best before the distances takes the first match without reading
                     // through a null pointer.
                     for (DynamicVoxelObj* d : e.FindObjectsOfType<DynamicVoxelObj>())
                         if (d->gameObject().name == a[0] &&
                             (!best || (d->transform().position() - p).sqrMagnitude() <
                                           (best->transform().position() - p).sqrMagnitude()))
                             best = d;
                     if (!best) {
                         err = "no voxel object named '" + a[0] + "'";
                         return false;
                     }
                     // A refusal is passed on as a failed action. The runner does not retry it, so
                     // a script that wants another try needs a second line.
                     if (!best->AddDestruction_Sphere(p, radius)) {
                         err = "'" + a[0] + "' refused the cut (busy, or a radius below 1)";
                         return false;
                     }
                     return true;
                 }});
    // Interface controls by object name, through the same dispatch as a finger.
    auto uiAction = [](const char* usage, bool (*op)(UiSystem&, const std::string&)) {
        // op is a plain function pointer, so the lambdas given below must capture nothing; the
        // system and the control name reach them as arguments.
        return ActionSpec{usage, 1, 1, [op](Engine& e, const std::vector<std::string>& a, std::string& err) {
                              UiSystem* ui = e.GetSystem<UiSystem>();
                              if (!ui) {
                                  err = "no interface system";
                                  return false;
                              }
                              if (!op(*ui, a[0])) {
                                  err = "no pressable control named '" + a[0] + "' is on screen";
                                  return false;
                              }
                              return true;
                          }};
    };
    // Press is a single step, while down and up are separate actions so that time can pass between
    // them: down at 1 and up at 2 leave 60 frames of the default length in between.
    actions.Add("press", uiAction("press NAME", [](UiSystem& ui, const std::string& n) { return ui.Press(n); }));
    actions.Add("down", uiAction("down NAME", [](UiSystem& ui, const std::string& n) { return ui.PointerDown(n); }));
    actions.Add("up", uiAction("up NAME", [](UiSystem& ui, const std::string& n) { return ui.PointerUp(n); }));
    actions.Add("joystick", {"joystick NAME X Y", 3, 3,
                             [](Engine& e, const std::vector<std::string>& a, std::string& err) {
                                 Vector2 v;
                                 if (!ParseFloatArg(a[1], v.x) || !ParseFloatArg(a[2], v.y)) {
                                     err = "joystick needs two numbers in [-1, 1]";
                                     return false;
                                 }
                                 UiSystem* ui = e.GetSystem<UiSystem>();
                                 // The null test comes first, so SetJoystick is not called without
                                 // a system; both failures give the same message.
                                 if (!ui || !ui->SetJoystick(a[0], v)) {
                                     err = "no joystick named '" + a[0] + "' is on screen";
                                     return false;
                                 }
                                 return true;
                             }});
    actions.Add("hold", KeyAction("hold KEY", true));
    actions.Add("release", KeyAction("release KEY", false));
    actions.Add("setint", {"setint KEY VALUE", 2, 2,
                           [](Engine& e, const std::vector<std::string>& a, std::string& err) {
                               int v = 0;
                               // std::stoi throws for text without a number and for values outside
                               // int. It stops silently at a character it cannot use, which the
                               // count reveals: "12x" gives 12 with used at 2 against a size of 3,
                               // and the throw sends it to the same message.
                               try {
                                   size_t used = 0;
                                   v = std::stoi(a[1], &used);
                                   if (used != a[1].size()) throw std::invalid_argument(a[1]);
                               } catch (const std::exception&) {
                                   err = "setint needs a whole number";
                                   return false;
                               }
                               if (!e.settings()) {
                                   err = "no settings store";
                                   return false;
                               }
                               // This is the store that the report's settings field reads and that
                               // Session saves at shutdown, so the change shows in both.
                               e.settings()->SetInt(a[0], v);
                               return true;
                           }});
}

void AddGameReportFields() {
    ReportFields().push_back([](Engine& e, nlohmann::ordered_json& r) {
        GameManager* gm = GameManager::instance.get();
        if (!gm) return;
        r["gameState"] = GameStateName(gm->_GameState);
        r["score"] = gm->scoreCount;
        r["highScore"] = gm->highScore;
        r["isFinalActivated"] = gm->isFinalActivated;
        r["isX2Score"] = gm->isX2Score;
        r["clones"] = gm->_ClonedPlayers.size();
        RagdollController* rc = gm->_playerRagdoll.get();
        if (rc && rc->plevis) r["pelvis"] = Vec(rc->plevis->position());
        if (gm->currentPlayer) r["player"] = Vec(gm->currentPlayer->transform().position());
        if (PlayerController* pc = gm->_playerController.get())
            if (pc->_playerAnimation) r["animation"] = pc->_playerAnimation->lastAnimationState;
        (void)e;
    });
    // The voxel world and the damage ragdolls took.
    ReportFields().push_back([](Engine& e, nlohmann::ordered_json& r) {
        if (auto* stats = e.GetSystem<VoxelWorldStats>()) {
            r["voxelObjects"] = VoxelWorldStats::LiveVoxelObjects(e);
            r["voxelDestructions"] = stats->destructions;
            r["cellsRemoved"] = stats->cellsRemoved;
            r["fragmentsSpawned"] = stats->fragmentsSpawned;
            r["isolationFragments"] = stats->isolationFragments;
        }
        int cracks = 0;
        nlohmann::ordered_json events = nlohmann::ordered_json::array();
        nlohmann::ordered_json parts = nlohmann::ordered_json::array();
        for (RagdollController* rc : e.FindObjectsOfType<RagdollController>(true)) {
            cracks += rc->boneCracks;
            for (const auto& s : rc->boneScores)
                events.push_back({{"partId", s.partId}, {"points", s.points}, {"popup", s.popup}, {"time", s.time}});
            if (!rc->isPlayer) continue;
            // Each body part's carves and the cells its voxel model has lost.
            for (auto& p : rc->_CharacterParts) {
                if (!p || !p->carves) continue;
                int lost = 0;
                if (DynamicVoxelObj* v = p->vox.get(); v && v->CurrentVoxelData())
                    lost = v->startVoxelCount - v->ActiveVoxelCount();
                parts.push_back({{"partId", p->partId}, {"carves", p->carves}, {"cellsLost", lost}});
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
    // Loose bodies and voxel debris at the end of the run.
    ReportFields().push_back([](Engine& e, nlohmann::ordered_json& r) {
        if (auto* world = e.GetSystem<PhysicsWorld>()) {
            const PhysicsWorld::BodyCounts c = world->CountDynamicBodies();
            r["bodies"] = {{"awake", c.awake}, {"asleep", c.asleep}, {"total", c.total}};
        }
        if (VoxelManager* voxels = VoxelManager::Existing())
            r["debris"] = {{"count", voxels->debris.Count()},
                           {"shrinking", voxels->debris.ShrinkingCount()},
                           {"budget", voxels->debris.budget},
                           {"sentAway", voxels->debris.sentAway},
                           {"sentAwayRestless", voxels->debris.sentAwayRestless}};
    });
    ReportFields().push_back([](Engine& e, nlohmann::ordered_json& r) {
        if (e.settings()) r["settings"] = e.settings()->ToJson();
    });
}

}  // namespace ty::app
