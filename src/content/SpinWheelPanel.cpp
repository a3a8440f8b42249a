#include "content/SpinWheelPanel.h"

#include <algorithm>
#include <string>

#include "content/EditorCatalogue.h"
#include "content/EditorInterface.h"
#include "content/UiKit.h"
#include "game/editor/EditorStateUI.h"
#include "game/editor/Slot.h"
#include "game/progression/SlotsRewardController.h"
#include "game/progression/SpinBadge.h"
#include "game/progression/SpinWheelController.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace ty::content {

using namespace ui;
using namespace ui::palette;

namespace {

constexpr int kWheelOrder = 600;  // over the menus and the game interface, under advertisements

// Bigger things are rarer.
float ChanceOf(int id) {
    switch (id) {
        case 6:
            return 1;  // tower
        case 7:
            return 2;  // ramp
        default:
            return 3;
    }
}

std::function<void()> Wheel(void (SpinWheelController::*op)(bool), bool value) {
    return [op, value] {
        if (SpinWheelController* w = SpinWheelController::instance.get()) (w->*op)(value);
    };
}

CanvasGroup* Group(GameObject* g, bool shown) {
    auto* group = g->AddComponent<CanvasGroup>();
    group->SetShown(shown);
    return group;
}

// Darkens what lies under a pop-up and takes its taps.
void Dim(GameObject* popup) {
    popup->AddComponent<UiImage>(Color(0.02f, 0.03f, 0.08f, 0.7f))->cornerRadius = 36;
}

// A small tag reading `text` at the top-right corner of `parent`.
GameObject* Badge(Engine& e, GameObject* parent, const std::string& name, const std::string& text,
                  Vector2 size, Color color, Color ink) {
    GameObject* badge = Rect(e, name, parent, {1, 1}, size, {-size.x * 0.3f, -size.y * 0.3f});
    auto* img = badge->AddComponent<UiImage>(color);
    img->cornerRadius = size.y * 0.3f;
    img->raycastTarget = false;
    img->outlineColor = Color(0, 0, 0, 0.35f);
    img->outlineWidth = 3;
    Label(e, "Label", badge, text, size.y * 0.6f, {0.5f, 0.5f}, size)->color = ink;
    return badge;
}

}  // namespace

std::vector<WheelPiece> WheelPrizes() {
    static const Color kSlices[] = {Color::FromHex(0x2F80ED), Color::FromHex(0xE5484D),
                                    Color::FromHex(0x30A46C), Color::FromHex(0x8E4EC6),
                                    Color::FromHex(0xFF7A45), Color::FromHex(0x12A594)};
    std::vector<WheelPiece> out;
    for (int id : AdLockedEditorItems()) {
        WheelPiece p;
        p.label = Upper(EditorPropName(id));
        p.iconColor = EditorSwatch(id);
        p.color = kSlices[out.size() % std::size(kSlices)];
        p.objectId = id;
        p.chance = ChanceOf(id);
        out.push_back(std::move(p));
    }
    return out;
}

