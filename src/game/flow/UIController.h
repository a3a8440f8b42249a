#pragma once
// The in-game interface of a map scene. It shows the panels of each game
// state, the score line and pop-ups, and is what every interface button
// calls: it forwards to GameManager and the character, and runs the time
// slider (slow motion), the hide-interface toggle and the pause, menu,
// settings, save, exit and shop panels.
//
// Time control: the engine's time scale is the slider's value and the
// physics step is kept at 0.01 s times the time scale. Entering the editor
// returns to normal speed; hiding the slider and restarting keep the current
// speed.
//
// Pause: while the pause or the settings panel is open the game is frozen at
// time scale 0, which stops physics, scaled routines and game sounds, and the
// character's input adapters read nothing. Interface clicks and real-time
// routines (the scene fade) go on. Closing resumes at normal speed, with the
// slider at 1, whatever the speed was before. A full-screen advertisement
// holds the clock the same way (AdsManager); whichever lets go last restores
// normal speed.
//
// Every field is a reference set by the scene's interface content; absent
// panels are skipped, so a bare controller still records what it would show.
#include <string>

#include "game/flow/GameState.h"
#include "game/flow/ScoreDamage.h"
#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

namespace ty {

class UIController : public Behaviour<UIController> {
public:
    static inline SceneSingleton<UIController> instance;
    static constexpr float kBaseFixedStep = 0.01f;

    Ref<GameObject> panelEditor;
    Ref<GameObject> panelPlayer;
    Ref<GameObject> panelCar;
    Ref<GameObject> panelPlay;
    Ref<GameObject> panelSettings;
    Ref<GameObject> timeSlider;
    Ref<GameObject> activeTimeSlider;
    Ref<Slider> _timeSlider;  // taken from timeSlider before the first frame
    // The editor interface joins with the editor.
    Ref<GameObject> panelPause;
    Ref<GameObject> panelMenu;
    Ref<CanvasGroup> hideUI;
    Ref<GameObject> hideIcon;
    Ref<GameObject> showIcon;
    Ref<InputField> _InputField;
    Ref<GameObject> ScorePanel;
    Ref<GameObject> btnPause;
    Ref<GameObject> btnHideUI;
    Ref<GameObject> btnControlsHint;
    Ref<Text> scoreText;
    Ref<Text> highScoreText;
    Ref<ScoreDamage> _ScoreDamage;
    Ref<GameObject> btnX2Score;
    Ref<GameObject> x2ScoreActive;
    Ref<GameObject> panelPlayerNoWeapon;
    Ref<GameObject> panelPlayerWeapon;
    Ref<GameObject> btnDrive;

    // Save and exit dialogs of the pause menu.
    bool isNeedSave = false;
    Ref<GameObject> panelSave;
    Ref<GameObject> panelError;
    Ref<GameObject> panelExitWithoutSave;
    Ref<GameObject> panelQuestionDeleteAllGO;
    Ref<Text> errorText;
    // The in-map skin panel: shown by opacity, input and interactivity. The shop is
    // PanelShop, which the shop operations below reach.
    Ref<CanvasGroup> panelSkin;
    // Draws the eye to the skin button until the skin panel is first opened.
    Ref<GameObject> SkinLight;
    // The list of desktop keys (F1, the pause menu's CONTROLS button).
    Ref<GameObject> panelControls;
    // The editor's fly camera steers with the joystick; a scene without one keeps
    // the stick hidden in the editor, where it would move nothing.
    bool joystickInEditor = true;

    // What ActiveStateUI last showed (reports and tests).
    GameState shownState = GameState::Player;

    void Awake() override { instance.Claim(*this); }
    // Lifts a pause, so the next scene does not start frozen.
    void OnDestroy() override;
    void Start() override;
    // Losing the window's focus opens the pause; getting it back leaves it open.
    void OnApplicationPause(bool paused) override;
    void VisitRefs(RefRemapper& r) override;

    // ---- called by the game flow ----
    void ActiveStateUI(GameState state);
    // "SCORE: 0007" / "HIGH SCORE: 0042"; longer numbers in full.
    void SetScoreText(int score, int hScore);
    void SpawnScoreDamage(int score, int partID);

    // ---- panel switches ----
    void ActiveEditor(bool value);
    // Fire and drop buttons instead of kick and punch.
    void ActiveWeaponState(bool value);
    void ActivePlayPanel(bool value);
    void ActivePlayerPanel(bool value);
    void ActiveCarPanel(bool value);
    // Only touches the button when the value differs.
    void SetActiveDriveBTN(bool value);
    void ActiveMenu(bool value);
    // Closing the pause also closes the settings panel opened from it.
    void OpenClosePause(bool value);
    void OpenCloseSettings(bool value);
    void OpenCloseControls(bool value);
    bool isControlsOpen() const;
    // The pause or the settings panel is open (the game is frozen).
    bool IsPaused() const { return pauseOpen_ || settingsOpen_; }

    // ---- buttons ----
    void KickPlayer();
    void PunchPlayer();
    void Shoot(bool value);
    void DropWeapon();
    void Drive();
    void ChangeCameraView();
    void ActiveRagdoll();
    // Restart.
    void ActivePlayer();
    void OpenEditor();
    void CloseEditor();
    void ActiveTimeSlider();
    // The time slider's value-changed handler.
    void ChangeTime();
    void ChangeTime2(float value);
    void ResetTime();
    // Without an ads manager nothing happens.
    void ActiveX2Score();
    // The double-score reward: on for the life of the scene.
    void RewardX2Score();
    void ShowHideUI();

    // ---- save and exit ----
    void OpenSaveAds();
    void RewardSave();
    void OpenCloseSave(bool value);
    void ActiveSave(bool value);
    void Save();
    // Errors and the success message alike.
    void ActiveErrorSave(const std::string& msg);
    void CloseError();
    void SetActiveQuestionDeleteGO(bool value);
    void DeleteAllGO();
    void ClearMap();
    void AutoSaveMap();
    // The keyboard save: the open map's own file, or "<scene> AUTOSAVE" for a
    // shipped map (or one that could not be read), which is never written over.
    void QuickSave();
    // Asks first when there are unsaved changes.
    void LoadMenu();
    void ActivePanelExit(bool value);
    void ExitWithSave();
    // The question's leave button: the main menu, changes dropped.
    void ExitWithoutSave();

    // ---- shop ----
    void ActiveShopPanel(bool value);
    void ActiveShopSkin();
    void ActiveShopWeapon();
    void ActiveSkinPanel();
    void ActiveWeaponPanel();
    void ActiveShopCarPanel();
    void SetActivePanelSkin(bool value);

    // At least four digits, zero-padded; longer numbers in full.
    static std::string FormatScore(int value);

private:
    void ApplyTimeScale(float scale);
    void GoToMainMenu();
    // Freezes or resumes the game to match IsPaused().
    void UpdateFreeze();

    bool pauseOpen_ = false;
    bool settingsOpen_ = false;
    bool frozen_ = false;
};

}  // namespace ty
