// The map scene's interface and the menus as built by content, driven
// through UiSystem::Press by object name where a player would press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "content/Humanoid.h"
#include "content/Scenes.h"
#include "game/editor/EditorDesktopControls.h"
#include "game/editor/Spawner.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/UIController.h"
#include "game/menus/MainMenuUI.h"
#include "game/player/DesktopControls.h"
#include "game/player/InputSystemUI.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerCameraController.h"
#include "game/player/PlayerController.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"
#include "platform/movement/CameraRigController.h"
#include "platform/movement/InputAdapters.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

using namespace ty;
using ty::test::Game;

TEST_F(Game, ScoreLineShowsPaddedScoresInRagdollStateOnly) {
    Load("Playground");
    EXPECT_FALSE(Shown("ScorePanel"));
    Press("BtnRagdoll");
    ASSERT_EQ(Gm()._GameState, GameState::Ragdoll);
    ASSERT_TRUE(Shown("ScorePanel"));
    EXPECT_EQ(Obj("ScoreText")->GetComponent<Text>()->text, "SCORE: 0000");
    // Scores are padded to at least four digits and never cut: 7 becomes 0007, while 12345 keeps
    // its five digits.
    Ui().SetScoreText(7, 12345);
    EXPECT_EQ(Obj("ScoreText")->GetComponent<Text>()->text, "SCORE: 0007");
    EXPECT_EQ(Obj("HighScoreText")->GetComponent<Text>()->text, "HIGH SCORE: 12345");
    Press("BtnRestart");
    EXPECT_EQ(Gm()._GameState, GameState::Player);
    EXPECT_FALSE(Shown("ScorePanel"));
}

TEST_F(Game, PanelsFollowTheStateAndRagdollHidesAndReleasesTheJoystick) {
    Load("Playground");
    auto* stick = Obj("Joystick")->GetComponent<OnScreenJoystick>();
    EXPECT_TRUE(Shown("PanelPlayer"));
    EXPECT_TRUE(Shown("PanelPlay"));
    EXPECT_TRUE(Shown("BtnKick"));
    EXPECT_FALSE(Shown("BtnFire"));
    EXPECT_FALSE(Shown("PanelEditor"));

    ASSERT_TRUE(ui->SetJoystick("Joystick", {0, 1}));
    Frames(1);
    EXPECT_TRUE(stick->isHeld());
    Press("BtnRagdoll");
    EXPECT_FALSE(stick->gameObject().activeSelf());
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    EXPECT_FALSE(Shown("PanelPlayer"));
    EXPECT_TRUE(Shown("PanelPlay"));
    EXPECT_FALSE(ui->Press("BtnKick"));

    // Restart: the character controls come back with the no-weapon buttons.
    Ui().ActiveWeaponState(true);
    Press("BtnRestart");
    EXPECT_TRUE(Shown("Joystick"));
    EXPECT_TRUE(Shown("BtnKick"));
    EXPECT_TRUE(Shown("BtnPunch"));
    EXPECT_FALSE(Shown("BtnFire"));

    // The editor shows its own controls only: the character's are neither on screen
    // nor pressable; the stick stays, for the fly camera.
    Press("BtnEditor");
    EXPECT_EQ(Gm()._GameState, GameState::Editor);
    EXPECT_TRUE(Shown("PanelEditor"));
    EXPECT_FALSE(Shown("PanelPlay"));
    for (const char* name : {"PanelPlayer", "BtnRagdoll", "BtnCameraView", "BtnKick", "BtnPunch",
                             "BtnJump", "BtnRestart", "BtnShop"}) {
        EXPECT_FALSE(Shown(name)) << name;
        EXPECT_FALSE(ui->Press(name)) << name;
    }
    EXPECT_TRUE(Shown("Joystick"));
    EXPECT_TRUE(ui->SetJoystick("Joystick", {0, 1}));
    EXPECT_TRUE(ui->SetJoystick("Joystick", {0, 0}));
    Press("BtnCloseEditor");
    EXPECT_EQ(Gm()._GameState, GameState::Player);
    EXPECT_TRUE(Shown("BtnRagdoll"));
    EXPECT_TRUE(Shown("BtnJump"));
    EXPECT_TRUE(Shown("Joystick"));
}

