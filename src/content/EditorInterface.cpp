#include "content/EditorInterface.h"

#include <algorithm>
#include <functional>
#include <string>

#include "content/CarCatalogue.h"
#include "content/EditorCatalogue.h"
#include "content/SpinWheelPanel.h"
#include "content/UiKit.h"
#include "content/WeaponCatalogue.h"
#include "game/editor/EditorShopPanel.h"
#include "game/editor/EditorStateUI.h"
#include "game/editor/Slot.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace ty::content {

using namespace ui;
using namespace ui::palette;

namespace {

// The shop's tabs and which catalogue ids each one lists, in order.
struct Tab {
    const char* title;
    std::vector<int> ids;
    int type = 0;  // of the catalogue entries listed
};
// Parked cars are street props here: a sixth tab would leave the titles too narrow to read.
std::vector<int> StreetProps() {
    std::vector<int> ids = {1, 2, 11, 12, 13, 14, 15};
    for (int id : CarEntryIds()) ids.push_back(id);
    return ids;
}

const std::vector<Tab>& Tabs() {
    static const std::vector<Tab> tabs = {
        {"BUILD", {3, 4, 5, 6, 7, 8, 9, 10}},
        {"PROPS", StreetProps()},
        {"ENEMIES", {1, 2}, 1},
        {"TRAPS", {16, 17, 18, 19, 20, 21, 22}},
        {"WEAPONS", WeaponEntryIds()},
    };
    return tabs;
}

// The colour of each prop's swatch: what the model mostly shows.
Color SwatchOf(int id) {
    if (id == CarObjectId(kSedanId)) return Color::FromHex(0xE2483D);  // cars: their paint
    if (id == CarObjectId(kTruckId)) return Color::FromHex(0x2A9D8F);
    if (id == CarObjectId(kBuggyId)) return Color::FromHex(0xF2B705);
    if (id >= WeaponPickupObjectId(0)) return Color::FromHex(0xF5D142);  // a pick-up's pad
    switch (id) {
        case 1:
            return Color::FromHex(0xC68642);  // crate
        case 2:
            return Color::FromHex(0x3E7CB1);  // barrel
        case 3:
        case 4:
        case 5:
            return Color::FromHex(0xB5523B);  // bricks
        case 6:
            return Color::FromHex(0x9AA0A6);  // tower
        case 7:
            return Color::FromHex(0xE0B354);  // ramp
        case 8:
            return Color::FromHex(0xD9A066);  // plank
        case 9:
            return Color::FromHex(0xA9A9A9);  // steps
        case 10:
            return Color::FromHex(0xD8D2C4);  // pillar
        case 11:
            return Color::FromHex(0xFF7A1A);  // cone
        case 12:
            return Color::FromHex(0x8B5A2B);  // fence
        case 13:
            return Color::FromHex(0xB07D48);  // table
        case 14:
            return Color::FromHex(0xF25C8A);  // ball
        case 15:
            return Color::FromHex(0xE5484D);  // barrier
        case 23:
            return Color::FromHex(0x2E8B57);  // darts board
        case 30:
            return Color::FromHex(0xE74C3C);  // glove
        default:
            return kSlate;
    }
}

template <class Op>
std::function<void()> Call(const Ref<EditorStateUI>& ui, Op op) {
    return [ui, op] {
        if (ui) (ui.get()->*op)();
    };
}

// One labelled slider row: "TURN Y  [----o----]"; returns the slider.
Slider* SliderRow(Engine& e, GameObject* parent, const std::string& name, const std::string& label,
                  float y, float minValue, float maxValue, float start, GameObject** row) {
    GameObject* r = Rect(e, name + "Row", parent, {0.5f, 1}, {600, 64}, {0, y});
    Text* t = Label(e, "Label", r, label, 28, {0, 0.5f}, {170, 60}, {95, 0});
    t->alignment = TextAnchor::MiddleLeft;
    GameObject* s = Rect(e, name, r, {0, 0.5f}, {290, 46}, {355, 0});
    auto* slider = s->AddComponent<Slider>();
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    slider->SetValueWithoutNotify(start);
    if (row) *row = r;
    return slider;
}

// A button with an enabled and a disabled look, one of them shown at a time.
std::pair<GameObject*, GameObject*> TwoLooks(Engine& e, GameObject* parent, const std::string& name,
                                             const std::string& label, Color color, Vector2 pos,
                                             std::function<void()> fn) {
    ButtonStyle s;
    s.color = color;
    s.fontSize = 36;
    Button* on = MakeButton(e, name, parent, label, {1, 0}, {300, 100}, pos, s, std::move(fn));
    s.color = kSlate;
    Button* off = MakeButton(e, name + "Off", parent, label, {1, 0}, {300, 100}, pos, s);
    off->interactable = false;
    on->gameObject().SetActive(false);
    return {&on->gameObject(), &off->gameObject()};
}

void BuildShop(Engine& e, GameObject* panel, const Ref<EditorStateUI>& ui) {
    GameObject* box = Rect(e, "EditorShop", panel, {1, 0.5f}, {680, 600}, {-360, 40});
    PanelLook(box, kPanel);
    Label(e, "Title", box, "OBJECTS", 44, {0.5f, 1}, {400, 70}, {0, -45});
    auto* shop = box->AddComponent<EditorShopPanel>();
    ButtonStyle close;
    close.color = kRed;
    close.round = true;
    close.fontSize = 38;
    MakeButton(e, "BtnEditorShopClose", box, "X", {1, 1}, {80, 80}, {-55, -50}, close,
               Call(ui, &EditorStateUI::OpenPlace));

    const auto catalogue = EditorCatalogue(e);
    const auto& locked = AdLockedEditorItems();
    const auto& tabs = Tabs();
    // The tabs share the box's width; more of them get narrower, with smaller titles.
    const float step = std::min(220.0f, 640.0f / static_cast<float>(tabs.size()));
    ButtonStyle tabStyle;
    tabStyle.color = kSlate;
    tabStyle.fontSize = step >= 200.0f ? 30 : step >= 150.0f ? 24 : 20;
    for (size_t t = 0; t < tabs.size(); ++t) {
        const float x = (static_cast<float>(t) - 0.5f * float(tabs.size() - 1)) * step;
        GameObject* highlight = Rect(e, "TabActive", box, {0.5f, 1}, {step - 10.0f, 76}, {x, -125});
        auto* hl = highlight->AddComponent<UiImage>(kYellow);
        hl->cornerRadius = 24;
        hl->raycastTarget = false;
        const int id = static_cast<int>(t);
        MakeButton(e, "BtnEditorTab" + std::to_string(t), box, tabs[t].title, {0.5f, 1},
                   {step - 12.0f, 60}, {x, -125}, tabStyle, [s = Ref<EditorShopPanel>(shop), id] {
                       if (s) s->ActivePanel(id);
                   });
        GameObject* page = Rect(e, std::string("EditorShopPage") + tabs[t].title, box, {0.5f, 0},
                                {640, 420}, {0, 225});
        shop->btnActive.emplace_back(highlight);
        shop->panelActive.emplace_back(page);
        // Two rows of four; a longer list takes more, narrower columns.
        const int cols = std::max(4, (static_cast<int>(tabs[t].ids.size()) + 1) / 2);
        const float colStep = std::min(155.0f, 630.0f / static_cast<float>(cols));
        int n = 0;
        for (int itemId : tabs[t].ids) {
            auto it = std::find_if(
                catalogue.begin(), catalogue.end(),
                [&](const CatalogueEntry& c) { return c.id == itemId && c.type == tabs[t].type; });
            if (it == catalogue.end()) continue;
            const float sx = (static_cast<float>(n % cols) - 0.5f * float(cols - 1)) * colStep;
            const float sy = n < cols ? 100.0f : -105.0f;
            ++n;
            ButtonStyle s;
            s.color = kPanelLight;
            const std::string slotName = it->type == 0 ? "BtnSlot" : "BtnEnemySlot";
            Button* b = MakeButton(e, slotName + std::to_string(it->id), page, "", {0.5f, 0.5f},
                                   {colStep - 10.0f, 190}, {sx, sy}, s);
            GameObject* sw = Rect(e, "Icon", &b->gameObject(), {0.5f, 1}, {86, 86}, {0, -60});
            auto* swatch = sw->AddComponent<UiImage>(it->type == 0 ? SwatchOf(it->id) : kRed);
            swatch->cornerRadius = 16;
            swatch->raycastTarget = false;
            swatch->outlineColor = Color(0, 0, 0, 0.35f);
            swatch->outlineWidth = 3;
            Text* name = Label(e, "Name", &b->gameObject(), Upper(it->name), 21, {0.5f, 0},
                               {colStep - 20.0f, 70}, {0, 45});
            name->wrap = true;
            auto* slot = b->gameObject().AddComponent<Slot>();
            slot->objectID = it->id;
            slot->_type = static_cast<EditorObjectType>(it->type);
            slot->objectName = it->name;
            slot->_EditorStateUI = ui;
            slot->setByAds = std::count(locked.begin(), locked.end(), it->id) > 0;
            GameObject* badge = Rect(e, "AdsIcon", &b->gameObject(), {1, 1}, {58, 40}, {-22, -14});
            auto* bi = badge->AddComponent<UiImage>(kYellow);
            bi->cornerRadius = 12;
            bi->raycastTarget = false;
            Label(e, "Label", badge, "AD", 24, {0.5f, 0.5f}, {58, 40})->color = kModal;
            badge->SetActive(slot->setByAds);
            slot->adsIcon = Ref<GameObject>(badge);
            b->onClick.AddListener([s = Ref<Slot>(slot)] {
                if (s) s->SpawnObject();
            });
        }
    }
    shop->ActivePanel(0);
    AddSlotRewards(box);
    ButtonStyle spin;
    spin.color = kYellow;
    spin.fontSize = 28;
    AddSpinBadge(e,
                 MakeButton(e, "BtnEditorSpinWheel", box, "SPIN", {0, 1}, {200, 70}, {125, -45},
                            spin, Call(ui, &EditorStateUI::ActiveSpinWheel)),
                 {80, 32});
    if (EditorStateUI* u = ui.get()) u->panelEditorShop = Ref<GameObject>(box);
}

}  // namespace

