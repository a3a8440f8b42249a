#include "game/flow/UIController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "game/editor/EditorController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/NoticeBanner.h"
#include "game/flow/OpenMap.h"
#include "game/flow/ScoreDamage.h"
#include "game/maps/JsonSaveLoad.h"
#include "game/maps/MapNames.h"
#include "game/player/InputSystemUI.h"
#include "game/player/PlayerController.h"
#include "game/shop/PanelShop.h"
#include "platform/core/FailSoft.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Ui.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventSender.h"

namespace ty {

namespace {

void SetActive(const Ref<GameObject>& g, bool value) {
    if (g) g->SetActive(value);
}

// The object stays active when hidden, unlike with SetActive. Transparency alone would leave an
// unseen panel catching presses, so both input flags follow the opacity.
void ShowGroup(const Ref<CanvasGroup>& g, bool value) {
    if (!g) return;
    g->alpha = value ? 1.0f : 0.0f;
    g->blocksRaycasts = value;
    g->interactable = value;
}

GameManager* Game() { return GameManager::instance.get(); }
AdsManager* Ads() { return AdsManager::instance.get(); }
AnalyticsEventSender* Analytics() { return AnalyticsEventSender::instance.get(); }

}  // namespace

void UIController::VisitRefs(RefRemapper& r) {
    r(panelEditor);
    r(panelPlayer);
    r(panelCar);
    r(panelPlay);
    r(panelSettings);
    r(timeSlider);
    r(activeTimeSlider);
    r(_timeSlider);
    r(panelPause);
    r(panelMenu);
    r(hideUI);
    r(hideIcon);
    r(showIcon);
    r(_InputField);
    r(ScorePanel);
    r(btnPause);
    r(btnHideUI);
    r(btnControlsHint);
    r(scoreText);
    r(highScoreText);
    r(_ScoreDamage);
    r(btnX2Score);
    r(x2ScoreActive);
    r(panelPlayerNoWeapon);
    r(panelPlayerWeapon);
    r(btnDrive);
    r(panelSave);
    r(panelError);
    r(panelExitWithoutSave);
    r(panelQuestionDeleteAllGO);
    r(errorText);
    r(panelSkin);
    r(SkinLight);
    r(panelControls);
}

std::string UIController::FormatScore(int value) {
    char buf[32];
    // The sign is printed apart from the padding so that it doesn't use up one of the four digits:
    // 7 gives "0007", -7 gives "-0007" and 12345 stays "12345".
    std::snprintf(buf, sizeof buf, value < 0 ? "-%04d" : "%04d", value < 0 ? -value : value);
    return buf;
}

void UIController::OnDestroy() {
    if (frozen_) {
        frozen_ = false;
        ApplyTimeScale(1.0f);
    }
}

void UIController::OnApplicationPause(bool paused) {
    if (paused && !IsPaused()) OpenClosePause(true);
}

void UIController::Start() {
    if (timeSlider && !_timeSlider) _timeSlider = Ref<Slider>(timeSlider->GetComponent<Slider>());
    if (_timeSlider) _timeSlider->SetValue(1.0f);
    if (_InputField) {
        SettingsStore* s = engine().settings();
        std::string name = s ? s->GetString("FileName") : std::string();
        // A shipped name could never be saved under; the player starts from an empty field.
        if (IsContainsDefaultType(name)) name.clear();
        _InputField->SetTextWithoutNotify(name);
    }
    if (LevelLoader::instance) LevelLoader::instance->FadeOff();
    SetActive(ScorePanel, false);
    if (InputSystemUI::instance) InputSystemUI::instance->SetActivePlayerInput(true);
}

// ---- game flow ----

void UIController::ActiveStateUI(GameState state) {
    shownState = state;
    InputSystemUI* input = InputSystemUI::instance.get();
    switch (state) {
        case GameState::Editor:
            ActiveEditor(true);
            SetActive(panelPlay, false);
            if (input) input->SetActiveJoystick(joystickInEditor);
            break;
        case GameState::Player:
            ActiveEditor(false);
            SetActive(panelPlayer, true);
            SetActive(panelPlay, true);
            if (input) input->SetActiveJoystick(true);
            ActiveWeaponState(false);
            break;
        case GameState::Ragdoll:
            ActiveEditor(false);
            SetActive(panelPlayer, false);
            SetActive(panelPlay, true);
            if (input) input->SetActiveJoystick(false);
            SetActive(ScorePanel, true);
            break;
    }
}

void UIController::SetScoreText(int score, int hScore) {
    if (scoreText) scoreText->text = "SCORE: " + FormatScore(score);
    if (highScoreText) highScoreText->text = "HIGH SCORE: " + FormatScore(hScore);
}

void UIController::SpawnScoreDamage(int score, int partID) {
    if (_ScoreDamage) _ScoreDamage->SpawnPlusScore(score, partID);
}

// ---- panels ----

void UIController::ActiveEditor(bool value) {
    SetActive(panelEditor, value);
    if (value) {
        if (_timeSlider) _timeSlider->SetValue(1.0f);
        // Applies the speed directly as well, so the editor gets normal speed even without a
        // slider, where ChangeTime falls back to 1.
        ChangeTime();
        // The editor interface's own ActiveEditor() joins with the editor.
    }
    // Runs for both values, so leaving the editor hides the score too.
    SetActive(ScorePanel, false);
}

void UIController::ActiveWeaponState(bool value) {
    SetActive(panelPlayerWeapon, value);
    SetActive(panelPlayerNoWeapon, !value);
}

void UIController::ActivePlayPanel(bool value) { SetActive(panelPlay, value); }
void UIController::ActivePlayerPanel(bool value) { SetActive(panelPlayer, value); }
void UIController::ActiveCarPanel(bool value) { SetActive(panelCar, value); }
void UIController::ActiveMenu(bool value) { SetActive(panelMenu, value); }

void UIController::SetActiveDriveBTN(bool value) {
    if (btnDrive && btnDrive->activeSelf() != value) btnDrive->SetActive(value);
}

void UIController::OpenClosePause(bool value) {
    if (value) ResetTime();
    SetActive(panelPause, value);
    SetActive(panelMenu, value);
    pauseOpen_ = value;
    // Esc from the settings panel or a dialog leaves it too; the next pause opens on the menu.
    if (!value && settingsOpen_) {
        SetActive(panelSettings, false);
        settingsOpen_ = false;
    }
    if (!value)
        for (const Ref<GameObject>* dialog :
             {&panelSave, &panelError, &panelExitWithoutSave, &panelQuestionDeleteAllGO})
            SetActive(*dialog, false);
    UpdateFreeze();
}

void UIController::OpenCloseSettings(bool value) {
    SetActive(panelMenu, !value);
    SetActive(panelSettings, value);
    settingsOpen_ = value;
    UpdateFreeze();
}

void UIController::UpdateFreeze() {
    bool freeze = IsPaused();
    if (freeze == frozen_) return;
    frozen_ = freeze;
    if (freeze)
        time().timeScale = 0.0f;
    else
        ResetTime();
}

void UIController::OpenCloseControls(bool value) { SetActive(panelControls, value); }

bool UIController::isControlsOpen() const { return panelControls && panelControls->activeSelf(); }

// ---- buttons ----

void UIController::KickPlayer() {
    if (GameManager* g = Game()) g->KickPlayer();
}

void UIController::PunchPlayer() {
    if (GameManager* g = Game()) g->PunchPlayer();
}

void UIController::Shoot(bool value) {
    if (GameManager* g = Game()) g->Shoot(value);
}

void UIController::DropWeapon() {
    if (GameManager* g = Game()) g->DropWeapon();
}

void UIController::Drive() {
    GameManager* g = Game();
    if (!g || !g->currentPlayer || !g->_playerController) return;
    // One button (and one key) both gets in and gets out.
    if (g->_playerController->IsPlayerInCar())
        g->_playerController->LeaveCar();
    else
        g->_playerController->Drive();
}

void UIController::ChangeCameraView() {
    if (GameManager* g = Game()) g->ChangeCameraView();
    if (AnalyticsEventSender* a = Analytics()) a->SendEventCustom("click_change_camera");
    if (AdsManager* ads = Ads()) ads->ShowInterstitial("click_change_camera");
}

void UIController::ActiveRagdoll() {
    if (AnalyticsEventSender* a = Analytics()) a->SendEventActivatedRagdoll(OpenMapName(engine()));
    if (GameManager* g = Game()) g->ActiveRagdoll();
}

void UIController::ActivePlayer() {
    if (AnalyticsEventSender* a = Analytics()) a->SendEventPlayPlayer(OpenMapName(engine()));
    if (AdsManager* ads = Ads()) ads->ShowInterstitial("restart_player");
    if (GameManager* g = Game()) g->ActivePlayer();
    SetActive(ScorePanel, false);
}

void UIController::OpenEditor() {
    ResetTime();
    if (GameManager* g = Game()) g->ActiveEditor();
    if (AdsManager* ads = Ads()) ads->ShowInterstitial("open_editor");
}

void UIController::CloseEditor() {
    if (EditorController* editor = EditorController::instance.get()) editor->PlaceObject();
    if (GameManager* g = Game()) g->ActivePlayer();
    if (AdsManager* ads = Ads()) ads->ShowInterstitial("close_editor");
}

void UIController::ActiveTimeSlider() {
    bool shown = activeTimeSlider && activeTimeSlider->activeSelf();
    SetActive(timeSlider, !shown);
    SetActive(activeTimeSlider, !shown);
    Log::Info(shown ? "Disable" : "Anable");
    if (AnalyticsEventSender* a = Analytics()) a->SendEventCustom("click_change_time_slider");
    if (AdsManager* ads = Ads()) ads->ShowInterstitial("click_change_time_slider");
}

void UIController::ApplyTimeScale(float scale) {
    // While frozen (the pause, or an advertisement on screen) the speed waits for
    // whichever lets go last, which sets 1 anyway.
    time().timeScale = frozen_ || AdsManager::HoldsGameClock() ? 0.0f : scale;
    time().fixedDeltaTime = scale * kBaseFixedStep;
}

void UIController::ChangeTime() { ApplyTimeScale(_timeSlider ? _timeSlider->value() : 1.0f); }

void UIController::ChangeTime2(float value) { ApplyTimeScale(value); }

void UIController::ResetTime() {
    // The handle moves back together with the speed; otherwise the slider would show a value that
    // is no longer in force.
    if (_timeSlider) _timeSlider->SetValue(1.0f);
    ApplyTimeScale(1.0f);
}

void UIController::ActiveX2Score() {
    AdsManager* ads = Ads();
    if (!ads) return;
    Ref<UIController> self(this);
    ads->ShowRewardAD("x2_score", OpenMapName(engine()), [self] {
        if (self) self->RewardX2Score();
    });
}

void UIController::RewardX2Score() {
    if (GameManager* g = Game()) g->isX2Score = true;
    // The button gives way to the active marker, so the reward can't be asked for again from it.
    SetActive(btnX2Score, false);
    SetActive(x2ScoreActive, true);
}

void UIController::ShowHideUI() {
    TY_FAIL_NULL(this, hideUI, "the interface has no group to hide");
    float a = hideUI->alpha;
    hideUI->alpha = a == 0.0f ? 1.0f : 0.0f;
    SetActive(hideIcon, a == 0.0f);
    SetActive(showIcon, a != 0.0f);
}

// ---- save and exit ----

void UIController::OpenSaveAds() {
    AdsManager* ads = Ads();
    if (!ads) {
        RewardSave();
        return;
    }
    Ref<UIController> self(this);
    ads->ShowRewardAD("save_map", OpenMapName(engine()), [self] {
        if (self) self->RewardSave();
    });
}

void UIController::RewardSave() {
    // Order matters: opening the pause panel also shows the menu, which OpenCloseSave(true) then
    // hides in favour of the save panel.
    OpenClosePause(true);
    OpenCloseSave(true);
}

void UIController::OpenCloseSave(bool value) {
    SetActive(panelMenu, !value);
    SetActive(panelSave, value);
}

// Unlike OpenCloseSave, leaves the menu as it is.
void UIController::ActiveSave(bool value) { SetActive(panelSave, value); }

void UIController::Save() {
    const std::string name = _InputField ? _InputField->text() : std::string();
    // The name becomes one file in the scene's folder and nothing else.
    if (std::optional<std::string> refusal = CheckMapName(name)) {
        ActiveErrorSave(*refusal);
        return;
    }
    JsonSaveLoad* doc = JsonSaveLoad::instance.get();
    if (!doc) {
        Log::Warning("Save: this scene holds no map document; \"" + name + "\" was not written");
        ActiveErrorSave("This scene has no map to save!");
        return;
    }
    if (!doc->SaveMap(name)) {
        ActiveErrorSave("Map could not be saved!");
        return;
    }
    OpenCloseSave(false);
    ActiveErrorSave("Map saved with name: " + name);
    isNeedSave = false;
}

// The save panel is not touched, so after a refused name it is still open behind the message and
// the name can be corrected.
void UIController::ActiveErrorSave(const std::string& msg) {
    SetActive(panelError, true);
    if (errorText) errorText->text = msg;
}

void UIController::CloseError() { SetActive(panelError, false); }

void UIController::SetActiveQuestionDeleteGO(bool value) {
    SetActive(panelQuestionDeleteAllGO, value);
}

void UIController::DeleteAllGO() {
    AdsManager* ads = Ads();
    if (!ads) {
        ClearMap();
        return;
    }
    Ref<UIController> self(this);
    ads->ShowRewardAD("clear_map", OpenMapName(engine()), [self] {
        if (self) self->ClearMap();
    });
}

void UIController::ClearMap() {
    SetActiveQuestionDeleteGO(false);
    if (EditorController* editor = EditorController::instance.get()) editor->ClearMap();
}

void UIController::AutoSaveMap() {
    JsonSaveLoad* doc = JsonSaveLoad::instance.get();
    if (!doc) return;
    doc->SaveMap(doc->sceneName + " AUTOSAVE");
    if (AnalyticsEventSender* a = Analytics()) a->SendEventSaveMap();
}

void UIController::QuickSave() {
    JsonSaveLoad* doc = JsonSaveLoad::instance.get();
    if (!doc) return;
    // Said on the banner: the save dialog's message box lives in the pause menu.
    if (!doc->Autosave()) {
        NoticeBanner::Post("Map could not be saved!");
        return;
    }
    NoticeBanner::Post("Map saved with name: " + doc->AutosaveName(), false);
    isNeedSave = false;
    if (AnalyticsEventSender* a = Analytics()) a->SendEventSaveMap();
}

void UIController::GoToMainMenu() {
    ResetTime();
    if (AdsManager* ads = Ads()) ads->ShowInterstitialWithoutTimer("load_menu");
    // The event goes with the fade; a scene without a loader leaves at once.
    if (LevelLoader::instance)
        if (AnalyticsEventSender* a = Analytics()) a->SendEventOpenMainMenu();
    LevelLoader::Load(engine(), "MainMenu");
}

void UIController::LoadMenu() {
    // With unsaved changes this only opens the exit dialog and returns; leaving then takes a
    // further choice there.
    if (isNeedSave) {
        ActivePanelExit(true);
        return;
    }
    GoToMainMenu();
}

void UIController::ActivePanelExit(bool value) {
    SetActive(panelMenu, !value);
    SetActive(panelExitWithoutSave, value);
}

void UIController::ExitWithSave() {
    AutoSaveMap();
    // Goes past LoadMenu on purpose, since its isNeedSave test could open the exit dialog again.
    GoToMainMenu();
}

void UIController::ExitWithoutSave() { GoToMainMenu(); }

// ---- shop ----

void UIController::ActiveShopPanel(bool value) {
    if (PanelShop* shop = PanelShop::instance.get()) shop->ActiveShopPanel(value);
}

// Opens the shop on a given page, whereas the page methods below only switch pages and leave the
// shop's visibility alone.
void UIController::ActiveShopSkin() {
    ActiveShopPanel(true);
    ActiveSkinPanel();
}

void UIController::ActiveShopWeapon() {
    ActiveShopPanel(true);
    ActiveWeaponPanel();
}

void UIController::ActiveSkinPanel() {
    if (PanelShop* shop = PanelShop::instance.get()) shop->ActiveSkinPanel();
}

void UIController::ActiveWeaponPanel() {
    if (PanelShop* shop = PanelShop::instance.get()) shop->ActiveWeaponPanel();
}

void UIController::ActiveShopCarPanel() {
    if (PanelShop* shop = PanelShop::instance.get()) shop->ActiveCarPanel();
}

void UIController::SetActivePanelSkin(bool value) {
    if (value && SkinLight && SkinLight->activeSelf()) SkinLight->SetActive(false);
    ShowGroup(panelSkin, value);
}

}  // namespace ty
