// The game side of the interface that needs no scene content: score text,
// pop-ups, the scene loader's fades, look sensitivity and the look area,
// the camera view toggles and the follow camera's slow motion.
#include <gtest/gtest.h>

#include <memory>

#include "game/flow/LevelLoader.h"
#include "game/flow/ScoreDamage.h"
#include "game/flow/UIController.h"
#include "game/player/CameraFollow.h"
#include "game/player/DesktopControls.h"
#include "game/player/InputSystemUI.h"
#include "game/player/PlayerCameraController.h"
#include "game/player/TouchInputLink.h"
#include "platform/core/Core.h"
#include "platform/io/Files.h"
#include "platform/io/SettingsStore.h"
#include "platform/movement/CameraRigController.h"
#include "platform/movement/InputAdapters.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

using namespace ty;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A bare engine with a full-screen canvas and nothing of the game in it; each test adds the few
// components it needs. The settings are declared before the engine, which holds a pointer to them,
// so they are destroyed after it.
struct UiWorld : ::testing::Test {
    SettingsStore settings;
    Engine e{3};
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;

    void SetUp() override {
        e.SetSettings(&settings);
        ui = e.AddSystem(std::make_unique<UiSystem>(e));
        // A fixed size lets the tests give pointer positions in pixels.
        ui->SetScreenSize({1920, 1080});
        TweenSystem::Get(e);
        canvas = e.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
    }
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) e.Frame(dt);
    }
    GameObject* Rect(const char* name, Vector2 anchorMin, Vector2 anchorMax) {
        GameObject* g = e.CreateGameObject(name, &canvas->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        // With no extra size the rectangle is exactly the area between its anchors; equal anchors
        // make it a single point.
        rt->sizeDelta = {0, 0};
        return g;
    }
};

}  // namespace

// Four digits are a minimum width, not a limit: 7 is padded to 0007 while 12345 keeps all its
// digits.
TEST(ScoreFormat, AtLeastFourDigitsAndLargerNumbersInFull) {
    struct Case {
        int value;
        const char* text;
    };
    for (Case c : {Case{0, "0000"}, Case{7, "0007"}, Case{42, "0042"}, Case{9999, "9999"},
                   Case{12345, "12345"}, Case{1234567, "1234567"}}) {
        EXPECT_EQ(UIController::FormatScore(c.value), c.text) << c.value;
    }
    Engine e;
    GameObject* g = e.CreateGameObject("UI");
    auto* ui = g->AddComponent<UIController>();
    ui->scoreText = Ref<Text>(e.CreateGameObject("S", &g->transform())->AddComponent<Text>());
    ui->highScoreText = Ref<Text>(e.CreateGameObject("H", &g->transform())->AddComponent<Text>());
    ui->SetScoreText(7, 12345);
    EXPECT_EQ(ui->scoreText->text, "SCORE: 0007");
    EXPECT_EQ(ui->highScoreText->text, "HIGH SCORE: 12345");
}

TEST_F(UiWorld, PopupsAreRateLimitedToOneEveryHalfSecondAndThreeAlive) {
    GameObject* area = Rect("Popups", {0.5f, 0.5f}, {0.5f, 0.5f});
    auto* sd = area->AddComponent<ScoreDamage>();
    GameObject* tmpl = e.templates().Create("Popup");
    tmpl->AddComponent<RectTransform>();
    auto* group = tmpl->AddComponent<CanvasGroup>();
    // The template is invisible, so full alpha later proves that the fade-in ran.
    group->alpha = 0;
    auto* item = tmpl->AddComponent<PlusDamageItem>();
    item->_Group = Ref<CanvasGroup>(group);
    item->plusText = Ref<Text>(tmpl->AddComponent<Text>());
    GameObject* iconObj = e.CreateGameObject("Icon", &tmpl->transform());
    item->icon = Ref<UiImage>(iconObj->AddComponent<UiImage>());
    sd->plusDamageTemplate = Ref<GameObject>(tmpl);
    // The list holds a single icon although the calls pass 3 and 1; the pop-up still has to show
    // this one.
    sd->_icons = {UiIcon{"bone", Color::FromHex(0xF5B82E), UiImage::Shape::Circle}};

    // Three cracks within half a second: one pop-up.
    for (int i = 0; i < 3; ++i) {
        sd->SpawnPlusScore(12 + i, 3);
        Frames(1, 0.1);
    }
    ASSERT_EQ(area->transform().childCount(), 1);
    auto* shown = area->transform().GetChild(0)->gameObject().GetComponent<PlusDamageItem>();
    // The text is that of the first call; the ones with 13 and 14, at 0.1 and 0.2 s, were dropped
    // rather than merged or kept for later.
    EXPECT_EQ(shown->plusText->text, "+ 12");
    EXPECT_EQ(shown->icon->sprite, "bone");
    // It fades in over 0.5 s and rises to 200 units in 2 s.
    Frames(3, 0.1);
    EXPECT_NEAR(shown->_Group->alpha, 1.0f, 1e-4f);
    // Two more after their cool-downs (at 0.7 s and 1.4 s) make three alive; at 2.1 s the
    // cool-down is over but a fourth is not shown, nor queued.
    Frames(1, 0.1);
    sd->SpawnPlusScore(5, 1);
    EXPECT_EQ(area->transform().childCount(), 2);
    Frames(7, 0.1);
    sd->SpawnPlusScore(5, 1);
    EXPECT_EQ(area->transform().childCount(), 3);
    Frames(7, 0.1);
    EXPECT_TRUE(sd->isCanSpawn);
    sd->SpawnPlusScore(5, 1);
    EXPECT_EQ(area->transform().childCount(), 3);
    // A refusal because of the number alive does not start a new cool-down.
    EXPECT_TRUE(sd->isCanSpawn);
    // The first is gone 2.5 s after it appeared.
    Frames(5, 0.1);
    EXPECT_EQ(area->transform().childCount(), 2);
}

