#include "content/ReplayScriptHooks.h"

#include <nlohmann/json.hpp>

#include "content/ScriptValues.h"
#include "game/flow/ScoreBreakdownPanel.h"
#include "game/flow/UIController.h"
#include "game/replay/ReplayViewer.h"
#include "platform/core/NumberArgument.h"
#include "platform/core/QuoteText.h"
#include "platform/core/ScriptHooks.h"
#include "platform/ui/Ui.h"

namespace ty::content {
namespace {

using Args = std::vector<std::string>;

// An action on the scene's viewer; with `playing`, only while a replay plays.
ActionDef OnViewer(std::string usage, int minArgs, int maxArgs, bool playing,
                   std::function<bool(ReplayViewer&, const Args&, std::string&)> op) {
    return {std::move(usage), minArgs, maxArgs,
            [playing, op = std::move(op)](Engine&, const Args& a, std::string& err) {
                ReplayViewer* v = ReplayViewer::instance.get();
                if (!v) {
                    err = "this scene has no replay viewer";
                    return false;
                }
                if (playing && !v->active()) {
                    err = "no replay is playing";
                    return false;
                }
                return op(*v, a, err);
            }};
}

}  // namespace

void RegisterReplayScriptHooks(ScriptHooks& hooks) {
    hooks.Register("ReplayStart", OnViewer("ReplayStart", 0, 0, false,
                                           [](ReplayViewer& v, const Args&, std::string& err) {
                                               return v.PlayLast(err);
                                           }));
    hooks.Register("ReplayPause", OnViewer("ReplayPause [on|off]", 0, 1, true,
                                           [](ReplayViewer& v, const Args& a, std::string& err) {
                                               if (a.empty()) {
                                                   v.SetPaused(!v.paused());
                                               } else if (a[0] == "on" || a[0] == "off") {
                                                   v.SetPaused(a[0] == "on");
                                               } else {
                                                   err = "takes on or off, not " + QuoteText(a[0]);
                                                   return false;
                                               }
                                               return true;
                                           }));
    hooks.Register("ReplaySpeed", OnViewer("ReplaySpeed 0.25|0.5|1|2", 1, 1, true,
                                           [](ReplayViewer& v, const Args& a, std::string& err) {
                                               auto s = ParseNumber(a[0], {0.0, 100.0}, err);
                                               if (!s) return false;
                                               if (!v.SetSpeed(static_cast<float>(*s))) {
                                                   err = "plays at 0.25, 0.5, 1 or 2, not " +
                                                         QuoteText(a[0]);
                                                   return false;
                                               }
                                               return true;
                                           }));
    hooks.Register(
        "ReplaySeek",
        OnViewer("ReplaySeek FRAME", 1, 1, true,
                 [](ReplayViewer& v, const Args& a, std::string& err) {
                     auto f = ParseNumber(a[0], {0.0, double(v.frameCount()), true}, err);
                     if (!f) return false;
                     v.Seek(static_cast<uint32_t>(*f));
                     return true;
                 }));
    hooks.Register("ReplayStep", OnViewer("ReplayStep FRAMES", 1, 1, true,
                                          [](ReplayViewer& v, const Args& a, std::string& err) {
                                              auto n = ParseNumber(a[0], {-1e6, 1e6, true}, err);
                                              if (!n) return false;
                                              v.StepBy(static_cast<int>(*n));
                                              return true;
                                          }));
    // A free camera may be placed: at X Y Z, turned YAW and PITCH degrees.
    hooks.Register(
        "ReplayCamera",
        OnViewer("ReplayCamera follow|orbit|free [X Y Z YAW PITCH]", 1, 6, true,
                 [](ReplayViewer& v, const Args& a, std::string& err) {
                     auto mode = replay::CameraModeFromName(a[0]);
                     if (!mode) {
                         err = "knows follow, orbit and free, not " + QuoteText(a[0]);
                         return false;
                     }
                     if (a.size() > 1 && (a.size() != 6 || *mode != replay::CameraMode::Free)) {
                         err = "places only a free camera, with X Y Z YAW PITCH";
                         return false;
                     }
                     v.SetCameraMode(*mode);
                     if (a.size() == 6) {
                         float n[5];
                         if (!ParseNumbers(std::span(a).subspan(1), {-1e5, 1e5}, n, err))
                             return false;
                         replay::CameraView view = v.cameraView();
                         view.position = {n[0], n[1], n[2]};
                         view.yaw = n[3];
                         view.pitch = n[4];
                         v.SetCameraView(view);
                     }
                     return true;
                 }));
    hooks.Register("ReplayExit", OnViewer("ReplayExit", 0, 0, true,
                                          [](ReplayViewer& v, const Args&, std::string&) {
                                              v.Exit();
                                              return true;
                                          }));
    hooks.Register("ReplaySave", OnViewer("ReplaySave", 0, 0, false,
                                          [](ReplayViewer& v, const Args&, std::string& err) {
                                              std::string message;
                                              if (v.SaveLast(message)) return true;
                                              err = message;
                                              return false;
                                          }));
    hooks.Register("replayView", [](Engine& e, nlohmann::ordered_json& r) {
        ReplayViewer* v = ReplayViewer::instance.get();
        if (!v) return;
        nlohmann::ordered_json j;
        j["active"] = v->active();
        j["endPanel"] = v->endPanel && v->endPanel->activeSelf();
        if (v->active()) {
            j["frame"] = v->frame();
            j["frames"] = v->frameCount();
            j["speed"] = v->speed();
            j["paused"] = v->paused();
            j["camera"] = std::string(replay::CameraModeName(v->cameraMode()));
            j["cameraPosition"] = JsonVec(v->cameraView().position);
            if (auto p = v->pelvis()) j["pelvis"] = JsonVec(*p);
            j["movedBodies"] = v->movedBodies();
            j["missingBodies"] = v->MissingNames();
            j["score"] = v->figures()->score;
            j["boneCracks"] = v->figures()->boneCracks;
            j["cellsRemoved"] = v->figures()->cellsRemoved;
            if (const replay::VoxelPlayback* vox = v->voxels()) {
                j["voxelObjects"] = vox->boundObjects();
                j["objectCells"] = vox->objectCells();
                j["fragmentsShown"] = vox->fragmentsShown();
                j["fragmentCells"] = vox->fragmentCells();
            }
        }
        if (v->messageText) j["message"] = v->messageText->text;
        if (const UIController* ui = UIController::instance.get()) {
            auto shown = [](const Ref<GameObject>& g) { return g && g->activeInHierarchy(); };
            j["gameUi"] = {{"pause", shown(ui->btnPause)},
                           {"hide", shown(ui->btnHideUI)},
                           {"score", shown(ui->ScorePanel)},
                           {"pauseMenu", ui->IsPaused()},
                           {"breakdown", false}};
            for (const ScoreBreakdownPanel* b : e.FindObjectsOfType<ScoreBreakdownPanel>())
                if (shown(b->panel)) j["gameUi"]["breakdown"] = true;
        }
        r["replayView"] = std::move(j);
    });
}

}  // namespace ty::content
