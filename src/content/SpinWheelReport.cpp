#include "content/SpinWheelReport.h"

#include <nlohmann/json.hpp>

#include "game/progression/SpinWheelController.h"
#include "platform/core/ScriptHooks.h"
#include "platform/core/WallClock.h"
#include "platform/io/SettingsStore.h"

namespace ty::content {

namespace {

bool Shown(const Ref<CanvasGroup>& g) { return g && g->alpha > 0; }

}  // namespace

void RegisterSpinWheelReport(ScriptHooks& hooks) {
    hooks.Register("wheel", [](Engine& e, nlohmann::ordered_json& r) {
        SpinWheelController* w = SpinWheelController::instance.get();
        if (!w) return;
        nlohmann::ordered_json j;
        // Only a pinned clock repeats from run to run.
        if (WallClockOf(e).pinned()) j["clock"] = FormatLocalTime(WallNow(e));
        const std::string at = w->freeSpinAt();
        j["freeSpinAt"] = at.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(at);
        j["freeSpinReady"] = w->freeSpinReady();
        j["countdown"] = w->NextFreeSpinTimer && w->NextFreeSpinTimer->activeSelf() && w->timerText
                             ? nlohmann::ordered_json(w->timerText->text)
                             : nlohmann::ordered_json();
        nlohmann::ordered_json wins = nlohmann::ordered_json::array();
        SettingsStore* s = e.settings();
        for (const WheelPiece& p : w->winningIDs) {
            nlohmann::ordered_json win = {{"objectId", p.objectId}, {"label", p.label}};
            for (size_t i = 0; i < w->wheelPiecesAll.size(); ++i)
                if (w->wheelPiecesAll[i].objectId == p.objectId && s)
                    win["wonAt"] = s->GetString(SpinWheelController::WinKey(int(i)));
            wins.push_back(std::move(win));
        }
        j["wins"] = std::move(wins);
        nlohmann::ordered_json onWheel = nlohmann::ordered_json::array();
        for (const WheelPiece& p : w->generatedPieces) onWheel.push_back(p.objectId);
        j["onWheel"] = std::move(onWheel);
        j["open"] = Shown(w->main);
        j["winShown"] = Shown(w->win);
        j["allWonShown"] = Shown(w->limit);
        j["adBadge"] = w->adsSpin && w->adsSpin->activeSelf();
        j["spinButton"] = w->btnSpin && w->btnSpin->activeSelf();
        if (SpinWheel* control = w->_WheelControl.get()) j["spinning"] = control->spinning();
        r["wheel"] = std::move(j);
    });
}

}  // namespace ty::content