void BuildSpinWheel(Engine& e) {
    if (SpinWheelController::instance) return;
    GameObject* canvas = MakeCanvas(e, "SpinWheelCanvas", kWheelOrder);
    // Built inactive, so the controller wakes with every reference in place.
    canvas->SetActive(false);
    auto* c = canvas->AddComponent<SpinWheelController>();
    c->wheelPiecesAll = WheelPrizes();

    GameObject* page = Fill(e, "SpinWheelPage", canvas);
    page->AddComponent<UiImage>(Color(0.02f, 0.03f, 0.08f, 0.75f));
    c->main = Ref<CanvasGroup>(Group(page, false));
    GameObject* box = Rect(e, "Box", page, {0.5f, 0.5f}, {1300, 900});
    PanelLook(box, kModal, 36);
    Label(e, "Title", box, "SPIN THE WHEEL", 70, {0.5f, 1}, {1100, 110}, {0, -80})->color = kYellow;
    ButtonStyle close;
    close.color = kRed;
    close.round = true;
    close.fontSize = 44;
    MakeButton(e, "BtnSpinWheelClose", box, "X", {1, 1}, {100, 100}, {-70, -70}, close,
               Wheel(&SpinWheelController::ActiveSpinWheel, false));

    GameObject* wheelObj = Rect(e, "Wheel", box, {0, 0.5f}, {680, 680}, {400, -40});
    auto* wheel = wheelObj->AddComponent<SpinWheel>();
    wheel->labelSize = 30;
    wheel->pointerColor = kYellow;
    c->_WheelControl = Ref<SpinWheel>(wheel);

    // The spin controls: the button with its advertisement badge, and the countdown.
    GameObject* spin = Rect(e, "SpinControls", box, {1, 0.5f}, {480, 600}, {-300, -40});
    c->spin = Ref<CanvasGroup>(Group(spin, true));
    Text* hint =
        Label(e, "Hint", spin, "Win an object to place for free in the editor for 24 hours", 34,
              {0.5f, 1}, {460, 160}, {0, -90});
    hint->wrap = true;
    hint->bold = false;
    ButtonStyle big;
    big.color = kGreen;
    big.fontSize = 60;
    Button* btn = MakeButton(e, "BtnSpin", spin, "SPIN", {0.5f, 0.5f}, {380, 140}, {0, 0}, big, [] {
        if (SpinWheelController* w = SpinWheelController::instance.get()) w->Spin();
    });
    c->btnSpin = Ref<GameObject>(&btn->gameObject());
    GameObject* ad = Badge(e, &btn->gameObject(), "AdsIcon", "AD", {90, 56}, kYellow, kModal);
    ad->SetActive(false);
    c->adsSpin = Ref<GameObject>(ad);
    GameObject* timer = Rect(e, "NextFreeSpin", spin, {0.5f, 0}, {460, 150}, {0, 90});
    PanelLook(timer, kPanel, 24);
    Label(e, "Caption", timer, "NEXT FREE SPIN IN", 30, {0.5f, 1}, {440, 50}, {0, -35})->bold =
        false;
    Text* timerText = Label(e, "Countdown", timer, "", 40, {0.5f, 0}, {440, 60}, {0, 45});
    timerText->color = kYellow;
    timer->SetActive(false);
    c->NextFreeSpinTimer = Ref<GameObject>(timer);
    c->timerText = Ref<Text>(timerText);

    // The win pop-up.
    GameObject* win = Fill(e, "WinPopup", box);
    Dim(win);
    c->win = Ref<CanvasGroup>(Group(win, false));
    GameObject* card = Rect(e, "Card", win, {0.5f, 0.5f}, {760, 640});
    PanelLook(card, kModalLight, 36);
    card->GetComponent<UiImage>()->outlineColor = kYellow;
    card->GetComponent<UiImage>()->outlineWidth = 5;
    Label(e, "Title", card, "YOU WON!", 76, {0.5f, 1}, {700, 110}, {0, -80})->color = kYellow;
    auto* icon = Rect(e, "Icon", card, {0.5f, 0.5f}, {180, 180}, {0, 70})->AddComponent<UiImage>();
    icon->cornerRadius = 30;
    icon->raycastTarget = false;
    icon->outlineColor = Color(0, 0, 0, 0.35f);
    icon->outlineWidth = 4;
    c->_iconWin = Ref<UiImage>(icon);
    c->winText = Ref<Text>(Label(e, "Prize", card, "", 54, {0.5f, 0.5f}, {700, 80}, {0, -70}));
    Label(e, "Note", card, "FREE IN THE EDITOR FOR 24 HOURS", 32, {0.5f, 0.5f}, {700, 60},
          {0, -125})
        ->bold = false;
    big.fontSize = 48;
    MakeButton(e, "BtnWinCollect", card, "COLLECT", {0.5f, 0}, {380, 120}, {0, 90}, big,
               Wheel(&SpinWheelController::ActiveWin, false));

    // Every prize is won: nothing left to spin for until one expires.
    GameObject* limit = Fill(e, "AllWon", box);
    Dim(limit);
    c->limit = Ref<CanvasGroup>(Group(limit, false));
    GameObject* note = Rect(e, "Card", limit, {0.5f, 0.5f}, {820, 520});
    PanelLook(note, kModalLight, 36);
    Label(e, "Title", note, "ALL PRIZES WON", 68, {0.5f, 1}, {760, 110}, {0, -90})->color = kYellow;
    Text* body = Label(e, "Body", note,
                       "Every object on the wheel is yours for now. Come back when one expires!",
                       36, {0.5f, 0.5f}, {700, 160}, {0, 10});
    body->wrap = true;
    body->bold = false;
    big.color = kSlate;
    MakeButton(e, "BtnLimitClose", note, "OK", {0.5f, 0}, {300, 110}, {0, 90}, big,
               Wheel(&SpinWheelController::ActiveSpinWheel, false));

    canvas->SetActive(true);
}

void AddSpinBadge(Engine& e, Button* opener, Vector2 size) {
    if (!opener) return;
    GameObject* badge =
        Badge(e, &opener->gameObject(), "FreeSpinBadge", "FREE", size, kGreen, kText);
    badge->SetActive(false);
    opener->gameObject().AddComponent<SpinBadge>()->badge = Ref<GameObject>(badge);
}

void AddSlotRewards(GameObject* shop) {
    auto* rewards = shop->AddComponent<SlotsRewardController>();
    const auto& prizes = AdLockedEditorItems();
    for (Slot* s : shop->GetComponentsInChildren<Slot>(true))
        if (s->_type == EditorObjectType::object_place &&
            std::count(prizes.begin(), prizes.end(), s->objectID) > 0)
            rewards->_SlotsObjects.emplace_back(s);
}

}  // namespace ty::content