// The loader has to outlive the scene it replaces, while a scene may bring a loader of its own.
// The test loads such a scene and follows which copy remains, then checks the fade that reveals
// the scene.
TEST_F(UiWorld, LevelLoaderSecondCopyRemovesItselfAndTheFirstFadesInHalfASecond) {
    auto makeLoader = [&](const char* name) {
        GameObject* g = e.CreateGameObject(name);
        g->AddComponent<Canvas>()->sortingOrder = 100;
        auto* group = g->AddComponent<CanvasGroup>();
        group->alpha = 1;
        auto* loader = g->AddComponent<LevelLoader>();
        loader->_Group = Ref<CanvasGroup>(group);
        return loader;
    };
    Ref<LevelLoader> first(makeLoader("LoaderA"));
    int built = 0;
    e.RegisterScene("Next", [&](Engine& en) {
        ++built;
        GameObject* g = en.CreateGameObject("LoaderB");
        auto* loader = g->AddComponent<LevelLoader>();
        loader->_Group = Ref<CanvasGroup>(g->AddComponent<CanvasGroup>());
    });
    // The first loader registers itself as soon as it is added, before any frame has run, so a
    // later copy always finds it there.
    ASSERT_EQ(LevelLoader::instance, first);

    first->LoadLevel("Next");
    // Input is blocked from the moment of the request, not from the load a second later.
    EXPECT_TRUE(first->_Group->blocksRaycasts);
    Frames(3, 0.25);
    EXPECT_EQ(built, 0);  // the load waits a second
    EXPECT_FLOAT_EQ(first->_Group->alpha, 1.0f);
    // Three frames made 0.75 s, short of the wait; two more make 1.25 s and pass it.
    Frames(2, 0.25);
    ASSERT_EQ(built, 1);
    EXPECT_EQ(e.activeScene().name(), "Next");
    // The copy built by the new scene needs this frame to be gone.
    Frames(1);
    ASSERT_TRUE(first);  // survived the load
    EXPECT_EQ(LevelLoader::instance, first);
    EXPECT_EQ(e.FindObjectsOfType<LevelLoader>().size(), 1u);
    EXPECT_EQ(e.Find("LoaderB"), nullptr);

    // The new scene fades the first copy in over 0.5 s and lets input through at once.
    first->FadeOff();
    EXPECT_FALSE(first->_Group->blocksRaycasts);
    EXPECT_FALSE(first->_Group->interactable);
    // Half of the 0.5 s fade, so alpha must lie strictly between its ends; the exact value would
    // depend on the easing.
    Frames(1, 0.25);
    float mid = first->_Group->alpha;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    Frames(1, 0.25);
    EXPECT_FLOAT_EQ(first->_Group->alpha, 0.0f);
}

TEST_F(UiWorld, WithoutALevelLoaderScenesLoadAtOnce) {
    // The instance is static and shared between tests, so this also requires that a loader from an
    // earlier test no longer counts.
    ASSERT_FALSE(LevelLoader::instance);
    e.RegisterScene("Other", [](Engine&) {});
    LevelLoader::Load(e, "Other");
    Frames(1);
    EXPECT_EQ(e.activeScene().name(), "Other");
}

