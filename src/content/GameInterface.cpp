#include "content/GameInterface.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "content/CarPanel.h"
#include "content/EditorInterface.h"
#include "content/ScorePanelUi.h"
#include "content/ShopInterface.h"
#include "content/SkinPanels.h"
#include "content/UiKit.h"
#include "game/editor/EditorDesktopControls.h"
#include "game/editor/Spawner.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/ScoreDamage.h"
#include "game/flow/UIController.h"
#include "game/menus/SettingsController.h"
#include "game/player/BTNShoot.h"
#include "game/player/DesktopControls.h"
#include "game/player/InputSystemUI.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "services/AdOverlay.h"

namespace ty::content {

using namespace ui;
using namespace ui::palette;

namespace {

// A click handler that reaches the scene's controller when it runs.
std::function<void()> Call(void (UIController::*op)()) {
    // Only the method pointer is captured, so the handler can be bound at any time, and a click
    // does nothing while no controller exists.
    return [op] {
        if (UIController* u = UIController::instance.get()) (u->*op)();
    };
}
// The value is fixed when the button is built, which lets one method serve both directions:
// BtnPause binds OpenClosePause with true and BtnResume binds it with false.
std::function<void()> Call(void (UIController::*op)(bool), bool value) {
    return [op, value] {
        if (UIController* u = UIController::instance.get()) (u->*op)(value);
    };
}

Ref<GameObject> R(GameObject* g) { return Ref<GameObject>(g); }

// Built once and then found by name among the engine's templates, so building the interface again
// reuses the first one. A change to the layout below has no effect while a template of that name
// is registered.
GameObject* PopupTemplate(Engine& e) {
    if (GameObject* t = e.templates().Get("PlusDamageItem")) return t;
    GameObject* root = e.templates().Create("PlusDamageItem");
    root->AddComponent<RectTransform>()->Pin({0.5f, 0.5f}, {300, 90});
    auto* group = root->AddComponent<CanvasGroup>();
    // The pop-up starts transparent and lets raycasts pass, so it cannot take taps meant for the
    // controls under it.
    group->alpha = 0;
    group->blocksRaycasts = false;
    auto* item = root->AddComponent<PlusDamageItem>();
    item->_Group = Ref<CanvasGroup>(group);
    // With offsets measured to the centre, the icon covers 10 to 80 (45 plus or minus 35) and the
    // text 90 to 300 (195 plus or minus 105), which fills the root's width of 300. Change one and
    // the other has to move.
    GameObject* icon = Rect(e, "Icon", root, {0, 0.5f}, {70, 70}, {45, 0});
    auto* img = icon->AddComponent<UiImage>(kYellow);
    img->raycastTarget = false;
    img->outlineColor = Color(1, 1, 1, 0.9f);
    img->outlineWidth = 3;
    item->icon = Ref<UiImage>(img);
    Text* t = Label(e, "PlusText", root, "+ 0", 64, {0, 0.5f}, {210, 90}, {195, 0});
    t->color = kYellow;
    t->alignment = TextAnchor::MiddleLeft;
    item->plusText = Ref<Text>(t);
    return root;
}

// A big round action button whose press and release matter (jump, fire).
Button* HoldButton(Engine& e, const std::string& name, GameObject* parent, const std::string& label,
                   Vector2 position, float size, Color color) {
    ButtonStyle s;
    s.color = color;
    s.round = true;
    s.fontSize = std::min(38.0f, size * 0.2f);  // the label must fit inside the circle
    return MakeButton(e, name, parent, label, {1, 0}, {size, size}, position, s);
}

// An opaque dialog box centred over the pause panel, hidden until asked for.
GameObject* Dialog(Engine& e, const std::string& name, GameObject* parent, Vector2 size,
                   Color color = kModal) {
    GameObject* box = Rect(e, name, parent, {0.5f, 0.5f}, size);
    PanelLook(box, color);
    box->SetActive(false);
    return box;
}

void BuildPausePanels(Engine& e, GameObject* canvas, UIController* ui) {
    GameObject* pause = Fill(e, "PanelPause", canvas);
    pause->AddComponent<UiImage>(kDim);  // also swallows taps on the game behind it
    ui->panelPause = R(pause);

    GameObject* menu = Dialog(e, "PanelMenu", pause, {760, 920});
    menu->SetActive(true);
    ui->panelMenu = R(menu);
    Label(e, "Title", menu, "PAUSED", 72, {0.5f, 1}, {700, 110}, {0, -75});
    ButtonStyle big;
    big.fontSize = 42;
    float y = 270;
    auto row = [&](const char* name, const char* label, Color c, std::function<void()> fn) {
        big.color = c;
        Button* b =
            MakeButton(e, name, menu, label, {0.5f, 0.5f}, {560, 96}, {0, y}, big, std::move(fn));
        y -= 116;
        return b;
    };
    row("BtnResume", "RESUME", kGreen, Call(&UIController::OpenClosePause, false));
    row("BtnSettings", "SETTINGS", kBlue, Call(&UIController::OpenCloseSettings, true));
    row("BtnControls", "CONTROLS", kSlate, Call(&UIController::OpenCloseControls, true));
    row("BtnSave", "SAVE MAP", kPurple, Call(&UIController::OpenSaveAds));
    row("BtnClearMap", "CLEAR MAP", kSlate, Call(&UIController::SetActiveQuestionDeleteGO, true));
    row("BtnMainMenu", "MAIN MENU", kRed, Call(&UIController::LoadMenu));

    GameObject* settings = Dialog(e, "PanelSettings", pause, {1000, 940});
    Label(e, "Title", settings, "SETTINGS", 72, {0.5f, 1}, {900, 110}, {0, -80});
    SettingsControls(e, settings);
    big.color = kGreen;
    MakeButton(e, "BtnSettingsBack", settings, "BACK", {0.5f, 0}, {420, 110}, {0, 110}, big,
               Call(&UIController::OpenCloseSettings, false));
    ui->panelSettings = R(settings);

    GameObject* save = Dialog(e, "PanelSave", pause, {1000, 560});
    Label(e, "Title", save, "SAVE MAP AS", 64, {0.5f, 1}, {900, 100}, {0, -75});
    GameObject* field = Rect(e, "MapNameField", save, {0.5f, 0.5f}, {820, 110}, {0, 20});
    auto* fieldImg = field->AddComponent<UiImage>(Color(0.96f, 0.96f, 0.98f, 1));
    fieldImg->cornerRadius = 20;
    auto* input = field->AddComponent<InputField>();
    input->placeholder = "Map name";
    // Room past the longest name a map may have, so a longer one is refused with a reason.
    input->characterLimit = 80;
    input->fontSize = 44;
    ui->_InputField = Ref<InputField>(input);
    big.color = kGreen;
    MakeButton(e, "BtnSaveConfirm", save, "SAVE", {0.5f, 0}, {360, 110}, {-200, 100}, big,
               Call(&UIController::Save));
    big.color = kSlate;
    MakeButton(e, "BtnSaveCancel", save, "CANCEL", {0.5f, 0}, {360, 110}, {200, 100}, big,
               Call(&UIController::OpenCloseSave, false));
    ui->panelSave = R(save);

    ButtonStyle answer;
    answer.fontSize = 34;
    auto question = [&](const char* name, const char* text) {
        GameObject* q = Dialog(e, name, pause, {1000, 480});
        Text* t = Label(e, "Question", q, text, 48, {0.5f, 1}, {900, 200}, {0, -140});
        t->wrap = true;
        return q;
    };
    auto answerButton = [&](GameObject* q, const char* name, const char* label, Color c, float x,
                            std::function<void()> fn) {
        answer.color = c;
        return MakeButton(e, name, q, label, {0.5f, 0}, {300, 110}, {x, 100}, answer,
                          std::move(fn));
    };
    GameObject* exit = question("PanelExitWithoutSave", "Leave with unsaved changes?");
    answerButton(exit, "BtnExitWithSave", "SAVE & EXIT", kGreen, -320,
                 Call(&UIController::ExitWithSave));
    answerButton(exit, "BtnExitLeave", "LEAVE", kRed, 0, Call(&UIController::ExitWithoutSave));
    answerButton(exit, "BtnExitStay", "STAY", kSlate, 320,
                 Call(&UIController::ActivePanelExit, false));
    ui->panelExitWithoutSave = R(exit);
    GameObject* clear = question("PanelQuestionDeleteAll", "Remove every placed object?");
    answerButton(clear, "BtnClearYes", "CLEAR", kRed, -170, Call(&UIController::DeleteAllGO));
    answerButton(clear, "BtnClearNo", "KEEP", kSlate, 170,
                 Call(&UIController::SetActiveQuestionDeleteGO, false));
    ui->panelQuestionDeleteAllGO = R(clear);

    GameObject* error = Dialog(e, "PanelError", pause, {1000, 420}, kModalLight);
    Text* msg = Label(e, "ErrorText", error, "", 48, {0.5f, 1}, {900, 200}, {0, -130});
    msg->wrap = true;
    ui->errorText = Ref<Text>(msg);
    big.color = kBlue;
    MakeButton(e, "BtnErrorOk", error, "OK", {0.5f, 0}, {360, 110}, {0, 95}, big,
               Call(&UIController::CloseError));
    ui->panelError = R(error);

    pause->SetActive(false);
}

// Every key the game answers, over the game; F1, Esc or CLOSE put it away.
// Play keys on the left, the editor's on the right.
void BuildControlsList(Engine& e, GameObject* canvas, UIController* ui) {
    GameObject* panel = Fill(e, "PanelControls", canvas);
    panel->AddComponent<UiImage>(kDim);
    GameObject* box = Rect(e, "ControlsBox", panel, {0.5f, 0.5f}, {1400, 1000});
    PanelLook(box, kModal);
    Label(e, "Title", box, "CONTROLS", 64, {0.5f, 1}, {1200, 90}, {0, -65});
    auto column = [&](const char* title, std::span<const KeyBinding> rows, float left) {
        Text* head = Label(e, "Heading", box, title, 34, {0, 1}, {660, 50}, {left + 330, -135});
        head->alignment = TextAnchor::MiddleLeft;
        head->color = kGreen;
        float y = -185;
        // Rows close up as the list grows, so it stays clear of the CLOSE button.
        const float step =
            std::min(42.0f, 660.0f / static_cast<float>(std::max<size_t>(rows.size(), 1)));
        for (const KeyBinding& b : rows) {
            Text* keys = Label(e, "Keys", box, b.keys, 21, {0, 1}, {300, 40}, {left + 150, y});
            keys->alignment = TextAnchor::MiddleLeft;
            keys->color = kYellow;
            Text* action =
                Label(e, "Action", box, b.action, 21, {0, 1}, {360, 40}, {left + 490, y});
            action->alignment = TextAnchor::MiddleLeft;
            y -= step;
        }
    };
    column("PLAY", DesktopKeyBindings(), 25);
    column("EDITOR", EditorKeyBindings(), 715);
    ButtonStyle close;
    close.color = kGreen;
    close.fontSize = 40;
    MakeButton(e, "BtnControlsClose", box, "CLOSE", {0.5f, 0}, {300, 90}, {0, 80}, close,
               Call(&UIController::OpenCloseControls, false));
    ui->panelControls = R(panel);
    panel->SetActive(false);
}

}  // namespace

// Puts a nearly black overlay on a canvas of its own, apart from the game canvas, and gives its
// group to the LevelLoader. `startAlpha` 1 starts fully covered and 0 starts clear.
void BuildLevelLoader(Engine& e, float startAlpha) {
    GameObject* canvas = MakeCanvas(e, "LevelLoader", 1000);
    auto* loader = canvas->AddComponent<LevelLoader>();
    GameObject* overlay = Fill(e, "Overlay", canvas);
    overlay->AddComponent<UiImage>(Color(0.02f, 0.02f, 0.04f, 1));
    auto* group = overlay->AddComponent<CanvasGroup>();
    group->alpha = startAlpha;
    // Any visible amount of cover also blocks input: 0.5 blocks just as 1 does, and only 0 lets
    // taps through.
    group->blocksRaycasts = startAlpha > 0;
    group->interactable = startAlpha > 0;
    loader->_Group = Ref<CanvasGroup>(group);
}

UIController* BuildGameInterface(Engine& e) {
    BuildLevelLoader(e, 1.0f);
    GameObject* canvas = MakeCanvas(e, "GameCanvas");
    auto* ui = canvas->AddComponent<UIController>();
    canvas->AddComponent<SettingsController>();
    canvas->AddComponent<DesktopControls>();
    auto* input = canvas->AddComponent<InputSystemUI>();

    // The look area lies under everything else: the right half of the screen.
    GameObject* look = e.CreateGameObject("LookArea", &canvas->transform());
    look->AddComponent<RectTransform>()->SetAnchors({0.45f, 0}, {1, 1});
    look->GetComponent<RectTransform>()->sizeDelta = {0, 0};
    auto* lookArea = look->AddComponent<LookArea>();
    input->_TouchField = Ref<LookArea>(lookArea);

    GameObject* hide = Fill(e, "HideUI", canvas);
    auto* hideGroup = hide->AddComponent<CanvasGroup>();
    ui->hideUI = Ref<CanvasGroup>(hideGroup);

    // ---- score line and pop-ups ----
    GameObject* score = Rect(e, "ScorePanel", hide, {0.5f, 1}, {900, 120}, {0, -85});
    PanelLook(score, kPanel, 36);
    Text* st = Label(e, "ScoreText", score, "SCORE: 0000", 50, {0, 0.5f}, {430, 100}, {235, 0});
    st->color = kYellow;
    Text* ht =
        Label(e, "HighScoreText", score, "HIGH SCORE: 0000", 40, {1, 0.5f}, {430, 100}, {-225, 0});
    ui->ScorePanel = R(score);
    ui->scoreText = Ref<Text>(st);
    ui->highScoreText = Ref<Text>(ht);
    BuildScoreBreakdownPanel(e, hide);
    GameObject* popups = Rect(e, "ScorePopups", hide, {0.5f, 0.5f}, {300, 90}, {-420, 40});
    auto* sd = popups->AddComponent<ScoreDamage>();
    sd->plusDamageTemplate = R(PopupTemplate(e));
    sd->_icons = {{"bone", kYellow, UiImage::Shape::Circle},
                  {"star", Color::FromHex(0xFF7A45), UiImage::Shape::Rect},
                  {"hit", Color::FromHex(0x4FC3F7), UiImage::Shape::Circle}};
    ui->_ScoreDamage = Ref<ScoreDamage>(sd);

    // ---- joystick (walking controls) and the car's controls ----
    GameObject* playerInput = Fill(e, "PlayerInput", hide);
    GameObject* stickObj = Rect(e, "Joystick", playerInput, {0, 0}, {360, 360}, {230, 230});
    auto* stick = stickObj->AddComponent<OnScreenJoystick>();
    stick->baseColor = Color(1, 1, 1, 0.22f);
    stick->handleColor = Color(1, 1, 1, 0.8f);
    stick->deadZone = 0.05f;
    input->_Joystick = Ref<OnScreenJoystick>(stick);
    input->_playerInput = R(playerInput);
    GameObject* carInput = Fill(e, "CarInput", hide);
    Label(e, "CarHint", carInput, "DRIVING", 40, {0, 0}, {400, 80}, {300, 370});
    input->_carInput = R(carInput);
    carInput->SetActive(false);

    // Layout: a column down each side under the corner buttons, the thumb cluster in
    // the bottom-right corner, the joystick bottom-left, wide rows at the top centre.
    // Everything fits a 1440 x 1080 canvas, the smallest one MakeCanvas gives.
    ButtonStyle side;
    side.fontSize = 36;

    // ---- controls of both Player and Ragdoll states ----
    GameObject* play = Fill(e, "PanelPlay", hide);
    ui->panelPlay = R(play);
    side.color = kGreen;
    MakeButton(e, "BtnRestart", play, "RESTART", {0, 1}, {260, 100}, {170, -350}, side,
               Call(&UIController::ActivePlayer));
    side.color = kSlate;
    MakeButton(e, "BtnEditor", play, "EDITOR", {0, 1}, {260, 100}, {170, -470}, side,
               Call(&UIController::OpenEditor));
    side.color = kPurple;
    // The shop and the skin panel share a row: the joystick takes the space below.
    MakeButton(e, "BtnShop", play, "SHOP", {0, 1}, {125, 100}, {102, -590}, side,
               Call(&UIController::ActiveShopSkin));
    side.color = Color::FromHex(0xFF7A45);
    Button* skinsBtn = MakeButton(e, "BtnMapSkins", play, "SKINS", {0, 1}, {125, 100}, {238, -590},
                                  side, Call(&UIController::SetActivePanelSkin, true));
    ui->SkinLight = R(SkinLightFrame(e, &skinsBtn->gameObject()));
    side.color = kSlate;
    Button* slow = MakeButton(e, "BtnTimeSlider", play, "SLOW-MO", {1, 1}, {260, 100}, {-170, -220},
                              side, Call(&UIController::ActiveTimeSlider));
    GameObject* dot = Rect(e, "ActiveTimeSlider", &slow->gameObject(), {1, 1}, {34, 34}, {-8, -8});
    auto* dotImg = dot->AddComponent<UiImage>(kGreen);
    dotImg->shape = UiImage::Shape::Circle;
    dotImg->raycastTarget = false;
    dot->SetActive(false);
    ui->activeTimeSlider = R(dot);
    GameObject* sliderRow = Rect(e, "TimeSlider", play, {0.5f, 1}, {780, 90}, {0, -215});
    PanelLook(sliderRow, kPanel, 30);
    Label(e, "Label", sliderRow, "SPEED", 34, {0, 0.5f}, {140, 80}, {85, 0});
    GameObject* sliderObj = Rect(e, "TimeSliderControl", sliderRow, {0, 0.5f}, {440, 50}, {400, 0});
    auto* timeSlider = sliderObj->AddComponent<Slider>();
    timeSlider->minValue = 0.1f;
    timeSlider->maxValue = 1.0f;
    timeSlider->SetValueWithoutNotify(1.0f);
    Text* speed = Label(e, "SpeedValue", sliderRow, "x1.00", 34, {1, 0.5f}, {110, 80}, {-70, 0});
    speed->color = kYellow;
    timeSlider->onValueChanged.AddListener([shown = Ref<Text>(speed)](float v) {
        if (UIController* u = UIController::instance.get()) u->ChangeTime();
        if (shown) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "x%.2f", static_cast<double>(v));
            shown->text = buf;
        }
    });
    ui->timeSlider = R(sliderRow);
    ui->_timeSlider = Ref<Slider>(timeSlider);
    sliderRow->SetActive(false);
    side.color = kYellow;
    // The bonus is the reward of an advertisement: without an ads manager the button says so.
    Button* x2 = MakeButton(e, "BtnX2Score", play, "x2 SCORE", {1, 1}, {260, 100}, {-170, -340},
                            side, Call(&UIController::ActiveX2Score));
    auto* needsAds = x2->gameObject().AddComponent<AdsRequiredButton>();
    needsAds->button = Ref<Button>(x2);
    needsAds->label =
        Ref<Text>(x2->gameObject().transform().Find("Label")->gameObject().GetComponent<Text>());
    needsAds->liveText = "x2 SCORE";
    ui->btnX2Score = R(&x2->gameObject());
    GameObject* badge = Rect(e, "X2ScoreActive", play, {1, 1}, {260, 100}, {-170, -340});
    PanelLook(badge, Color(0.96f, 0.72f, 0.18f, 0.35f), 30);
    badge->GetComponent<UiImage>()->raycastTarget = false;
    Label(e, "Label", badge, "x2 ON", 40, {0.5f, 0.5f}, {240, 90})->color = kYellow;
    badge->SetActive(false);
    ui->x2ScoreActive = R(badge);

    // ---- character controls (Player state): inside the play panel, so whatever
    // hides the play panel (the editor) hides them too ----
    GameObject* player = Fill(e, "PanelPlayer", play);
    ui->panelPlayer = R(player);
    side.color = kRed;
    side.fontSize = 40;
    MakeButton(e, "BtnRagdoll", player, "RAGDOLL", {0, 1}, {260, 120}, {170, -220}, side,
               Call(&UIController::ActiveRagdoll));
    side.color = kSlate;
    side.fontSize = 36;
    MakeButton(e, "BtnCameraView", player, "VIEW", {1, 1}, {260, 100}, {-170, -460}, side,
               Call(&UIController::ChangeCameraView));
    Button* jump = HoldButton(e, "BtnJump", player, "JUMP", {-170, 170}, 220, kBlue);
    jump->onPointerDown.AddListener([](const PointerEventData&) {
        if (InputSystemUI* in = InputSystemUI::instance.get()) in->ActiveJump(true);
    });
    jump->onPointerUp.AddListener([](const PointerEventData&) {
        if (InputSystemUI* in = InputSystemUI::instance.get()) in->ActiveJump(false);
    });
    side.color = kBlue;
    Button* drive = MakeButton(e, "BtnDrive", player, "DRIVE", {1, 0}, {220, 100}, {-400, 370},
                               side, Call(&UIController::Drive));
    drive->gameObject().SetActive(false);
    ui->btnDrive = R(&drive->gameObject());

    GameObject* noWeapon = Fill(e, "PanelPlayerNoWeapon", player);
    HoldButton(e, "BtnKick", noWeapon, "KICK", {-400, 125}, 170, kYellow)
        ->onClick.AddListener(Call(&UIController::KickPlayer));
    HoldButton(e, "BtnPunch", noWeapon, "PUNCH", {-170, 400}, 170, Color::FromHex(0xFF7A45))
        ->onClick.AddListener(Call(&UIController::PunchPlayer));
    ui->panelPlayerNoWeapon = R(noWeapon);

    GameObject* weapon = Fill(e, "PanelPlayerWeapon", player);
    Button* fire = HoldButton(e, "BtnFire", weapon, "FIRE", {-410, 135}, 200, kRed);
    fire->gameObject().AddComponent<BTNShoot>()->_LookArea = Ref<LookArea>(lookArea);
    fire->onPointerDown.AddListener([](const PointerEventData&) {
        if (UIController* u = UIController::instance.get()) u->Shoot(true);
    });
    fire->onPointerUp.AddListener([](const PointerEventData&) {
        if (UIController* u = UIController::instance.get()) u->Shoot(false);
    });
    HoldButton(e, "BtnDrop", weapon, "DROP", {-170, 395}, 150, kSlate)
        ->onClick.AddListener(Call(&UIController::DropWeapon));
    ui->panelPlayerWeapon = R(weapon);
    weapon->SetActive(false);

    // ---- car controls (while driving); the character gets out by restarting, the
    // editor or turning into a ragdoll ----
    GameObject* car = Fill(e, "PanelCar", hide);
    BuildCarPanel(e, car, *input);
    car->SetActive(false);
    ui->panelCar = R(car);

    // ---- editor ----
    GameObject* editor = Fill(e, "PanelEditor", hide);
    GameObject* banner = Rect(e, "EditorBanner", editor, {0.5f, 1}, {700, 110}, {0, -85});
    PanelLook(banner, kPanel, 36);
    Label(e, "Label", banner, "EDITOR", 56, {0.5f, 0.5f}, {660, 100});
    BuildEditorInterface(e, editor);
    side.color = kGreen;
    side.fontSize = 44;
    MakeButton(e, "BtnCloseEditor", editor, "PLAY", {1, 0}, {300, 130}, {-200, 130}, side,
               Call(&UIController::CloseEditor));
    editor->SetActive(false);
    ui->panelEditor = R(editor);

    ButtonStyle corner;
    corner.color = kSlate;
    corner.round = true;
    corner.fontSize = 44;
    Button* pause = MakeButton(e, "BtnPause", hide, "II", {0, 1}, {110, 110}, {90, -85}, corner,
                               Call(&UIController::OpenClosePause, true));
    ui->btnPause = R(&pause->gameObject());
    ButtonStyle hint;
    hint.color = kSlate;
    hint.fontSize = 30;
    Button* controlsHint =
        MakeButton(e, "BtnControlsHint", hide, "F1  CONTROLS", {0.5f, 0}, {300, 70}, {0, 60}, hint,
                   Call(&UIController::OpenCloseControls, true));
    ui->btnControlsHint = R(&controlsHint->gameObject());

    // The hide toggle stays outside what it hides.
    Button* hideBtn = MakeButton(e, "BtnHideUI", canvas, "", {1, 1}, {110, 110}, {-90, -85}, corner,
                                 Call(&UIController::ShowHideUI));
    Text* hideIcon =
        Label(e, "HideIcon", &hideBtn->gameObject(), "HIDE", 28, {0.5f, 0.5f}, {100, 60});
    Text* showIcon =
        Label(e, "ShowIcon", &hideBtn->gameObject(), "SHOW", 28, {0.5f, 0.5f}, {100, 60});
    showIcon->gameObject().SetActive(false);
    ui->btnHideUI = R(&hideBtn->gameObject());
    ui->hideIcon = R(&hideIcon->gameObject());
    ui->showIcon = R(&showIcon->gameObject());

    // The advertising banner takes the top centre: what lives there moves down under it,
    // and the right-hand column with it, so the score line still clears SLOW-MO.
    for (const char* name : {"ScorePanel", "TimeSlider", "EditorBanner", "BtnTimeSlider",
                             "BtnX2Score", "X2ScoreActive", "BtnCameraView"})
        if (Transform* t = hide->transform().FindDeep(name))
            t->gameObject().AddComponent<BannerSpace>();

    BuildPausePanels(e, canvas, ui);
    BuildShopPanels(e, canvas);
    BuildInGameSkinPanel(e, canvas, *ui);
    BuildControlsList(e, canvas, ui);
    return ui;
}

}  // namespace ty::content