TEST_F(Game, TimeSliderSlowsGameAndPhysicsTheEditorRestoresItAndThePauseResumesAtOne) {
    Load("Playground");
    EXPECT_FALSE(Shown("TimeSlider"));
    Press("BtnTimeSlider");
    ASSERT_TRUE(Shown("TimeSlider"));
    EXPECT_TRUE(Shown("ActiveTimeSlider"));
    Slide("TimeSliderControl", 0.25f);
    EXPECT_NEAR(e.time().timeScale, 0.25f, 1e-4f);
    EXPECT_NEAR(e.time().fixedDeltaTime, 0.0025f, 1e-6f);
    double before = e.time().time;
    Frames(1, 0.1);
    EXPECT_NEAR(e.time().time - before, 0.025, 1e-4);  // a quarter of real time

    Press("BtnTimeSlider");  // hiding the slider keeps the speed
    EXPECT_FALSE(Shown("TimeSlider"));
    EXPECT_NEAR(e.time().timeScale, 0.25f, 1e-4f);
    EXPECT_NEAR(e.time().fixedDeltaTime, 0.0025f, 1e-6f);
    Press("BtnRestart");  // so does restarting
    EXPECT_NEAR(e.time().timeScale, 0.25f, 1e-4f);

    Press("BtnEditor");
    EXPECT_FLOAT_EQ(e.time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(e.time().fixedDeltaTime, 0.01f);
    Press("BtnCloseEditor");

    Press("BtnTimeSlider");
    Slide("TimeSliderControl", 0.25f);
    EXPECT_NEAR(e.time().timeScale, 0.25f, 1e-4f);
    Press("BtnPause");  // frozen, in the settings too
    EXPECT_TRUE(Shown("PanelMenu"));
    EXPECT_FLOAT_EQ(e.time().timeScale, 0.0f);
    EXPECT_FLOAT_EQ(Obj("TimeSliderControl")->GetComponent<Slider>()->value(), 1.0f);
    Press("BtnSettings");
    Press("BtnSettingsBack");
    EXPECT_FLOAT_EQ(e.time().timeScale, 0.0f);
    Press("BtnResume");
    EXPECT_FALSE(Shown("PanelPause"));
    EXPECT_FLOAT_EQ(e.time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(e.time().fixedDeltaTime, 0.01f);
    EXPECT_FLOAT_EQ(Obj("TimeSliderControl")->GetComponent<Slider>()->value(), 1.0f);
}

TEST_F(Game, HideToggleChangesOnlyTheAlphaAndHiddenControlsStillWork) {
    Load("Playground");
    // Hiding works through this group's alpha alone. Its interactable and blocksRaycasts flags
    // stay true, which is why BtnRagdoll can still be pressed below with nothing visible.
    auto* group = Obj("HideUI")->GetComponent<CanvasGroup>();
    EXPECT_TRUE(Shown("HideIcon"));
    EXPECT_FALSE(Shown("ShowIcon"));
    Press("BtnHideUI");
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_TRUE(Shown("PanelPlayer"));
    EXPECT_TRUE(Shown("Joystick"));
    EXPECT_FALSE(Shown("HideIcon"));
    EXPECT_TRUE(Shown("ShowIcon"));
    Press("BtnRagdoll");
    EXPECT_EQ(Gm()._GameState, GameState::Ragdoll);
    Press("BtnHideUI");
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(Shown("HideIcon"));
    EXPECT_FALSE(Shown("ShowIcon"));
}

TEST_F(Game, SensitivitySliderReachesTheCharactersCameraInput) {
    Load("Playground");
    // The same adapter is checked before and after the slider moves, so a new sensitivity has to
    // reach the living character without a reload.
    auto* cam = Gm().currentPlayer->GetComponentInChildren<CameraInputAdapter>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->isMobile);
    EXPECT_NEAR(cam->sensitivity(), 0.0266667f, 1e-5f);
    Press("BtnPause");
    Press("BtnSettings");
    ASSERT_TRUE(Shown("SensitivitySlider"));
    Slide("SensitivitySlider", 100);
    // The slider's own value is stored, while the adapter gets a factor derived from it. The two
    // are not proportional: 100 gives 0.1, but 25 gives 0.005, not a quarter of 0.1.
    EXPECT_FLOAT_EQ(settings.GetFloat("sensivity"), 100.0f);
    EXPECT_NEAR(cam->sensitivity(), 0.1f, 1e-5f);
    Slide("SensitivitySlider", 25);
    EXPECT_NEAR(cam->sensitivity(), 0.005f, 1e-5f);
    Press("BtnSettingsBack");
    EXPECT_TRUE(Shown("PanelMenu"));
}

TEST_F(Game, LookAreaTurnsTheCharactersCameraWhileTheFingerMoves) {
    Load("Playground");
    auto* cam = Gm().currentPlayer->GetComponentInChildren<CameraInputAdapter>();
    auto* rig = Gm().currentPlayer->GetComponentInChildren<CameraRigController>();
    ASSERT_TRUE(cam && rig);
    Frames(1);
    // The rig's forward direction, kept so that the turn can be measured as an angle.
    Vector3 start = rig->transform().rotation() * Vector3{0, 0, 1};
    ui->InjectPointer(3, {1000, 400}, true);
    Frames(1);
    ui->InjectPointer(3, {1100, 400}, true);
    Frames(1);
    // The finger moved 100 px in this frame, so the look input is 100 * 0.0266667, about 2.67.
    EXPECT_NEAR(cam->GetLookInput().x, 100 * 0.0266667f, 1e-4f);
    // The finger is still down but has not moved, so the input must fall back to zero instead of
    // repeating the last movement.
    Frames(1);
    EXPECT_EQ(cam->GetLookInput(), Vector2(0, 0));
    Vector3 turned = rig->transform().rotation() * Vector3{0, 0, 1};
    EXPECT_GT(Vector3::Angle(start, turned), 0.5f);
    ui->InjectPointer(3, {1100, 400}, false);
}

TEST_F(Game, CameraViewButtonTogglesTheCharactersView) {
    Load("Playground");
    auto* pcc = Gm().currentPlayer->GetComponent<PlayerCameraController>();
    ASSERT_NE(pcc, nullptr);
    EXPECT_FALSE(pcc->isCameraFPSPoint());
    Press("BtnCameraView");
    EXPECT_TRUE(pcc->isFPS());
    // Compared exactly and after the single frame that Press runs, so the camera has to be on the
    // point at once and not on its way there.
    EXPECT_EQ(pcc->_PlayerCamera->transform().localPosition(), pcc->fpsPoint->localPosition());
    Press("BtnCameraView");
    EXPECT_FALSE(pcc->isFPS());
    EXPECT_FALSE(pcc->isCameraFPSPoint());
}

TEST_F(Game, JumpButtonHoldsTheJumpWhileDown) {
    Load("Playground");
    // Down and up are sent apart, with no frame between them, so the flag has to change in the
    // pointer events themselves.
    ASSERT_TRUE(ui->PointerDown("BtnJump"));
    EXPECT_TRUE(InputSystemUI::instance->isJumping);
    EXPECT_TRUE(ui->PointerUp("BtnJump"));
    EXPECT_FALSE(InputSystemUI::instance->isJumping);
}

TEST_F(Game, SaveChecksTheNameAndNeverClaimsASaveItDidNotWrite) {
    Load("Playground");
    Ui().OpenSaveAds();  // no ads manager here: the dialog opens at once
    Frames(1);
    ASSERT_TRUE(Shown("PanelSave"));
    EXPECT_FALSE(Shown("PanelMenu"));
    struct Case {
        const char* name;
        const char* message;
    };
    Ui().isNeedSave = true;
    for (Case c :
         {Case{"", "Enter map name!"}, Case{"My Default", "Rename map without \"default\" !"},
          Case{"x MODIFIED", "Rename map without \"modified\" !"},
          // No data folder in this engine: nothing can be written, and nothing says it was.
          Case{"My Track", "Map could not be saved!"}}) {
        ASSERT_TRUE(ui->EnterText("MapNameField", c.name));
        Press("BtnSaveConfirm");
        EXPECT_EQ(Obj("ErrorText")->GetComponent<Text>()->text, c.message) << c.name;
        EXPECT_TRUE(Shown("PanelSave")) << c.name;
        EXPECT_TRUE(Ui().isNeedSave) << c.name;
        Press("BtnErrorOk");
    }
    Press("BtnSaveCancel");
    EXPECT_TRUE(Shown("PanelMenu"));
}

TEST_F(Game, UnsavedChangesAskBeforeLeavingAndLeaveDropsThem) {
    Load("Playground");
    Press("BtnPause");
    Ui().isNeedSave = true;
    Press("BtnMainMenu");
    EXPECT_TRUE(Shown("PanelExitWithoutSave"));
    Press("BtnExitStay");
    EXPECT_TRUE(Shown("PanelMenu"));
    Press("BtnMainMenu");
    Press("BtnExitLeave");  // the fade runs on real time while the map stays frozen
    EXPECT_FLOAT_EQ(e.time().timeScale, 0.0f);
    Frames(70);
    EXPECT_EQ(e.activeScene().name(), "MainMenu");
    EXPECT_FLOAT_EQ(e.time().timeScale, 1.0f);
}

TEST_F(Game, DoubleScoreRewardShowsTheBadgeForTheRestOfTheScene) {
    Load("Playground");
    EXPECT_TRUE(Shown("BtnX2Score"));
    EXPECT_FALSE(Shown("X2ScoreActive"));
    Ui().ActiveX2Score();  // no ads manager: no reward
    EXPECT_FALSE(Gm().isX2Score);
    Ui().RewardX2Score();
    EXPECT_TRUE(Gm().isX2Score);
    EXPECT_FALSE(Shown("BtnX2Score"));
    EXPECT_TRUE(Shown("X2ScoreActive"));
}

TEST_F(Game, SplashHandsOverToTheMenuWhichShowsTheHighScore) {
    Load("Splash");
    // With the two frames from Load this is frame 52, about 0.87 s, and the splash must still be
    // up. Twenty frames later, at 1.2 s, the menu must have taken over.
    Frames(50);
    EXPECT_EQ(e.activeScene().name(), "Splash");
    Frames(20);
    EXPECT_EQ(e.activeScene().name(), "MainMenu");
    Frames(2);
    EXPECT_EQ(Obj("HighScoreValue")->GetComponent<Text>()->text, "0000");  // first start
    settings.SetInt("HighScore", 37);
    // The menu is loaded again because the score was stored after the first one had already filled
    // in its text.
    Load("MainMenu");
    EXPECT_EQ(Obj("HighScoreValue")->GetComponent<Text>()->text, "0037");
}

TEST_F(Game, MenuPagesShowOneAtATimeAndPlayStartsThePlayground) {
    Load("MainMenu");
    MainMenuUI& menu = *MainMenuUI::instance.get();
    // Hidden pages let input through, so their buttons cannot be pressed.
    EXPECT_FALSE(ui->Press("BtnSettingsBack"));
    Press("BtnSettings");
    EXPECT_FLOAT_EQ(menu.SettingsGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(menu.MainMenuGroup->alpha, 0.0f);
    EXPECT_FALSE(ui->Press("BtnPlay"));
    Press("BtnSettingsBack");
    Press("BtnLevels");
    // Set by hand to stand for a chosen level. Leaving the page and opening it again must drop the
    // choice.
    menu.currentSceneSelected = "Playground";
    Press("BtnLevelsBack");
    Press("BtnLevels");
    EXPECT_TRUE(menu.currentSceneSelected.empty());
    Press("BtnLevelsBack");

    Press("BtnPlay");
    ASSERT_TRUE(LevelLoader::instance);
    EXPECT_TRUE(LevelLoader::instance->_Group->blocksRaycasts);
    // With the frame run by Press this is about 0.52 s after the press, still within the fade out.
    // The next 40 frames bring it to about 1.18 s, past the scene change.
    Frames(30);
    EXPECT_EQ(e.activeScene().name(), "MainMenu");  // fading out first
    Frames(40);
    EXPECT_EQ(e.activeScene().name(), "Playground");
    Frames(40);
    EXPECT_LT(LevelLoader::instance->_Group->alpha, 0.01f);  // faded back in
    // The scene change must leave exactly one loader, neither losing it nor adding a second.
    EXPECT_EQ(e.FindObjectsOfType<LevelLoader>().size(), 1u);
}

TEST_F(Game, SoundSwitchMutesAtOnceAndTheNextStartIsMuted) {
    Load("MainMenu");
    EXPECT_FLOAT_EQ(Sound().listenerVolume(), 1.0f);
    Press("BtnSettings");
    auto* sound = Obj("SoundSwitch")->GetComponent<Toggle>();
    auto* sfx = Obj("SfxSwitch")->GetComponent<Toggle>();
    EXPECT_TRUE(sound->isOn());
    EXPECT_TRUE(sfx->isOn());
    Press("SoundSwitch");
    EXPECT_EQ(settings.GetInt("sound", -1), 1);
    EXPECT_FLOAT_EQ(Sound().listenerVolume(), 0.0f);
    Press("SfxSwitch");
    EXPECT_EQ(settings.GetInt("SFX", -1), 0);
    Press("SfxSwitch");
    EXPECT_EQ(settings.GetInt("SFX", -1), 1);

    Sound().SetListenerVolume(1.0f);  // a new start with the stored setting
    Load("MainMenu");
    EXPECT_FLOAT_EQ(Sound().listenerVolume(), 0.0f);
    Press("BtnSettings");
    EXPECT_FALSE(Obj("SoundSwitch")->GetComponent<Toggle>()->isOn());
    Press("SoundSwitch");
    EXPECT_EQ(settings.GetInt("sound", -1), 0);
    EXPECT_FLOAT_EQ(Sound().listenerVolume(), 1.0f);
}

// Hand-edited or stale settings: each reader answers a bad value with its
// default and one warning, and the menu and the map read it alike.
TEST_F(Game, BadStoredValuesReadAsDefaultsInTheMenuAndTheMap) {
    settings.SetInt("PlayerSkin", 99);
    settings.SetInt("HighScore", -5);
    settings.SetFloat("sensivity", 1e6f);
    settings.SetInt("sound", 7);
    settings.SetString("SFX", "loud");
    LogCapture log;
    Load("MainMenu");
    EXPECT_EQ(Obj("HighScoreValue")->GetComponent<Text>()->text, "0000");
    EXPECT_FLOAT_EQ(Sound().listenerVolume(), 0.0f);  // only 0 means sound on
    Press("BtnSettings");
    EXPECT_FALSE(Obj("SoundSwitch")->GetComponent<Toggle>()->isOn());
    EXPECT_FALSE(Obj("SfxSwitch")->GetComponent<Toggle>()->isOn());
    EXPECT_FLOAT_EQ(Obj("SensitivitySlider")->GetComponent<Slider>()->value(), 0.0f);

    Load("Playground");
    // The menu's skin list and the map's templates are one list, so both read 99 as skin 0.
    EXPECT_EQ(Spawner::instance->_CharacterTemplates.size(), content::Skins().size());
    EXPECT_EQ(Gm().characterID, 0);
    EXPECT_TRUE(Gm().currentPlayer);
    EXPECT_EQ(Gm().highScore, 0);
    auto* cam = Gm().currentPlayer->GetComponentInChildren<CameraInputAdapter>();
    ASSERT_NE(cam, nullptr);
    EXPECT_NEAR(cam->sensitivity(), InputSystemUI::SensitivityFromSetting(0), 1e-6f);

    settings.SetInt("PlayerSkin", -1);
    Gm().ResetSkin();
    Frames(1);
    EXPECT_EQ(Gm().characterID, 0);
    EXPECT_TRUE(Gm().currentPlayer);
    EXPECT_EQ(settings.GetInt("PlayerSkin"), -1);  // read as 0, stored as it was

    int warnings = 0;
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Warning && line.text.rfind("Setting \"", 0) == 0) ++warnings;
    }
    EXPECT_EQ(warnings, 6) << "one per bad key, and one for the skin set again";
}

