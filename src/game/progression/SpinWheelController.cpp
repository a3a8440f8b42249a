#include "game/progression/SpinWheelController.h"

#include <algorithm>

#include "game/progression/RewardClock.h"
#include "game/progression/SlotsRewardController.h"
#include "platform/io/SettingsStore.h"
#include "services/AdsManager.h"

namespace ty {

namespace {

constexpr int64_t kDaySeconds = 24 * 3600;

bool SameObject(const WheelPiece& a, const WheelPiece& b) { return a.objectId == b.objectId; }

bool Holds(const std::vector<WheelPiece>& list, const WheelPiece& p) {
    return std::any_of(list.begin(), list.end(),
                       [&](const WheelPiece& q) { return SameObject(p, q); });
}

}  // namespace

void SpinWheelController::Awake() {
    if (!instance.Claim(*this)) return;
    CheckTimeFreeSpin();
}

void SpinWheelController::Start() {
    if (SpinWheel* w = _WheelControl.get())
        w->onSpinEnd.AddListener(this, &SpinWheelController::OnSpinEnd);
    CheckTime();
}

void SpinWheelController::Update() {
    // Once a second of the wall clock, whichever way it moved.
    const LocalSeconds now = WallNow(engine());
    if (now == lastRefresh_) return;
    lastRefresh_ = now;
    CheckTimeFreeSpin();
}

void SpinWheelController::VisitRefs(RefRemapper& r) {
    r(_WheelControl);
    r(main);
    r(spin);
    r(win);
    r(limit);
    r(_iconWin);
    r(winText);
    r(adsSpin);
    r(btnSpin);
    r(NextFreeSpinTimer);
    r(timerText);
}

bool SpinWheelController::freeSpinReady() const {
    const SettingsStore* s = engine().settings();
    return !s || s->GetInt(kSpinAdsKey) == 0;
}

std::string SpinWheelController::freeSpinAt() const {
    const SettingsStore* s = engine().settings();
    return s ? s->GetString(kFreeSpinKey) : "";
}

void SpinWheelController::CheckTimeFreeSpin() {
    SettingsStore* s = engine().settings();
    auto showTimer = [&](bool v) {
        if (NextFreeSpinTimer) NextFreeSpinTimer->SetActive(v);
    };
    const bool stored = s && !s->GetString(kFreeSpinKey).empty();
    const auto last = StoredTime(s, kFreeSpinKey);
    if (!last) {
        // Unreadable text was dropped: that day's spin is free again.
        if (stored) s->SetInt(kSpinAdsKey, 0);
        showTimer(false);
        return;
    }
    showTimer(true);
    const LocalSeconds next = *last + kDaySeconds;
    const LocalSeconds now = WallNow(engine());
    if (now < next) {
        if (timerText) timerText->text = CountdownText(next - now);
        return;
    }
    s->SetString(kFreeSpinKey, "");
    s->SetInt(kSpinAdsKey, 0);
    showTimer(false);
}

void SpinWheelController::CheckTime() {
    winningIDs.clear();
    SettingsStore* s = engine().settings();
    const LocalSeconds now = WallNow(engine());
    for (size_t i = 0; i < wheelPiecesAll.size(); ++i) {
        const std::string key = WinKey(static_cast<int>(i));
        const auto at = StoredTime(s, key);
        // A time still ahead (the clock was set back) is left for later; one
        // stored this very second is a win of 0 hours.
        if (!at || now < *at) continue;
        const int64_t h = WholeHoursBetween(*at, now);
        Log::Info("WAIT HOUR " + std::to_string(h));
        if (h < timeToWait)
            winningIDs.push_back(wheelPiecesAll[i]);
        else
            s->SetString(key, "");
    }
}

std::vector<WheelPiece> SpinWheelController::GetRandomIDs() {
    std::vector<WheelPiece> out;
    for (const WheelPiece& p : wheelPiecesAll)
        if (!Holds(winningIDs, p)) out.push_back(p);
    Random& random = engine().random();
    const int n = static_cast<int>(out.size());
    for (int i = 0; i < n; ++i) std::swap(out[size_t(i)], out[size_t(random.Range(i, n))]);
    return out;
}

void SpinWheelController::GenerateIDS() {
    for (const WheelPiece& p : GetRandomIDs()) {
        if (static_cast<int>(generatedPieces.size()) >= kMaxPieces) break;
        if (!Holds(generatedPieces, p)) generatedPieces.push_back(p);
    }
    // Laying the wheel out again would drop a spin under way; nothing leaves it before the win.
    if (SpinWheel* w = _WheelControl.get(); w && !w->spinning()) w->Init(generatedPieces);
}

void SpinWheelController::CheckState() {
    // Wins that ran out while the app ran go back on the wheel now, not at the next win.
    CheckTime();
    GenerateIDS();
    CheckTimeFreeSpin();
    if (adsSpin) adsSpin->SetActive(!freeSpinReady());
    ActiveSpin(true);
}

void SpinWheelController::ActiveSpinWheel(bool value) {
    CheckState();
    // A paid spin whose advertisement never came left the button hidden; opening
    // the wheel again is the way back (not while a spin or its prize is under way).
    SpinWheel* control = _WheelControl.get();
    if (value && btnSpin && !(control && control->spinning()) && !(win && win->alpha > 0))
        btnSpin->SetActive(true);
    if (value && generatedPieces.size() == 1) {
        Show(main, true);
        ActiveLimit(true);
        return;
    }
    Show(main, value);
    if (!value) ActiveLimit(false);
}

void SpinWheelController::Spin() {
    if (btnSpin) btnSpin->SetActive(false);
    SettingsStore* s = engine().settings();
    if (freeSpinReady()) {
        if (s) s->SetInt(kSpinAdsKey, 1);
        StoreTime(s, kFreeSpinKey, WallNow(engine()));
        if (SpinWheel* w = _WheelControl.get()) w->Spin();
        return;
    }
    if (AdsManager* ads = AdsManager::instance.get())
        ads->ShowRewardAD(kPlacement, "", [self = Ref<SpinWheelController>(this)] {
            if (self) self->SpinRewarded();
        });
}

void SpinWheelController::SpinRewarded() {
    if (SpinWheel* w = _WheelControl.get()) w->Spin();
}

void SpinWheelController::CheckWinID(int obj_id) {
    auto it = std::find_if(wheelPiecesAll.begin(), wheelPiecesAll.end(),
                           [&](const WheelPiece& p) { return p.objectId == obj_id; });
    if (it != wheelPiecesAll.end()) currentIDWin = static_cast<int>(it - wheelPiecesAll.begin());
    WinItem();
}

void SpinWheelController::WinItem() {
    if (currentIDWin < 0 || currentIDWin >= static_cast<int>(wheelPiecesAll.size())) return;
    const WheelPiece prize = wheelPiecesAll[size_t(currentIDWin)];
    if (UiImage* icon = _iconWin.get()) {
        icon->sprite = prize.icon;
        icon->color = prize.iconColor;
    }
    if (Text* t = winText.get()) t->text = prize.label;
    winningIDs.push_back(prize);
    StoreTime(engine().settings(), WinKey(currentIDWin), WallNow(engine()));
    auto on = std::find_if(generatedPieces.begin(), generatedPieces.end(),
                           [&](const WheelPiece& p) { return SameObject(p, prize); });
    if (on != generatedPieces.end()) generatedPieces.erase(on);
    ActiveWin(true);
    CheckStateWinsID();
}

void SpinWheelController::ActiveWin(bool value) {
    Show(win, value);
    if (value) return;
    if (btnSpin) btnSpin->SetActive(true);
    CheckState();
}

void SpinWheelController::CheckStateWinsID() {
    CheckTime();
    if (SlotsRewardController* slots = SlotsRewardController::instance.get()) {
        std::vector<int> ids;
        for (const WheelPiece& p : winningIDs) ids.push_back(p.objectId);
        slots->SetSlotsWining(ids);
    }
}

}  // namespace ty
