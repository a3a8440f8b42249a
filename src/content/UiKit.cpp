#include "content/UiKit.h"

#include <algorithm>
#include <cctype>

#include "game/menus/SettingsController.h"
#include "game/player/InputSystemUI.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "services/AdsManager.h"
#include "services/ServiceSettings.h"

namespace ty::content::ui {

GameObject* MakeCanvas(Engine& e, const std::string& name, int sortingOrder) {
    GameObject* g = e.CreateGameObject(name);
    auto* c = g->AddComponent<Canvas>();
    c->scaleMode = Canvas::ScaleMode::Expand;
    c->referenceResolution = kCanvasMinimum;
    c->sortingOrder = sortingOrder;
    g->AddComponent<RectTransform>()->Stretch();
    return g;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

GameObject* Rect(Engine& e, const std::string& name, GameObject* parent, Vector2 anchor,
                 Vector2 size, Vector2 position, Vector2 pivot) {
    GameObject* g = e.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    g->AddComponent<RectTransform>()->Pin(anchor, size, position, pivot);
    return g;
}

GameObject* Fill(Engine& e, const std::string& name, GameObject* parent, float inset) {
    GameObject* g = e.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    // The inset applies to both corners, so the size shrinks by twice its value: a 200 x 80 parent
    // with inset 6 leaves 188 x 68.
    g->AddComponent<RectTransform>()->Stretch({inset, inset}, {inset, inset});
    return g;
}

void PanelLook(GameObject* g, Color color, float radius) {
    auto* img = g->AddComponent<UiImage>(color);
    img->cornerRadius = radius;
    img->outlineColor = Color(1, 1, 1, 0.12f);
    img->outlineWidth = 2;
}

Text* Label(Engine& e, const std::string& name, GameObject* parent, const std::string& text,
            float size, Vector2 anchor, Vector2 boxSize, Vector2 position) {
    GameObject* g = Rect(e, name, parent, anchor, boxSize, position);
    auto* t = g->AddComponent<Text>(text, size);
    t->bold = true;
    t->color = palette::kText;
    t->outlineColor = palette::kOutline;
    return t;
}

Button* MakeButton(Engine& e, const std::string& name, GameObject* parent, const std::string& label,
                   Vector2 anchor, Vector2 size, Vector2 position, ButtonStyle style,
                   std::function<void()> onClick) {
    GameObject* g = Rect(e, name, parent, anchor, size, position);
    auto* img = g->AddComponent<UiImage>(style.color);
    if (style.round) {
        img->shape = UiImage::Shape::Circle;
    } else {
        // Tied to the shorter side so that corners keep their proportion: a 300 x 100 button gets
        // a radius of 30.
        img->cornerRadius = std::min(size.x, size.y) * 0.3f;
    }
    img->outlineColor = Color(1, 1, 1, 0.85f);
    img->outlineWidth = 4;
    auto* button = g->AddComponent<Button>();
    if (!label.empty()) {
        // The text gets a child of its own, since the button's object already carries the image.
        // The inset of 6 is wider than the outline of 4.
        GameObject* t = Fill(e, "Label", g, 6);
        auto* text = t->AddComponent<Text>(label, style.fontSize);
        text->bold = true;
        text->color = palette::kText;
        text->outlineColor = palette::kOutline;
    }
    // Calling an empty std::function throws, so one is not added as a listener.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

Toggle* SettingSwitch(Engine& e, const std::string& name, GameObject* parent,
                      const std::string& label, const std::string& key, int onValue, int offValue,
                      Vector2 position) {
    GameObject* row = Rect(e, name + "Row", parent, {0.5f, 1}, {900, 96}, position, {0.5f, 1});
    PanelLook(row, palette::kPanelLight, 24);
    Text* t = Label(e, "Label", row, label, 42, {0, 0.5f}, {560, 90}, {320, 0});
    t->alignment = TextAnchor::MiddleLeft;
    GameObject* sw = Rect(e, name, row, {1, 0.5f}, {150, 70}, {-120, 0});
    auto* toggle = sw->AddComponent<Toggle>();
    toggle->style = Toggle::Style::Switch;
    auto* binding = sw->AddComponent<SettingsBinding>(key);
    binding->onValue = onValue;
    binding->offValue = offValue;
    binding->defaultOn = true;
    return toggle;
}

void SettingsControls(Engine& e, GameObject* page) {
    Toggle* sound = SettingSwitch(e, "SoundSwitch", page, "SOUND", "sound", 0, 1, {0, -150});
    sound->onValueChanged.AddListener([](bool) {
        if (SettingsController* s = SettingsController::instance.get()) s->SoundOnOff();
    });
    SettingSwitch(e, "SfxSwitch", page, "SOUND EFFECTS", "SFX", 1, 0, {0, -258});

    GameObject* row = Rect(e, "SensitivityRow", page, {0.5f, 1}, {900, 150}, {0, -366}, {0.5f, 1});
    PanelLook(row, palette::kPanelLight, 24);
    Text* t = Label(e, "Label", row, "LOOK SENSITIVITY", 42, {0.5f, 1}, {820, 70}, {0, -45});
    t->alignment = TextAnchor::MiddleLeft;
    GameObject* s = Rect(e, "SensitivitySlider", row, {0.5f, 0}, {800, 60}, {0, 45});
    auto* slider = s->AddComponent<Slider>();
    slider->minValue = InputSystemUI::kSettingMin;
    slider->maxValue = InputSystemUI::kSettingMax;
    slider->SetValueWithoutNotify(0);
    auto* binding = s->AddComponent<SettingsBinding>("sensivity");
    binding->defaultValue = 0;
    slider->onValueChanged.AddListener([](float) {
        if (InputSystemUI* in = InputSystemUI::instance.get()) in->ChangeSensivityf();
    });

    // Off for good: the switch is stored, and the ads manager leaves (or comes back) at once.
    Toggle* ads =
        SettingSwitch(e, "AdsSwitch", page, "Advertisements", kAdsEnabledKey, 1, 0, {0, -528});
    ads->onValueChanged.AddListener([self = Ref<Toggle>(ads)](bool) {
        if (self) AdsManager::ApplyAdsSwitch(self->engine());
    });
    // Read at every event, so it needs no listener.
    SettingSwitch(e, "AnalyticsSwitch", page, "Analytics", kAnalyticsEnabledKey, 1, 0, {0, -636});
}

}  // namespace ty::content::ui