TEST_F(Game, FireButtonAlsoTurnsTheCameraWhileHeld) {
    Load("Playground");
    // The fire button is on screen only in the weapon state.
    Ui().ActiveWeaponState(true);
    Frames(1);
    GameObject* fire = Obj("BtnFire");
    ASSERT_NE(fire, nullptr);
    auto* look = InputSystemUI::instance->_TouchField.get();
    ui->Layout();
    Vector2 c = fire->GetComponent<Button>()->screenRect().center();
    ui->InjectPointer(4, c, true);
    Frames(1);
    // One pointer has to press the button and be followed by the touch field at the same time.
    EXPECT_TRUE(look->pressed());
    EXPECT_TRUE(fire->GetComponent<Button>()->isPressed());
    ui->InjectPointer(4, c + Vector2{-25, 5}, true);
    Frames(1);
    // The delta is the raw movement in pixels, with no sensitivity applied yet.
    EXPECT_EQ(look->dragDelta(), Vector2(-25, 5));
    ui->InjectPointer(4, c + Vector2{-25, 5}, false);
    Frames(1);
    EXPECT_FALSE(look->pressed());
}

TEST_F(Game, DesktopKeysDriveTheSameOperationsAsTheButtons) {
    Load("Playground");
    Input& in = *e.GetSystem<Input>();
    auto tap = [&](Key k) {
        in.InjectKey(k, true);
        Frames(1);
        in.InjectKey(k, false);
        Frames(1);
    };
    in.InjectKey(Key::Space, true);
    Frames(2);
    EXPECT_TRUE(InputSystemUI::instance->isJumping);
    in.InjectKey(Key::Space, false);
    Frames(2);
    EXPECT_FALSE(InputSystemUI::instance->isJumping);

    tap(Key::Escape);
    EXPECT_TRUE(Shown("PanelPause"));
    tap(Key::R);  // paused: ignored
    EXPECT_EQ(Gm()._GameState, GameState::Player);
    tap(Key::Escape);
    EXPECT_FALSE(Shown("PanelPause"));
    // Esc from the settings resumes, and the next pause opens on the menu.
    tap(Key::Escape);
    Press("BtnSettings");
    tap(Key::Escape);
    EXPECT_FALSE(Shown("PanelPause"));
    EXPECT_FLOAT_EQ(e.time().timeScale, 1.0f);
    tap(Key::Escape);
    EXPECT_TRUE(Shown("PanelMenu"));
    EXPECT_FALSE(Shown("PanelSettings"));
    tap(Key::Escape);

    tap(Key::R);
    EXPECT_EQ(Gm()._GameState, GameState::Ragdoll);
    tap(Key::Enter);
    EXPECT_EQ(Gm()._GameState, GameState::Player);
}

