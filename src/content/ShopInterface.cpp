#include "content/ShopInterface.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "content/Cars.h"
#include "content/Humanoid.h"
#include "content/UiKit.h"
#include "content/Weapons.h"
#include "game/shop/PanelOffer.h"
#include "game/shop/PanelShop.h"
#include "game/shop/SlotItem.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace ty::content {

using namespace ui;
using namespace ui::palette;

namespace {

constexpr float kSlot = 220.0f;
constexpr float kGap = 24.0f;
constexpr int kColumns = 5;

// One colour per weapon id, for the slot's icon.
const Color kWeaponColors[] = {
    Color::FromHex(0xE07A2E), Color::FromHex(0x3FB6F2), Color::FromHex(0xD94A4A),
    Color::FromHex(0xF25CA2), Color::FromHex(0xF5C542), Color::FromHex(0xF08A24),
    Color::FromHex(0xA66BF2),
};

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

UiImage* Patch(Engine& e, const char* name, GameObject* parent, Vector2 anchor, Vector2 size,
               Vector2 at, Color c, float radius) {
    GameObject* g = Rect(e, name, parent, anchor, size, at);
    auto* img = g->AddComponent<UiImage>(c);
    img->cornerRadius = radius;
    img->raycastTarget = false;
    img->outlineColor = Color(0, 0, 0, 0.35f);
    img->outlineWidth = 3;
    return img;
}

// A small captioned badge in a corner of the slot.
GameObject* Badge(Engine& e, const char* name, GameObject* slot, const char* text, Color back,
                  Color ink, Vector2 anchor, Vector2 at, float width) {
    UiImage* img = Patch(e, name, slot, anchor, {width, 40}, at, back, 12);
    Text* t = Label(e, "Label", &img->gameObject(), text, 24, {0.5f, 0.5f}, {width, 40});
    t->color = ink;
    // Dark ink on a bright badge reads best without the light-on-dark outline.
    if (ink.r + ink.g + ink.b < 1.5f) t->outlineColor = Color::clear();
    return &img->gameObject();
}

void SkinIcon(Engine& e, GameObject* slot, const Skin& s) {
    Patch(e, "Legs", slot, {0.5f, 1}, {64, 30}, {0, -137}, s.trousers, 6);
    Patch(e, "Body", slot, {0.5f, 1}, {76, 56}, {0, -100}, s.shirt, 12);
    UiImage* head = Patch(e, "Head", slot, {0.5f, 1}, {54, 54}, {0, -50}, s.skin, 14);
    Patch(e, "Hair", &head->gameObject(), {0.5f, 1}, {58, 16}, {0, -6}, s.hair, 6);
}

void WeaponIcon(Engine& e, GameObject* slot, Color c) {
    Patch(e, "Barrel", slot, {0.5f, 1}, {120, 34}, {10, -72}, c, 10);
    Patch(e, "Grip", slot, {0.5f, 1}, {30, 52}, {-22, -110}, Shade(c, 0.7f), 8);
}

void CarIcon(Engine& e, GameObject* slot, Color c) {
    Patch(e, "Cabin", slot, {0.5f, 1}, {80, 34}, {-6, -62}, Shade(c, 0.8f), 10);
    Patch(e, "Body", slot, {0.5f, 1}, {140, 44}, {0, -98}, c, 12);
    for (float x : {-42.0f, 42.0f}) {
        UiImage* w = Patch(e, "Wheel", slot, {0.5f, 1}, {34, 34}, {x, -124}, kOutline, 17);
        w->shape = UiImage::Shape::Circle;
    }
}

struct SlotDef {
    SlotType type;
    int id;
    std::string name;
};

SlotItem* MakeSlot(Engine& e, GameObject* page, const SlotDef& def, const char* prefix) {
    ButtonStyle style;
    style.color = kPanelLight;
    Button* b = MakeButton(e, prefix + std::to_string(def.id), page, "", {0.5f, 0.5f},
                           {kSlot, kSlot}, {0, 0}, style);
    GameObject* g = &b->gameObject();
    auto* slot = g->AddComponent<SlotItem>();
    slot->_SlotType = def.type;
    slot->id = def.id;
    slot->_slotName = def.name;
    // Long names go on two centred lines, split at the space nearest the middle.
    const std::string label = ShopLabel(def.name);
    std::vector<std::string> lines = {label};
    if (label.size() > 11) {
        size_t best = std::string::npos;
        for (size_t i = label.find(' '); i != std::string::npos; i = label.find(' ', i + 1))
            if (best == std::string::npos ||
                std::abs(2.0 * double(i) - double(label.size())) <
                    std::abs(2.0 * double(best) - double(label.size())))
                best = i;
        if (best != std::string::npos) lines = {label.substr(0, best), label.substr(best + 1)};
    }
    const float lineHeight = 30;
    for (size_t l = 0; l < lines.size(); ++l) {
        const float y = 36 + lineHeight * (0.5f * float(lines.size() - 1) - float(l));
        Label(e, l == 0 ? "Name" : "Name2", g, lines[l], 24, {0.5f, 0}, {kSlot - 16, lineHeight},
              {0, y});
    }
    // The worn skin: a bright frame and its own word, where the badges go.
    GameObject* frame = Fill(e, "Current", g, -4);
    auto* fi = frame->AddComponent<UiImage>(Color::clear());
    fi->cornerRadius = kSlot * 0.3f;
    fi->outlineColor = kYellow;
    fi->outlineWidth = 8;
    fi->raycastTarget = false;
    Badge(e, "Worn", frame, "WEARING", kYellow, kModal, {0.5f, 1}, {0, -2}, 150);
    slot->currentIcon = Ref<GameObject>(frame);
    slot->adsIcon =
        Ref<GameObject>(Badge(e, "AdsIcon", g, "AD", kYellow, kModal, {1, 1}, {-38, -26}, 58));
    slot->unlockedIcon =
        Ref<GameObject>(Badge(e, "Unlocked", g, "FREE", kGreen, kText, {1, 1}, {-54, -26}, 74));
    b->onClick.AddListener(slot, &SlotItem::ActionButton);
    return slot;
}

// A tab page holding its slots in rows of up to kColumns, centred.
// The page's tab is underlined while the page shows.
GameObject* Page(Engine& e, const char* name, GameObject* box, size_t count, float tabX) {
    GameObject* p = Rect(e, name, box, {0.5f, 0.5f}, {1200, 480}, {0, -70});
    auto* bar =
        Rect(e, "TabActive", p, {0.5f, 1}, {260, 10}, {tabX, 18})->AddComponent<UiImage>(kYellow);
    bar->cornerRadius = 5;
    bar->raycastTarget = false;
    const int cols = std::max(1, std::min(kColumns, static_cast<int>(count)));
    const float width = static_cast<float>(cols) * kSlot + static_cast<float>(cols - 1) * kGap;
    GameObject* grid = Rect(e, "Slots", p, {0.5f, 1}, {width, kSlot}, {0, 0}, {0.5f, 1});
    auto* lg = grid->AddComponent<LayoutGroup>();
    lg->kind = LayoutGroup::Kind::Grid;
    lg->cellSize = {kSlot, kSlot};
    lg->columns = cols;
    lg->spacing = kGap;
    return grid;
}

std::vector<Ref<SlotItem>> TabSlots(Engine& e, GameObject* box, const char* page, float tabX,
                                    const char* prefix, const std::vector<SlotDef>& defs,
                                    Ref<GameObject>& pageRef,
                                    const std::function<void(GameObject*, const SlotDef&)>& icon) {
    GameObject* grid = Page(e, page, box, defs.size(), tabX);
    pageRef = Ref<GameObject>(grid->parentObject());
    std::vector<Ref<SlotItem>> out;
    for (const SlotDef& s : defs) {
        SlotItem* slot = MakeSlot(e, grid, s, prefix);
        icon(&slot->gameObject(), s);
        out.emplace_back(slot);
    }
    return out;
}

template <class Op>
std::function<void()> On(const Ref<PanelShop>& shop, Op op) {
    return [shop, op] {
        if (PanelShop* s = shop.get()) op(*s);
    };
}

void BuildOffer(Engine& e, GameObject* canvas) {
    GameObject* panel = Fill(e, "PanelOffer", canvas);
    panel->AddComponent<UiImage>(kDim);
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* offer = panel->AddComponent<PanelOffer>();
    offer->_Group = Ref<CanvasGroup>(group);
    GameObject* box = Rect(e, "OfferBox", panel, {0.5f, 0.5f}, {860, 720});
    PanelLook(box, kModal);
    Label(e, "Title", box, "SPECIAL OFFERS", 64, {0.5f, 1}, {640, 90}, {0, -70})->color = kYellow;
    Label(e, "Hint", box, "One ad for any of these", 34, {0.5f, 1}, {640, 50}, {0, -135});
    const int cols = 3;
    const float width = cols * PanelOffer::kSlotSize + (cols - 1) * kGap;
    GameObject* content = Rect(e, "OfferContent", box, {0.5f, 1}, {width, PanelOffer::kSlotSize},
                               {0, -190}, {0.5f, 1});
    auto* lg = content->AddComponent<LayoutGroup>();
    lg->kind = LayoutGroup::Kind::Grid;
    lg->cellSize = {PanelOffer::kSlotSize, PanelOffer::kSlotSize};
    lg->columns = cols;
    lg->spacing = kGap;
    offer->content = Ref<GameObject>(content);
    ButtonStyle close;
    close.color = kRed;
    close.round = true;
    close.fontSize = 48;
    MakeButton(e, "BtnOfferClose", box, "X", {1, 1}, {100, 100}, {-75, -75}, close,
               [o = Ref<PanelOffer>(offer)] {
                   if (o) o->CancelOffer();
               });
    group->SetShown(false);
}

}  // namespace

