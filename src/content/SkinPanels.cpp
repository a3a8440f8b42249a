#include "content/SkinPanels.h"

#include <cmath>
#include <functional>
#include <string>

#include "content/Humanoid.h"
#include "content/UiKit.h"
#include "content/VoxelKit.h"
#include "game/flow/UIController.h"
#include "game/menus/MainMenuUI.h"
#include "game/skins/PlayerSkinSelector.h"
#include "game/skins/PlayerSkinUI.h"
#include "game/skins/PlayerSkinUIInGame.h"
#include "game/skins/ScinSelectorController.h"
#include "game/skins/SkinSelector.h"
#include "game/skins/SlotPlayerSkin.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/ui/Ui.h"

namespace ty::content {

using namespace ui;
using namespace ui::palette;

namespace {

// The yellow "AD" tag in a corner of `owner`.
GameObject* AdBadge(Engine& e, GameObject* owner, Vector2 size, float font) {
    GameObject* badge = Rect(e, "AdsIcon", owner, {1, 1}, size, {-size.x * 0.5f, -size.y * 0.5f});
    auto* bi = badge->AddComponent<UiImage>(kYellow);
    bi->cornerRadius = 12;
    bi->raycastTarget = false;
    Label(e, "Label", badge, "AD", font, {0.5f, 0.5f}, size)->color = kModal;
    return badge;
}

// A yellow outline `margin` outside `owner`, letting taps through.
GameObject* YellowFrame(Engine& e, const char* name, GameObject* owner, float margin, float width) {
    GameObject* frame = Fill(e, name, owner, -margin);
    auto* fi = frame->AddComponent<UiImage>(Color::clear());
    fi->outlineColor = kYellow;
    fi->outlineWidth = width;
    fi->cornerRadius = 30;
    fi->raycastTarget = false;
    return frame;
}

// One slot per skin in a grid of `columns` over `box`, then the select button
// under it; `own` ties each slot to its panel.
void SkinSlots(Engine& e, GameObject* box, SkinPanel& panel, int columns, Vector2 cellSize,
               Vector2 firstCentre, Vector2 selectAt,
               const std::function<void(SlotPlayerSkin&)>& own) {
    const auto& skins = Skins();
    for (size_t i = 0; i < skins.size(); ++i) {
        ButtonStyle s;
        s.color = skins[i].shirt.r + skins[i].shirt.g + skins[i].shirt.b > 2.4f
                      ? Color::FromHex(0x7F8C99)  // a white caption on a white shirt would vanish
                      : skins[i].shirt;
        s.fontSize = 34;
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const Vector2 at{firstCentre.x + (cellSize.x + 20) * static_cast<float>(col),
                         firstCentre.y - (cellSize.y + 20) * static_cast<float>(row)};
        Button* b = MakeButton(e, "BtnSkin" + std::to_string(i), box, Upper(skins[i].name), {0, 1},
                               cellSize, at, s);
        auto* slot = b->gameObject().AddComponent<SlotPlayerSkin>();
        slot->id = static_cast<int>(i);
        slot->skinName = skins[i].name;
        slot->setByAds = skins[i].advertised;
        // The chosen slot wears a thick yellow frame.
        GameObject* frame = YellowFrame(e, "Selected", &b->gameObject(), 8, 7);
        frame->SetActive(false);
        slot->selected = Ref<GameObject>(frame);
        slot->adsIcon = Ref<GameObject>(AdBadge(e, &b->gameObject(), {64, 42}, 26));
        own(*slot);
        panel._selectedSkin.push_back(Ref<SlotPlayerSkin>(slot));
        b->onClick.AddListener([s = Ref<SlotPlayerSkin>(slot)] {
            if (s) s->SelectSkin();
        });
    }
    ButtonStyle big;
    big.color = kGreen;
    big.fontSize = 46;
    Button* select =
        MakeButton(e, "BtnSelectSkin", box, "SELECT", {0.5f, 0}, {420, 110}, selectAt, big);
    panel.btnSelect = Ref<GameObject>(&select->gameObject());
    panel.selectText = Ref<Text>(select->gameObject().GetComponentInChildren<Text>());
    panel.adsIcon = Ref<GameObject>(AdBadge(e, &select->gameObject(), {76, 48}, 30));
    select->onClick.AddListener([p = Ref<SkinPanel>(&panel)] {
        if (p) p->GetSkin();
    });
}

}  // namespace

void BuildMenuSkinPage(Engine& e, GameObject* page, MainMenuUI& menu, Vector3 previewAt) {
    // The preview turns on the podium; only the proposed skin's figure shows. Its
    // voxel models load through the voxel manager.
    VoxelWorld(e);
    GameObject* stand = e.CreateGameObject("SkinPreview");
    stand->transform().setPosition(previewAt);
    stand->transform().setRotation(Quaternion::Euler(0, 140, 0));
    auto* preview = stand->AddComponent<PlayerSkinSelector>();
    for (const Skin& s : Skins())
        preview->_playersSkin.push_back(Ref<GameObject>(SkinFigure(e, s, &stand->transform())));

    // The slots in a column of two on the left, the preview in view on the right.
    GameObject* box = Rect(e, "SkinsBox", page, {0, 0.5f}, {560, 1000}, {320, 0});
    PanelLook(box, kModal);
    Label(e, "Title", box, "SKINS", 64, {0.5f, 1}, {460, 90}, {0, -60});
    auto* panel = page->AddComponent<PlayerSkinUI>();
    panel->_PlayerSkinSelector = Ref<PlayerSkinSelector>(preview);
    SkinSlots(e, box, *panel, 2, {235, 130}, {147, -190}, {0, 200},
              [panel](SlotPlayerSkin& s) { s._PlayerSkin = Ref<PlayerSkinUI>(panel); });
    ButtonStyle back;
    back.color = kSlate;
    back.fontSize = 40;
    MakeButton(e, "BtnSkinsBack", box, "BACK", {0.5f, 0}, {300, 100}, {0, 75}, back, [] {
        if (MainMenuUI* m = MainMenuUI::instance.get()) m->OpenCloseSkins(false);
    });
    menu._PlayerSkinUI = Ref<PlayerSkinUI>(panel);
}

void BuildInGameSkinPanel(Engine& e, GameObject* canvas, UIController& ui) {
    GameObject* root = Fill(e, "PanelSkin", canvas);
    root->AddComponent<UiImage>(kDim);
    auto* group = root->AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    ui.panelSkin = Ref<CanvasGroup>(group);
    GameObject* box = Rect(e, "SkinBox", root, {0.5f, 0.5f}, {1240, 760});
    PanelLook(box, kModal);
    Label(e, "Title", box, "SKINS", 64, {0.5f, 1}, {700, 90}, {0, -60});
    auto* panel = root->AddComponent<PlayerSkinUIInGame>();
    SkinSlots(e, box, *panel, 4, {265, 150}, {190, -200}, {-140, 80},
              [panel](SlotPlayerSkin& s) { s._PlayerSkinInGame = Ref<PlayerSkinUIInGame>(panel); });
    ButtonStyle back;
    back.color = kSlate;
    back.fontSize = 40;
    MakeButton(e, "BtnSkinPanelClose", box, "CLOSE", {0.5f, 0}, {300, 110}, {260, 80}, back, [] {
        if (UIController* u = UIController::instance.get()) u->SetActivePanelSkin(false);
    });
}

GameObject* SkinLightFrame(Engine& e, GameObject* button) {
    return YellowFrame(e, "SkinLight", button, 7, 6);
}

void SkinPickups(Engine& e, const std::vector<Vector3>& at, const std::vector<int>& fixedSkins,
                 Vector3 face) {
    const auto& skins = Skins();
    GameObject* holder = e.CreateGameObject("SkinPickups");
    auto* controller = holder->AddComponent<ScinSelectorController>();
    for (size_t k = 1; k < skins.size(); ++k) controller->skinName.push_back(skins[k].name);
    for (size_t i = 0; i < at.size(); ++i) {
        GameObject* root = e.CreateGameObject("SkinPickup", &holder->transform());
        root->transform().setPosition(at[i]);
        const Vector3 d = face - at[i];
        root->transform().setRotation(
            Quaternion::Euler(0, std::atan2(d.x, d.z) * Mathf::Rad2Deg, 0));
        auto* box = root->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        box->setCenter({0, 0.9f, 0});
        box->setSize({1.0f, 1.8f, 1.0f});
        GameObject* pad = e.CreateGameObject("Pad", &root->transform());
        pad->transform().setLocalPosition({0, 0.03f, 0});
        pad->AddComponent<MeshFilter>(
            Primitives::Box({1.1f, 0.06f, 1.1f}, Color::FromHex(0xFF7A45)));
        pad->AddComponent<MeshRenderer>();
        auto* sel = root->AddComponent<SkinSelector>();
        const int fixed = i < fixedSkins.size() ? fixedSkins[i] : 0;
        sel->isRandom = fixed <= 0;
        sel->id = fixed;
        // Model k shows skin k + 1: the first skin is everyone's start and is not offered.
        for (size_t k = 1; k < skins.size(); ++k) {
            GameObject* fig = SkinFigure(e, skins[k], &root->transform());
            fig->transform().setLocalPosition({0, 0.06f, 0});
            fig->SetActive(false);
            sel->_skins.push_back(Ref<GameObject>(fig));
        }
        controller->_SkinSelectors.push_back(Ref<SkinSelector>(sel));
    }
}

}  // namespace ty::content