// The values fit a line through 0.005 at 25 and 0.1 at 100, about 0.001267 per unit, with the sign
// dropped and the result capped at 0.1. At 0 the line gives -0.0267, hence 0.0267; at -100 it
// gives about -0.153, which ends at 0.1. The multiplier therefore does not simply grow with the
// setting: 0 turns faster than 25.
TEST(Sensitivity, SettingMapsToTheLookMultiplier) {
    struct Case {
        float setting, multiplier;
    };
    for (Case c : {Case{0, 0.0266667f}, Case{25, 0.005f}, Case{100, 0.1f}, Case{62.5f, 0.0525f},
                   Case{-100, 0.1f}}) {
        EXPECT_NEAR(InputSystemUI::SensitivityFromSetting(c.setting), c.multiplier, 1e-5f)
            << c.setting;
    }
}

TEST_F(UiWorld, SensitivityReachesTheCameraInputThroughTheCallback) {
    GameObject* hub = e.CreateGameObject("Input");
    auto* input = hub->AddComponent<InputSystemUI>();
    EXPECT_FLOAT_EQ(input->_sensivityLook, 0.05f);  // until its first frame
    GameObject* character = e.CreateGameObject("Character");
    character->AddComponent<CharacterInputAdapter>();
    character->AddComponent<TouchInputLink>();
    // The camera input sits below the character and is not assigned to the link, which has to find
    // it by itself.
    GameObject* rig = e.CreateGameObject("Rig", &character->transform());
    auto* cam = rig->AddComponent<CameraInputAdapter>();
    cam->isMobile = true;
    EXPECT_FLOAT_EQ(cam->sensitivity(), 0.01f);
    Frames(1);
    // The first frame replaces both starting values, 0.05 and 0.01, with the one for a setting
    // that was never stored, which counts as 0.
    EXPECT_NEAR(cam->sensitivity(), 0.0266667f, 1e-5f);
    settings.SetFloat("sensivity", 100);
    // Writing the setting alone changes nothing here; this call passes it on, without waiting for
    // a frame.
    input->ChangeSensivityf();
    EXPECT_NEAR(cam->sensitivity(), 0.1f, 1e-6f);
    settings.SetFloat("sensivity", 25);
    input->ChangeSensivityf();
    EXPECT_NEAR(cam->sensitivity(), 0.005f, 1e-6f);
}

TEST_F(UiWorld, LookAreaDragsByTheFingersMovementAndStopsWithIt) {
    GameObject* hub = e.CreateGameObject("Input");
    auto* input = hub->AddComponent<InputSystemUI>();
    // The right half of the screen, from x = 960 to 1920, so the touches at 1400 to 1450 land
    // inside.
    GameObject* lookObj = Rect("LookArea", {0.5f, 0}, {1, 1});
    auto* look = lookObj->AddComponent<LookArea>();
    input->_TouchField = Ref<LookArea>(look);
    GameObject* rig = e.CreateGameObject("Rig");
    auto* cam = rig->AddComponent<CameraInputAdapter>();
    cam->isMobile = true;
    // Leaves the touch area as the only source of look input, so a zero really means that the
    // finger rests.
    cam->mouseFallback = false;
    // Here the link is on the rig itself and is given its camera input by hand.
    rig->AddComponent<TouchInputLink>()->cameraInput = Ref<CameraInputAdapter>(cam);
    Frames(1);

    ui->InjectPointer(0, {1400, 500}, true);
    Frames(1);
    EXPECT_TRUE(look->pressed());
    // The first touch has no earlier position to compare with; a jump from some old point would
    // swing the camera.
    EXPECT_EQ(look->dragDelta(), Vector2(0, 0));
    ui->InjectPointer(0, {1430, 510}, true);
    Frames(1);
    EXPECT_EQ(look->dragDelta(), Vector2(30, 10));
    Vector2 turn = cam->GetLookInput();
    // 30 pixels times the multiplier for setting 0 make 0.8, with no change of sign on either
    // axis.
    EXPECT_NEAR(turn.x, 30 * 0.0266667f, 1e-4f);
    EXPECT_NEAR(turn.y, 10 * 0.0266667f, 1e-4f);
    Frames(1);  // the finger rests: the camera stops
    EXPECT_EQ(look->dragDelta(), Vector2(0, 0));
    EXPECT_EQ(cam->GetLookInput(), Vector2(0, 0));
    // The finger is lifted 20 pixels further on, and that last movement must not turn the camera.
    ui->InjectPointer(0, {1450, 510}, false);
    Frames(1);
    EXPECT_FALSE(look->pressed());
    EXPECT_EQ(look->dragDelta(), Vector2(0, 0));
}

