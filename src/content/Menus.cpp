// The splash and the main menu: the title card that hands over after a
// second, and the menu with its five pages over a small showcase yard.
#include "content/GameInterface.h"
#include "content/Humanoid.h"
#include "content/MapNotices.h"
#include "content/MapScreens.h"
#include "content/SceneKit.h"
#include "content/Scenes.h"
#include "content/ServiceObjects.h"
#include "content/SkinPanels.h"
#include "content/SpinWheelPanel.h"
#include "content/UiKit.h"
#include "game/flow/InterfaceSounds.h"
#include "game/flow/StoredSettings.h"
#include "game/maps/FileChecker.h"
#include "game/maps/LevelModifiedList.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/SettingsController.h"
#include "game/menus/Splash.h"
#include "game/player/MainMenuCamera.h"
#include "platform/core/Core.h"
#include "platform/io/SettingsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/ui/Ui.h"

namespace ty::content {

using namespace ui;
using namespace ui::palette;

namespace {

// Clicks reach the menu through its instance, so copies never hold a stale pointer.
std::function<void()> Menu(void (MainMenuUI::*op)(bool), bool value) {
    // Turns a MainMenuUI method and its argument into a click handler, so one helper serves every
    // open and close button. Without a live menu the click does nothing.
    return [op, value] {
        if (MainMenuUI* m = MainMenuUI::instance.get()) (m->*op)(value);
    };
}

void BuildSplash(Engine& e) {
    GameObject* cam = e.CreateGameObject("Camera");
    cam->AddComponent<Camera>();
    BuildLevelLoader(e, 0.0f);
    GameObject* canvas = MakeCanvas(e, "SplashCanvas");
    canvas->AddComponent<Splash>();
    GameObject* bg = Fill(e, "Background", canvas);
    bg->AddComponent<UiImage>(Color::FromHex(0x1B2136));
    Label(e, "Title", canvas, "TUMBLEYARD", 150, {0.5f, 0.5f}, {1300, 220}, {0, 60})->color =
        kYellow;
    Label(e, "Subtitle", canvas, "a physics sandbox", 54, {0.5f, 0.5f}, {1200, 90}, {0, -90});
}

// The middle of the podium's top: the block is centred at height 0.15 and is 0.3 tall, so its
// upper face is at 0.3.
constexpr Vector3 kShowcase{1.5f, 0.3f, 1.5f};

GameObject* Page(Engine& e, const std::string& name, GameObject* canvas, const std::string& title,
                 Ref<CanvasGroup>& slot, bool visible, Vector2 boxSize = {1100, 940}) {
    GameObject* page = Fill(e, name, canvas);
    auto* group = page->AddComponent<CanvasGroup>();
    group->alpha = visible ? 1.0f : 0.0f;
    group->blocksRaycasts = visible;
    group->interactable = visible;
    slot = Ref<CanvasGroup>(group);
    if (!title.empty()) {
        GameObject* box = Rect(e, "Box", page, {0.5f, 0.5f}, boxSize);
        PanelLook(box, kModal);
        Label(e, "Title", box, title, 76, {0.5f, 1}, {boxSize.x - 100, 120}, {0, -85});
    }
    return page;
}

// Only for pages made with a title, since the others have no "Box" child and Find's result is
// dereferenced here.
GameObject* PageBox(GameObject* page) { return &page->transform().Find("Box")->gameObject(); }

void BuildMainMenu(Engine& e) {
    e.CreateGameObject("InterfaceSounds")->AddComponent<InterfaceSounds>();
    MapEnvironment(e);

    Block(e, "Ground", {0, -0.5f, 0}, {60, 1, 60}, Color::FromHex(0x7BC86C));
    Block(e, "Podium", {1.5f, 0.15f, 1.5f}, {1.6f, 0.3f, 1.6f}, Color::FromHex(0xA7B1B7));
    Block(e, "Ramp", {-4, 0.8f, 8}, {3, 0.3f, 7}, Color::FromHex(0x5DADE2),
          Quaternion::Euler(-18, 20, 0));
    Block(e, "Crate", {5, 0.5f, 9}, {1, 1, 1}, Color::FromHex(0xC68642),
          Quaternion::Euler(0, 30, 0));
    Block(e, "Wall", {-1, 1, 13}, {8, 2, 0.6f}, Color::FromHex(0xC0504D));

    GameObject* menuPoint = e.CreateGameObject("PointMenu");
    menuPoint->transform().setPosition({0, 2.2f, -4});
    GameObject* skinPoint = e.CreateGameObject("PointSkins");
    skinPoint->transform().setPosition({0.9f, 1.6f, -2.0f});
    GameObject* camObj = e.CreateGameObject("MainCamera");
    camObj->transform().setPosition(menuPoint->transform().position());
    camObj->transform().setRotation(Quaternion::Euler(12, 8, 0));
    camObj->AddComponent<Camera>()->fieldOfView = 55;
    auto* menuCam = camObj->AddComponent<MainMenuCamera>();
    menuCam->pointMenu = Ref<Transform>(&menuPoint->transform());
    menuCam->pointSkins = Ref<Transform>(&skinPoint->transform());

    BuildLevelLoader(e, 1.0f);
    GameObject* canvas = MakeCanvas(e, "MenuCanvas");
    auto* menu = canvas->AddComponent<MainMenuUI>();
    canvas->AddComponent<SettingsController>();
    BuildServices(e);
    BuildMapNotices(e);
    e.CreateGameObject("LevelModifiedList")->AddComponent<LevelModifiedList>();
    // Writes the shipped maps that are missing before the map screens list them.
    e.CreateGameObject("FileChecker")->AddComponent<FileChecker>()->LoadShippedLevels();

    ButtonStyle big;
    big.fontSize = 50;

    // ---- the menu page ----
    GameObject* main = Page(e, "MainMenuPage", canvas, "", menu->MainMenuGroup, true);
    Text* title = Label(e, "Title", main, "TUMBLEYARD", 130, {0, 1}, {1000, 180}, {560, -150});
    title->color = kYellow;
    GameObject* best = Rect(e, "HighScore", main, {0, 1}, {560, 120}, {360, -300});
    PanelLook(best, kPanel, 36);
    Label(e, "Label", best, "HIGH SCORE", 40, {0, 0.5f}, {300, 100}, {170, 0});
    Text* hs = Label(e, "HighScoreValue", best, "0000", 56, {1, 0.5f}, {220, 100}, {-125, 0});
    hs->color = kYellow;
    menu->hScoreText = Ref<Text>(hs);
    float y = -470;
    auto row = [&](const char* name, const char* label, Color c, std::function<void()> fn) {
        big.color = c;
        Button* b =
            MakeButton(e, name, main, label, {0, 1}, {560, 120}, {360, y}, big, std::move(fn));
        y -= 145;
        return b;
    };
    row("BtnPlay", "PLAY", kGreen, [] {
        if (MainMenuUI* m = MainMenuUI::instance.get()) m->PlaySelected();
    });
    row("BtnLevels", "MAPS", kBlue, Menu(&MainMenuUI::OpenCloseLevels, true));
    row("BtnFiles", "MY MAPS", kPurple, Menu(&MainMenuUI::OpenCloseFiles, true));
    row("BtnSkins", "SKINS", Color::FromHex(0xFF7A45), Menu(&MainMenuUI::OpenCloseSkins, true));
    ButtonStyle small;
    small.color = kSlate;
    small.fontSize = 40;
    MakeButton(e, "BtnSettings", main, "SETTINGS", {1, 0}, {330, 110}, {-210, 100}, small,
               Menu(&MainMenuUI::OpenCloseSettings, true));
    small.color = kYellow;
    AddSpinBadge(
        e, MakeButton(e, "BtnSpinWheel", main, "SPIN", {1, 0}, {330, 110}, {-570, 100}, small, [] {
            if (MainMenuUI* m = MainMenuUI::instance.get()) m->ActiveSpinWheel();
        }));

    // ---- files: folders with their own-map counts, own maps, delete ----
    GameObject* files = Page(e, "FilesPage", canvas, "MY MAPS", menu->FilesGroup, false);
    BuildFileManager(e, PageBox(files), *menu);

    // ---- levels: scenes, their maps with thumbnails, play ----
    GameObject* levels =
        Page(e, "LevelsPage", canvas, "CHOOSE A MAP", menu->LevelsGroup, false, {1400, 1000});
    BuildLevelPanel(e, PageBox(levels), *menu);

    // ---- settings ----
    GameObject* settings = Page(e, "SettingsPage", canvas, "SETTINGS", menu->SettingsGroup, false);
    SettingsControls(e, PageBox(settings));
    big.color = kGreen;
    MakeButton(e, "BtnSettingsBack", PageBox(settings), "BACK", {0.5f, 0}, {420, 110}, {0, 110},
               big, Menu(&MainMenuUI::OpenCloseSettings, false));

    // ---- skins: the slots on the left, the turning preview in view ----
    GameObject* skinsPage = Page(e, "SkinsPage", canvas, "", menu->SkinsGroup, false);
    BuildMenuSkinPage(e, skinsPage, *menu, kShowcase);
}

}  // namespace

// Only hands the two builder functions to the engine under their scene names. Nothing is created
// here, so the saved skin is read when the main menu is built and not at registration.
void RegisterMenus(Engine& engine) {
    engine.RegisterScene("Splash", BuildSplash);
    engine.RegisterScene("MainMenu", BuildMainMenu);
}

}  // namespace ty::content