TEST_F(Game, KickPunchAndViewHaveKeysAndF1ShowsEveryKey) {
    Load("Playground");
    PlayerController* pc = Gm()._playerController.get();
    ASSERT_TRUE(pc && pc->_playerAnimation);
    Tap(Key::F);
    EXPECT_EQ(pc->_playerAnimation->lastAnimationState, "kick");
    Tap(Key::Q);
    EXPECT_EQ(pc->_playerAnimation->lastAnimationState, "punch");
    auto* view = Gm().currentPlayer->GetComponent<PlayerCameraController>();
    ASSERT_NE(view, nullptr);
    Tap(Key::V);
    EXPECT_TRUE(view->isFPS());

    // F1 lists every key; play keys rest under the list, Esc closes it (not the pause).
    Tap(Key::F1);
    ASSERT_TRUE(Shown("PanelControls"));
    std::vector<std::string> listed;
    for (Text* t : Obj("ControlsBox")->GetComponentsInChildren<Text>())
        if (t->gameObject().name == "Keys") listed.push_back(t->text);
    std::vector<std::string> expected;
    for (auto list : {DesktopKeyBindings(), EditorKeyBindings()})
        for (const KeyBinding& b : list) expected.push_back(b.keys);
    EXPECT_EQ(listed, expected);
    Tap(Key::R);
    EXPECT_EQ(Gm()._GameState, GameState::Player);
    Tap(Key::Escape);
    EXPECT_FALSE(Shown("PanelControls"));
    EXPECT_FALSE(Shown("PanelPause"));
    Tap(Key::F1);
    Tap(Key::F1);
    EXPECT_FALSE(Shown("PanelControls"));

    // From the pause menu: CONTROLS opens the list over it, CLOSE returns to it.
    Press("BtnPause");
    Press("BtnControls");
    EXPECT_TRUE(Shown("PanelControls"));
    Press("BtnControlsClose");
    EXPECT_FALSE(Shown("PanelControls"));
    EXPECT_TRUE(Shown("PanelMenu"));
}