TEST_F(UiWorld, HidingTheJoystickReleasesItAndStopsTheCharacter) {
    GameObject* hub = e.CreateGameObject("Input");
    auto* input = hub->AddComponent<InputSystemUI>();
    GameObject* stickObj = Rect("Joystick", {0, 0}, {0.3f, 0.4f});
    auto* stick = stickObj->AddComponent<OnScreenJoystick>();
    input->_Joystick = Ref<OnScreenJoystick>(stick);
    GameObject* character = e.CreateGameObject("Character");
    auto* move = character->AddComponent<CharacterInputAdapter>();
    character->AddComponent<TouchInputLink>();
    Frames(1);
    // Full deflection to the right, as if a finger held the stick there.
    ASSERT_TRUE(ui->SetJoystick("Joystick", {1, 0}));
    Frames(1);
    EXPECT_NEAR(move->GetMoveInput().x, 1.0f, 1e-3f);
    // No frame runs before the checks, so hiding must release the stick and clear the movement at
    // once. Otherwise a character whose stick vanished under the finger would keep walking.
    input->SetActiveJoystick(false);
    EXPECT_FALSE(stickObj->activeSelf());
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(move->GetMoveInput(), Vector2(0, 0));
    input->SetActiveJoystick(true);
    // Showing the stick again must not bring back the old deflection.
    Frames(1);
    EXPECT_EQ(move->GetMoveInput(), Vector2(0, 0));
    // The jump button is the only jump.
    input->ActiveJump(true);
    EXPECT_TRUE(move->GetJump());
    input->ActiveJump(false);
    EXPECT_FALSE(move->GetJump());
}

namespace {

// A character with a camera arm, three marker points and the camera at the third-person one.
// Markers and camera are all children of the arm, so their local positions can be compared
// directly; the controller tells the current view from where the camera is.
struct ViewRig {
    Engine e;
    PlayerCameraController* pcc = nullptr;
    CameraRigController* rig = nullptr;
    GameObject* cam = nullptr;
    ViewRig() {
        GameObject* root = e.CreateGameObject("Character");
        GameObject* arm = e.CreateGameObject("Arm", &root->transform());
        rig = arm->AddComponent<CameraRigController>();
        pcc = root->AddComponent<PlayerCameraController>();
        pcc->_CameraController = Ref<CameraRigController>(rig);
        auto marker = [&](const char* n, Vector3 p) {
            GameObject* m = e.CreateGameObject(n, &arm->transform());
            m->transform().setLocalPosition(p);
            return Ref<Transform>(&m->transform());
        };
        pcc->tpsPoint = marker("tps", {0.45f, 0.1f, 0});
        pcc->fpsPoint = marker("fps", {0, 0.1f, 0.12f});
        pcc->fpsShoot = marker("shoot", {0.25f, 0.05f, -0.35f});
        cam = e.CreateGameObject("Camera", &arm->transform());
        cam->transform().setLocalPosition({0.45f, 0.1f, 0});
        pcc->_PlayerCamera = Ref<GameObject>(cam);
    }
    Vector3 at() const { return cam->transform().localPosition(); }
};

}  // namespace

// Both toggles lead back to third person from any first-person view, and only from third person do
// they go to their own view. So the head view is left by the weapon toggle, and the weapon view by
// the head toggle.
TEST(CameraViews, WeaponViewCountsAsFirstPersonAndAHairFromThirdPersonDoesNot) {
    ViewRig v;
    v.pcc->SetFPSWeapon();
    EXPECT_TRUE(v.rig->isFPS);
    EXPECT_TRUE(v.pcc->isCameraFPSPoint());
    v.pcc->ChangeCameraFPS();  // from the weapon view: back to third person
    EXPECT_FALSE(v.rig->isFPS);
    EXPECT_EQ(v.at(), v.pcc->tpsPoint->localPosition());
    v.pcc->ChangeCameraFPS();  // from third person: the head, not the weapon view
    EXPECT_TRUE(v.rig->isFPS);
    EXPECT_EQ(v.at(), v.pcc->fpsPoint->localPosition());
    // Pressed in the head view, this goes to third person first; the second press reaches the
    // weapon view.
    v.pcc->ChangeCameraWeapon();
    EXPECT_FALSE(v.rig->isFPS);
    v.pcc->ChangeCameraWeapon();
    EXPECT_EQ(v.at(), v.pcc->fpsShoot->localPosition());

    // Less than 0.00001 m from the third-person point counts as third person.
    Vector3 tps = v.pcc->tpsPoint->localPosition();
    // Half the tolerance away still counts as third person, so the toggle goes to the head view.
    // At twice the tolerance, below, it counts as first person and the toggle brings the camera
    // back to the exact point.
    v.cam->transform().setLocalPosition(tps + Vector3{0.000005f, 0, 0});
    EXPECT_FALSE(v.pcc->isCameraFPSPoint());
    v.pcc->ChangeCameraFPS();
    EXPECT_EQ(v.at(), v.pcc->fpsPoint->localPosition());
    v.cam->transform().setLocalPosition(tps + Vector3{0.00002f, 0, 0});
    EXPECT_TRUE(v.pcc->isCameraFPSPoint());
    v.pcc->ChangeCameraFPS();
    EXPECT_EQ(v.at(), tps);
}