Color EditorSwatch(int id) { return SwatchOf(id); }

const std::vector<int>& AdLockedEditorItems() {
    static const std::vector<int> ids = {6, 7, 15};  // tower, ramp, road barrier
    return ids;
}

EditorStateUI* BuildEditorInterface(Engine& e, GameObject* panel) {
    auto* ui = panel->AddComponent<EditorStateUI>();
    const Ref<EditorStateUI> self(ui);

    // The view ray: whatever this rests on is what PICK UP takes.
    GameObject* cross = Rect(e, "Crosshair", panel, {0.5f, 0.5f}, {18, 18});
    auto* dot = cross->AddComponent<UiImage>(Color(1, 1, 1, 0.9f));
    dot->shape = UiImage::Shape::Circle;
    dot->outlineColor = kOutline;
    dot->outlineWidth = 3;
    dot->raycastTarget = false;

    ButtonStyle side;
    side.fontSize = 36;
    side.color = kSlate;
    ui->btnUndo = Ref<Button>(MakeButton(e, "BtnUndo", panel, "UNDO", {0, 1}, {260, 100},
                                         {170, -220}, side, Call(self, &EditorStateUI::Undo)));
    ui->btnRedo = Ref<Button>(MakeButton(e, "BtnRedo", panel, "REDO", {0, 1}, {260, 100},
                                         {170, -340}, side, Call(self, &EditorStateUI::Redo)));
    ui->btnUndo->interactable = false;
    ui->btnRedo->interactable = false;

    // ---- idle: pick up, copy, shop ----
    GameObject* idle = Fill(e, "PanelEditorIdle", panel);
    auto [pickOn, pickOff] = TwoLooks(e, idle, "BtnPickUp", "PICK UP", kBlue, {-200, 530},
                                      Call(self, &EditorStateUI::PickupObject));
    auto [copyOn, copyOff] = TwoLooks(e, idle, "BtnCopy", "COPY", kPurple, {-200, 410},
                                      Call(self, &EditorStateUI::CopyObjet));
    ui->pickupActive = Ref<GameObject>(pickOn);
    ui->pickupUnActive = Ref<GameObject>(pickOff);
    ui->btnCopyActive = Ref<GameObject>(copyOn);
    ui->btnCopyUnActive = Ref<GameObject>(copyOff);
    side.color = kYellow;
    MakeButton(e, "BtnEditorShop", idle, "OBJECTS", {1, 0}, {300, 100}, {-200, 290}, side,
               Call(self, &EditorStateUI::OpenShop));
    ui->panelEditorIdle = Ref<GameObject>(idle);

    // ---- placing: place, delete, sliders ----
    GameObject* place = Fill(e, "PanelEditorPlace", panel);
    side.color = kGreen;
    side.fontSize = 40;
    MakeButton(e, "BtnPlace", place, "PLACE", {1, 0}, {300, 110}, {-200, 290}, side,
               Call(self, &EditorStateUI::PlaceObject));
    side.color = kRed;
    side.fontSize = 36;
    Button* del = MakeButton(e, "BtnDelete", place, "DELETE", {1, 0}, {300, 100}, {-200, 420}, side,
                             Call(self, &EditorStateUI::DeleteObject));
    ui->btnDeletePlace = Ref<GameObject>(&del->gameObject());
    // Low in the view, clear of the held object at its centre.
    GameObject* sliders = Rect(e, "EditorSliders", place, {0.5f, 0}, {620, 290}, {0, 255});
    PanelLook(sliders, kPanel, 30);
    GameObject* rowY = nullptr;
    GameObject* rowX = nullptr;
    GameObject* rowZ = nullptr;
    Slider* ry = SliderRow(e, sliders, "SliderRotateY", "TURN", -44, -1, 1, 0, &rowY);
    Slider* rx = SliderRow(e, sliders, "SliderRotateX", "TILT", -108, -1, 1, 0, &rowX);
    Slider* rz = SliderRow(e, sliders, "SliderRotateZ", "ROLL", -172, -1, 1, 0, &rowZ);
    GameObject* rowD = nullptr;
    Slider* dist = SliderRow(e, sliders, "SliderDistance", "DISTANCE", -244, 2, 30, 8, &rowD);
    // The distance row's label gives the value at its right end.
    Text* dText = Label(e, "DistanceText", rowD, EditorStateUI::FormatDistance(8), 28, {1, 0.5f},
                        {110, 60}, {-60, 0});
    dText->color = kYellow;
    ui->distanceSliderText = Ref<Text>(dText);
    ui->_sliderRY = Ref<Slider>(ry);
    ui->_sliderRX = Ref<Slider>(rx);
    ui->_sliderRZ = Ref<Slider>(rz);
    ui->_distanceSlider = Ref<Slider>(dist);
    ui->sliderY = Ref<GameObject>(rowY);
    ui->sliderX = Ref<GameObject>(rowX);
    ui->sliderZ = Ref<GameObject>(rowZ);
    ry->onValueChanged.AddListener([self](float) {
        if (self) self->RotateY();
    });
    rx->onValueChanged.AddListener([self](float) {
        if (self) self->RotateX();
    });
    rz->onValueChanged.AddListener([self](float) {
        if (self) self->RotateZ();
    });
    dist->onValueChanged.AddListener([self](float) {
        if (self) self->ChangeSliderDistanceValue();
    });
    ui->panelEditorPlace = Ref<GameObject>(place);

    BuildShop(e, panel, self);
    idle->SetActive(false);
    place->SetActive(false);
    return ui;
}

}  // namespace ty::content