std::string ShopName(const std::string& templateName) {
    const size_t dot = templateName.rfind('.');
    return dot == std::string::npos ? templateName : templateName.substr(dot + 1);
}

std::string ShopLabel(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (i > 0 && std::isupper(c) && !std::isupper(static_cast<unsigned char>(name[i - 1])))
            out += ' ';
        out += static_cast<char>(std::toupper(c));
    }
    return out;
}

void BuildShopPanels(Engine& e, GameObject* canvas) {
    GameObject* panel = Fill(e, "PanelShop", canvas);
    panel->AddComponent<UiImage>(kDim);
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* shop = panel->AddComponent<PanelShop>();
    shop->_Group = Ref<CanvasGroup>(group);
    const Ref<PanelShop> self(shop);
    GameObject* box = Rect(e, "ShopBox", panel, {0.5f, 0.5f}, {1300, 860});
    PanelLook(box, kModal);
    Label(e, "Title", box, "SHOP", 72, {0.5f, 1}, {500, 100}, {0, -70});
    ButtonStyle tab;
    tab.fontSize = 40;
    tab.color = kSlate;
    MakeButton(e, "BtnShopSkins", box, "SKINS", {0.5f, 1}, {320, 100}, {-360, -180}, tab,
               On(self, [](PanelShop& s) { s.ActiveSkinPanel(); }));
    MakeButton(e, "BtnShopWeapons", box, "WEAPONS", {0.5f, 1}, {320, 100}, {0, -180}, tab,
               On(self, [](PanelShop& s) { s.ActiveWeaponPanel(); }));
    MakeButton(e, "BtnShopCars", box, "CARS", {0.5f, 1}, {320, 100}, {360, -180}, tab,
               On(self, [](PanelShop& s) { s.ActiveCarPanel(); }));

    std::vector<SlotDef> skins, weapons, cars;
    const auto& all = Skins();
    for (size_t i = 0; i < all.size(); ++i)
        skins.push_back({SlotType::Skin, static_cast<int>(i), all[i].name});
    const auto weaponList = WeaponTemplates(e);
    for (size_t i = 0; i < weaponList.size(); ++i)
        if (weaponList[i])
            weapons.push_back(
                {SlotType::Weapon, static_cast<int>(i), ShopName(weaponList[i]->name)});
    const auto carList = CarTemplates(e);
    for (size_t i = 0; i < carList.size(); ++i)
        cars.push_back({SlotType::Car, static_cast<int>(i), ShopName(carList[i]->name)});

    shop->_SkinsSlotItems = TabSlots(
        e, box, "ShopSkinPage", -360, "BtnShopSkin", skins, shop->panelSkin,
        [&](GameObject* g, const SlotDef& s) { SkinIcon(e, g, all[static_cast<size_t>(s.id)]); });
    shop->_WeaponsSlotItems =
        TabSlots(e, box, "ShopWeaponPage", 0, "BtnShopWeapon", weapons, shop->panelWeapon,
                 [&](GameObject* g, const SlotDef& s) {
                     WeaponIcon(e, g, kWeaponColors[s.id % std::size(kWeaponColors)]);
                 });
    shop->_CarsSlotItems =
        TabSlots(e, box, "ShopCarPage", 360, "BtnShopCar", cars, shop->panelCar,
                 [&](GameObject* g, const SlotDef&) { CarIcon(e, g, Color::FromHex(0xE5484D)); });
    shop->ActiveSkinPanel();

    ButtonStyle offers;
    offers.color = kYellow;
    offers.fontSize = 36;
    MakeButton(e, "BtnOffers", box, "OFFERS", {0, 1}, {220, 90}, {150, -70}, offers,
               On(self, [](PanelShop& s) {
                   s.ActiveShopPanel(false);
                   if (PanelOffer* o = PanelOffer::instance.get()) o->ActiveOffer(true);
               }));
    ButtonStyle close;
    close.color = kRed;
    close.round = true;
    close.fontSize = 48;
    MakeButton(e, "BtnShopClose", box, "X", {1, 1}, {100, 100}, {-75, -75}, close,
               On(self, [](PanelShop& s) { s.ActiveShopPanel(false); }));
    group->SetShown(false);
    BuildOffer(e, canvas);
}

}  // namespace ty::content
