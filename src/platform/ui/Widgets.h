#pragma once
// Interactive pieces of the interface tree. Each takes pointer events from
// the interface system (UiSystem) and raises its own events, which content
// wires to game operations. A `Selectable` is interactable only while its
// own flag and every canvas group above it allow it.
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace ty {

class RectTransform;

class Selectable : public UiComponent, public UiPointerHandler {
public:
    bool interactable = true;
    // State tints multiply the target graphic's colour.
    Color normalColor = Color::white();
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor{0.7f, 0.7f, 0.7f, 0.5f};
    // A disabled control's graphic also loses its colour, so it reads as off at a glance.
    bool greyWhenDisabled = true;
    // The graphic to tint; taken from this object when absent.
    Ref<Graphic> targetGraphic;

    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;

    // Own flag and the canvas groups above (as of the last layout).
    bool IsInteractable() const { return interactable && groupsAllow_; }
    bool isPressed() const { return pressCount_ > 0; }
    bool isHovered() const { return hovered_; }
    Color CurrentTint() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;
    void VisitRefs(RefRemapper& r) override;

protected:
    Selectable() { raycastTarget = true; }
    Selectable(const Selectable& o);
    UiSystem* ui() const;

private:
    friend class UiSystem;
    int pressCount_ = 0;
    bool hovered_ = false;
    bool groupsAllow_ = true;
};

class Button : public Behaviour<Button, Selectable> {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
    void VisitRefs(RefRemapper& r) override;
};

class Toggle : public Behaviour<Toggle, Selectable> {
public:
    enum class Style { None, Checkbox, Switch };
    Style style = Style::Switch;
    Color onColor{0.30f, 0.75f, 0.35f, 1};
    Color offColor{0.45f, 0.45f, 0.5f, 1};
    Color knobColor = Color::white();
    // Shown while on, hidden while off (optional).
    Ref<GameObject> checkmark;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged (after storing a SettingsBinding) when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(const PointerEventData& e) override;
    void Paint(UiPaintContext& ctx) override;
    void Start() override;
    void VisitRefs(RefRemapper& r) override;

private:
    void ShowCheckmark();
    bool isOn_ = false;
};

class Slider : public Behaviour<Slider, Selectable> {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool horizontal = true;  // false = bottom to top
    Color trackColor{0.42f, 0.44f, 0.52f, 0.9f};
    Color fillColor{0.35f, 0.65f, 1.0f, 1};
    Color handleColor = Color::white();
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (and rounded for whole numbers); raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetRange(float min, float max);
    float normalizedValue() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    bool HandlesDrag() const override { return true; }
    void Paint(UiPaintContext& ctx) override;
    void Start() override;
    void VisitRefs(RefRemapper& r) override;

private:
    float Constrain(float v) const;
    void SetFromPointer(Vector2 position);
    float value_ = 0;
};

class InputField : public Behaviour<InputField, Selectable> {
public:
    std::string placeholder;
    int characterLimit = 0;  // code points; 0 = none
    float fontSize = 36;
    Color textColor = Color::black();
    Color placeholderColor{0.45f, 0.45f, 0.45f, 1};
    TextAnchor alignment = TextAnchor::MiddleLeft;
    float padding = 16;  // canvas units
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the character limit; raises onValueChanged when it changes.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool isFocused() const;

    // Typing while focused (called by the interface system).
    void Append(std::string_view utf8);
    void Backspace();
    // Ends editing and raises onEndEdit with the text.
    void EndEdit();

    void OnPointerClick(const PointerEventData& e) override;
    void Paint(UiPaintContext& ctx) override;
    void Start() override;
    void OnDisable() override;
    void VisitRefs(RefRemapper& r) override;

private:
    friend class UiSystem;
    void RaiseEndEdit();
    std::string text_;
};

class Dropdown : public Behaviour<Dropdown, Selectable> {
public:
    std::vector<std::string> options;
    float fontSize = 34;
    Color textColor = Color::black();
    Color listColor{0.95f, 0.95f, 0.97f, 1};
    Color itemHighlightColor{0.75f, 0.85f, 1.0f, 1};
    Event<int> onValueChanged;

    int value() const { return value_; }
    // Clamped to the options; raises onValueChanged when it changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    const std::string& captionText() const;
    bool isExpanded() const;

    void OnPointerClick(const PointerEventData& e) override;
    void Paint(UiPaintContext& ctx) override;
    void Start() override;
    void VisitRefs(RefRemapper& r) override;

private:
    int value_ = 0;
};

// A vertical list: `content` moves inside this object's rect, clipped to it.
class ScrollRect : public Behaviour<ScrollRect, UiComponent>, public UiPointerHandler {
public:
    Ref<RectTransform> content;
    float scrollSensitivity = 60;  // canvas units per wheel line

    ScrollRect() { raycastTarget = true; }
    // How far the content is scrolled down, canvas units (0 = top).
    float verticalOffset() const;
    void SetVerticalOffset(float offset);
    // 1 = top, 0 = bottom, as lists usually read it.
    float verticalNormalizedPosition() const;

    void OnDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e, float lines) override;
    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    void VisitRefs(RefRemapper& r) override { r(content); }

private:
    float MaxOffset() const;
    void ScrollBy(float canvasUnits);
};

// Keeps a control's value in the engine's settings store under `key`: read
// before the control's first frame, written whenever the control changes and
// before the control raises its event.
class SettingsBinding : public Behaviour<SettingsBinding> {
public:
    std::string key;
    // Toggles and dropdowns store ints; a toggle stores onValue when on.
    int onValue = 1;
    int offValue = 0;
    // Used when the key is absent.
    bool defaultOn = true;
    float defaultValue = 0;

    SettingsBinding() = default;
    explicit SettingsBinding(std::string k) : key(std::move(k)) {}
    void Start() override;

    // Called by the controls on this object.
    void Store(float v) const;
    void Store(int v) const;
    void Store(bool on) const { Store(on ? onValue : offValue); }
    void Store(const std::string& v) const;
};

}  // namespace ty
