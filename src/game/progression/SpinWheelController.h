#pragma once
// The spin wheel: one free spin a day, more for a rewarded advertisement.
// Every prize is a placeable editor object; a win makes that object free to
// place for `timeToWait` hours and takes it off the wheel until then. The
// wheel control (platform/ui/SpinWheel.h) draws, spins and picks; this
// controller keeps the free-spin timer and the current wins in the settings
// store, on the engine's wall clock, and hands the wins to the editor's
// SlotsRewardController. Keys: "FreeSpin" (time of the last free spin, "" =
// one is ready), "SpinAds" (0 = the next spin is free, 1 = spins cost an
// advertisement), "WinIDtimeCollected-" + prize index (time of its win).
// The first controller survives scene changes. Main thread only.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"
#include "platform/core/WallClock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpinWheel.h"

namespace ty {

class SpinWheelController : public Behaviour<SpinWheelController> {
public:
    static inline SceneSingleton<SpinWheelController, SingletonRule::FirstSurvives> instance;
    static constexpr const char* kPlacement = "spin_wheel";
    static constexpr const char* kFreeSpinKey = "FreeSpin";
    static constexpr const char* kSpinAdsKey = "SpinAds";
    static constexpr int kMaxPieces = 12;
    static std::string WinKey(int index) { return "WinIDtimeCollected-" + std::to_string(index); }

    int timeToWait = 24;  // hours
    Ref<SpinWheel> _WheelControl;
    std::vector<WheelPiece> wheelPiecesAll;
    std::vector<WheelPiece> generatedPieces;
    std::vector<WheelPiece> winningIDs;
    Ref<CanvasGroup> main, spin, win, limit;
    int currentIDWin = 0;
    Ref<UiImage> _iconWin;
    Ref<Text> winText;  // names the prize in the win pop-up
    Ref<GameObject> adsSpin;
    Ref<GameObject> btnSpin;
    Ref<GameObject> NextFreeSpinTimer;
    Ref<Text> timerText;

    void Awake() override;
    void Start() override;
    // Keeps the countdown (and the day's end) current while the game runs.
    void Update() override;
    void VisitRefs(RefRemapper& r) override;

    void ActiveSpinWheel(bool value);
    // The spin button: the free spin, else a rewarded advertisement (none ready: nothing).
    void Spin();
    void SpinRewarded();
    // Closing is the collect button: the spin button returns and the wheel refills.
    void ActiveWin(bool value);
    void ActiveSpin(bool value) { Show(spin, value); }
    void ActiveLimit(bool value) { Show(limit, value); }
    void CheckState();
    void CheckTimeFreeSpin();
    // Rebuilds winningIDs from the stored win times; expired ones are cleared.
    void CheckTime();
    void CheckStateWinsID();
    void GenerateIDS();
    std::vector<WheelPiece> GetRandomIDs();
    void CheckWinID(int obj_id);
    void WinItem();

    // The next free spin is ready ("SpinAds" is 0).
    bool freeSpinReady() const;
    // When the last free spin was taken; "" when one is ready.
    std::string freeSpinAt() const;
    bool isOpen() const { return main && main->alpha > 0; }

private:
    static void Show(const Ref<CanvasGroup>& group, bool value) {
        if (group) group->SetShown(value);
    }
    void OnSpinEnd(const WheelPiece& piece) { CheckWinID(piece.objectId); }
    LocalSeconds lastRefresh_ = 0;
};

}  // namespace ty