// The scale climbs by 0.05 per 0.1 s of real time, so the way from 0.05 to 1 takes 1.9 s. It must
// run on unscaled time: on scaled time the slow motion would hold back its own recovery.
TEST(CameraFollowSlowMotion, DropsToFivePercentAndRecoversLinearlyInTwoRealSeconds) {
    Engine e;
    auto* follow = e.CreateGameObject("Camera")->AddComponent<CameraFollow>();
    e.Frame(kFrame);
    follow->DoSlowMotion();
    EXPECT_FLOAT_EQ(e.time().timeScale, 0.05f);
    EXPECT_FLOAT_EQ(e.time().fixedDeltaTime, 0.001f);
    EXPECT_TRUE(follow->DoSlow);
    // A restart would put the scale back to 0.05 and could hold the game slow for as long as calls
    // keep coming.
    follow->DoSlowMotion();  // already recovering: no restart
    for (int i = 1; i <= 9; ++i) {
        e.Frame(0.1);
        EXPECT_NEAR(e.time().timeScale, 0.05f + 0.05f * static_cast<float>(i), 1e-4f) << i;
    }
    // After nine steps the scale is 0.5, and one second more adds the missing 0.5.
    e.Frame(1.0);  // capped at full speed on the way
    EXPECT_FLOAT_EQ(e.time().timeScale, 1.0f);
    EXPECT_FALSE(follow->DoSlow);
    EXPECT_FLOAT_EQ(e.time().fixedDeltaTime, 0.001f);  // left for the interface
    e.time().fixedDeltaTime = 0.01f;
}

TEST(CameraFollowTracking, LooksAheadAlongXAndSettlesOnTheTarget) {
    Engine e;
    GameObject* target = e.CreateGameObject("Target");
    auto* follow = e.CreateGameObject("Camera")->AddComponent<CameraFollow>();
    follow->target = Ref<Transform>(&target->transform());
    follow->damping = 0.1f;
    // Lets the camera take the target's starting position as the one the next movement is measured
    // from.
    e.Frame(0.01);
    // Moving right faster than the threshold per step: look ahead 3 m to the right.
    target->transform().setPosition({0.5f, 0, 0});
    e.Frame(0.01);
    EXPECT_EQ(follow->m_LookAheadPos, Vector3(3, 0, 0));
    // Half a metre back within one step turns the look-ahead over to the left at once, without
    // passing through zero.
    target->transform().setPosition({0.0f, 0, 0});
    e.Frame(0.01);
    EXPECT_EQ(follow->m_LookAheadPos, Vector3(-3, 0, 0));
    // Standing still, the look-ahead returns at 0.5 m/s and the camera settles.
    for (int i = 0; i < 200; ++i) e.Frame(0.01);
    // 200 frames are 2 s, and at 0.5 m/s that takes 1 m off the 3.
    EXPECT_NEAR(follow->m_LookAheadPos.x, -2.0f, 0.02f);
    for (int i = 0; i < 500; ++i) e.Frame(0.01);
    // The remaining 2 m need 4 s and get 5, so the return must stop exactly at zero instead of
    // running past it.
    EXPECT_EQ(follow->m_LookAheadPos, Vector3(0, 0, 0));
    // The camera trails behind its goal because of the damping, so it gets one more second after
    // the look-ahead has ended.
    for (int i = 0; i < 100; ++i) e.Frame(0.01);
    EXPECT_NEAR(follow->transform().position().x, 0.0f, 1e-2f);
}

// The README's controls table is the in-game key list, row for row.
TEST(DesktopKeys, ReadmeListsEveryKeyTheGameAnswers) {
    auto readme = files::ReadText(std::string(TY_TEST_DATA_DIR) + "/../../README.md");
    ASSERT_TRUE(readme);
    for (const KeyBinding& b : DesktopKeyBindings())
        EXPECT_NE(readme->find(std::string("| ") + b.keys + " | " + b.action + " |"),
                  std::string::npos)
            << b.keys;
}
