#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace ty {

// ---- Selectable ----

Selectable::Selectable(const Selectable& o)
    : UiComponent(o),
      UiPointerHandler(o),
      interactable(o.interactable),
      normalColor(o.normalColor),
      highlightedColor(o.highlightedColor),
      pressedColor(o.pressedColor),
      disabledColor(o.disabledColor),
      greyWhenDisabled(o.greyWhenDisabled),
      targetGraphic(o.targetGraphic),
      onPointerDown(o.onPointerDown),
      onPointerUp(o.onPointerUp) {}

UiSystem* Selectable::ui() const { return engine().GetSystem<UiSystem>(); }

// Disabled wins over pressed, and pressed over hovered: a held control whose canvas group is
// switched off shows disabledColor although pressCount_ is still 1.
Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return disabledColor;
    if (pressCount_ > 0) return pressedColor;
    if (hovered_) return highlightedColor;
    return normalColor;
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    // A count rather than a flag: after downs from two fingers, one up leaves it at 1 and the
    // control stays pressed.
    ++pressCount_;
    onPointerDown.Invoke(e);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    // The matching down may have been refused, or its count cleared by OnDisable. Interactability
    // is not tested, so a press that was counted still ends after the control is switched off.
    if (pressCount_ == 0) return;
    --pressCount_;
    onPointerUp.Invoke(e);
}

// Drops the presses without raising onPointerUp, so the control does not come back looking held;
// an up that arrives later finds a zero count and is ignored.
void Selectable::OnDisable() {
    pressCount_ = 0;
    hovered_ = false;
}

// Overrides in the derived controls call this first, then hand over their own references and
// events.
void Selectable::VisitRefs(RefRemapper& r) {
    r(targetGraphic);
    onPointerDown.VisitRefs(r);
    onPointerUp.VisitRefs(r);
}

// ---- Button ----

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    // Looked up before the listeners run, because one of them may destroy this button; the line
    // after onClick uses just this local.
    UiSystem* system = ui();
    onClick.Invoke();
    if (system) system->onButtonClick.Invoke();
}

void Button::VisitRefs(RefRemapper& r) {
    Selectable::VisitRefs(r);
    onClick.VisitRefs(r);
}

// ---- Toggle ----

void Toggle::SetIsOn(bool value) {
    // Stopping on an equal value also ends the loop when a listener sets the same value again.
    if (value == isOn_) return;
    isOn_ = value;
    ShowCheckmark();
    // The bool argument selects Store(bool), which writes onValue or offValue, not plain 1 or 0.
    if (auto* b = GetComponent<SettingsBinding>()) b->Store(isOn_);
    onValueChanged.Invoke(isOn_);
}

// Refreshes the checkmark even when the value is the same, since the object's active state may not
// match it yet.
void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (GameObject* c = checkmark.get(); c && c->activeSelf() != isOn_) c->SetActive(isOn_);
}

void Toggle::Start() { ShowCheckmark(); }

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    UiSystem* system = ui();
    SetIsOn(!isOn_);
    if (system) system->onButtonClick.Invoke();
}

void Toggle::Paint(UiPaintContext& ctx) {
    if (style == Style::None) return;
    const UiRect& r = screenRect();
    Color tint = CurrentTint();
    Color fill = ctx.Fade((isOn_ ? onColor : offColor) * tint);
    Color knob = ctx.Fade(knobColor * tint);
    // The drawing takes 70% of the height, centred: in a rect 100 pixels tall, h is 70 and starts
    // 15 above the bottom.
    float h = r.height * 0.7f;
    float y = r.y + (r.height - h) * 0.5f;
    if (style == Style::Checkbox) {
        UiRect box{r.x, y, h, h};
        ctx.painter.FillRect(box, ctx.Fade(offColor * tint), h * 0.15f);
        if (isOn_) {
            ctx.painter.FillRect(box, fill, h * 0.15f);
            float t = std::max(2.0f, h * 0.12f);
            // Tick corners as fractions of the box, y up. With h = 100 the stroke goes from (22,
            // 52) down to (42, 30), then up to (78, 74).
            Vector2 a{box.x + h * 0.22f, box.y + h * 0.52f}, b{box.x + h * 0.42f, box.y + h * 0.3f},
                c{box.x + h * 0.78f, box.y + h * 0.74f};
            ctx.painter.Line(a, b, knob, t);
            ctx.painter.Line(b, c, knob, t);
        }
    } else {
        UiRect pill{r.x, y, h * 1.9f, h};
        ctx.painter.FillRect(pill, fill, h * 0.5f);
        float kr = h * 0.42f;
        // The knob's centre stays half a height from the pill's end. With h = 50 the pill is 95
        // wide, the centre is at 25 or 70, and the radius of 21 leaves a margin of 4.
        float kx = isOn_ ? pill.xMax() - h * 0.5f : pill.x + h * 0.5f;
        ctx.painter.FillCircle({kx, y + h * 0.5f}, kr, knob);
    }
}

void Toggle::VisitRefs(RefRemapper& r) {
    Selectable::VisitRefs(r);
    r(checkmark);
    onValueChanged.VisitRefs(r);
}

// ---- Slider ----

float Slider::Constrain(float v) const {
    // The bounds may be given in reverse, but std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp and, being unequal even to itself, make SetValue raise its
    // event on every call. Infinities of either sign also become the lower bound.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    // Rounding can step outside the range, so the result is held to the whole numbers within it:
    // for 0.4 to 2.6, 0.4 rounds to 0 and becomes 1, and 2.6 rounds to 3 and becomes 2.
    if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::SetValue(float v) {
    v = Constrain(v);
    if (v == value_) return;
    value_ = v;
    if (auto* b = GetComponent<SettingsBinding>()) b->Store(value_);
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Constrain(v); }

void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    // Pulls the current value into the new range, saving and raising the event if that moves it: 8
    // becomes 5 when the range is set to 0 to 5.
    SetValue(value_);
}

// Also works for reversed bounds, where both differences are negative: from 10 to 0, a value of 7
// gives 0.3. Equal bounds return 0 instead of dividing by zero.
float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Start() { SetValueWithoutNotify(value_); }

void Slider::SetFromPointer(Vector2 p) {
    const UiRect& r = screenRect();
    // A rect at x = 100, 200 wide, pressed at x = 150 gives 0.25, which is 2 on a range of 0 to 8.
    // A rect without size gives 0.
    float t = horizontal ? (r.width > 0 ? (p.x - r.x) / r.width : 0)
                         : (r.height > 0 ? (p.y - r.y) / r.height : 0);
    t = std::clamp(t, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    // Counts the press that OnDrag checks for, and lets onPointerDown listeners run before the
    // value jumps to the pointer.
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    // A drag whose down was refused, or whose press OnDisable cleared, must not move the value.
    if (!IsInteractable() || !isPressed()) return;
    SetFromPointer(e.position);
}

void Slider::Paint(UiPaintContext& ctx) {
    const UiRect& r = screenRect();
    Color tint = CurrentTint();
    float t = normalizedValue();
    if (horizontal) {
        float th = r.height * 0.3f;
        UiRect track{r.x, r.y + (r.height - th) * 0.5f, r.width, th};
        ctx.painter.FillRect(track, ctx.Fade(trackColor * tint), th * 0.5f);
        UiRect fill{track.x, track.y, track.width * t, th};
        if (fill.width > 0) ctx.painter.FillRect(fill, ctx.Fade(fillColor * tint), th * 0.5f);
        // The handle's centre travels the full width, so at either end half of the circle reaches
        // past the rect.
        ctx.painter.FillCircle({r.x + r.width * t, r.center().y}, r.height * 0.45f,
                               ctx.Fade(handleColor * tint));
    } else {
        float tw = r.width * 0.3f;
        UiRect track{r.x + (r.width - tw) * 0.5f, r.y, tw, r.height};
        ctx.painter.FillRect(track, ctx.Fade(trackColor * tint), tw * 0.5f);
        UiRect fill{track.x, track.y, tw, track.height * t};
        if (fill.height > 0) ctx.painter.FillRect(fill, ctx.Fade(fillColor * tint), tw * 0.5f);
        ctx.painter.FillCircle({r.center().x, r.y + r.height * t}, r.width * 0.45f,
                               ctx.Fade(handleColor * tint));
    }
}

void Slider::VisitRefs(RefRemapper& r) {
    Selectable::VisitRefs(r);
    onValueChanged.VisitRefs(r);
}

// ---- InputField ----

namespace {
// Longest prefix of `s` with at most `limit` code points.
std::string CutToCodePoints(std::string s, int limit) {
    if (limit <= 0) return s;
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a code point; others start one. Cutting where the
        // first surplus one starts never splits a character: for bytes 61 C3 A9 62 and a limit of
        // 2, the cut is at index 3.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == limit) {
                s.resize(i);
                return s;
            }
            ++n;
        }
    }
    return s;
}

// Removes trailing continuation bytes and then the byte that starts the character: C3 A9 loses A9,
// then C3. An empty string stays empty.
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) return;
    }
}
}  // namespace

void InputField::SetText(std::string value) {
    // Cutting comes before comparing, so typing into a full field changes nothing and raises
    // nothing: with a limit of 3, "abc" plus "d" is "abc" again.
    value = CutToCodePoints(std::move(value), characterLimit);
    if (value == text_) return;
    text_ = std::move(value);
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string value) {
    text_ = CutToCodePoints(std::move(value), characterLimit);
}

bool InputField::isFocused() const {
    UiSystem* system = ui();
    return system && system->focusedField() == this;
}

void InputField::Append(std::string_view utf8) { SetText(text_ + std::string(utf8)); }

void InputField::Backspace() {
    // Edits a copy, because SetText must still see the old text_ to notice the change.
    std::string t = text_;
    PopCodePoint(t);
    SetText(std::move(t));
}

// A focused field ends by giving up focus; raising here as well would report the same edit twice.
void InputField::EndEdit() {
    UiSystem* system = ui();
    if (system && system->focusedField() == this)
        system->Focus(nullptr);  // raises the end of the edit
    else
        RaiseEndEdit();
}

// Text reaches the settings store here, not on each keystroke, and before the listeners run.
void InputField::RaiseEndEdit() {
    if (auto* b = GetComponent<SettingsBinding>()) b->Store(text_);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (UiSystem* system = ui()) system->Focus(this);
}

void InputField::OnDisable() {
    // isFocused() is true only when a UiSystem exists, so ui() needs no null check.
    if (isFocused()) ui()->Focus(nullptr);
    Selectable::OnDisable();
}

// Cuts once more, since characterLimit may have been set after the text.
void InputField::Start() { SetTextWithoutNotify(text_); }

void InputField::Paint(UiPaintContext& ctx) {
    const UiRect& r = screenRect();
    bool focused = isFocused();
    float pad = padding * ctx.scale;
    UiRect inner{r.x + pad, r.y, std::max(0.0f, r.width - 2 * pad), r.height};
    UiTextStyle style;
    style.size = fontSize * ctx.scale;
    style.alignment = alignment;
    std::string shown = text_;
    if (shown.empty() && !focused) {
        style.color = ctx.Fade(placeholderColor);
        shown = placeholder;
    } else {
        style.color = ctx.Fade(textColor * CurrentTint());
        // The caret shows in the first half of each second, at 12.3 but not at 12.7. It is added
        // to the copy, not to text_.
        if (focused && std::fmod(ctx.time, 1.0) < 0.5) shown += "|";
    }
    // Keep the end of a long text (where the caret is) in view.
    if (ctx.painter.MeasureText(shown, style.size, false).x > inner.width) {
        // Other anchors keep their alignment, and the clip below hides what does not fit.
        if (style.alignment == TextAnchor::MiddleLeft ||
            style.alignment == TextAnchor::MiddleCenter)
            style.alignment = TextAnchor::MiddleRight;
    }
    ctx.painter.PushClip(inner);
    ctx.painter.Text(inner, shown, style);
    ctx.painter.PopClip();
    if (focused)
        ctx.painter.Border(r, ctx.Fade({0.3f, 0.6f, 1.0f, 1}), 6 * ctx.scale, 3 * ctx.scale);
}

void InputField::VisitRefs(RefRemapper& r) {
    Selectable::VisitRefs(r);
    onValueChanged.VisitRefs(r);
    onEndEdit.VisitRefs(r);
}

// ---- Dropdown ----

void Dropdown::SetValue(int v) {
    int n = static_cast<int>(options.size());
    // An empty list is handled apart because the upper bound would be -1, which std::clamp does
    // not accept. With three options, 5 becomes 2.
    v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    if (v == value_) return;
    value_ = v;
    if (auto* b = GetComponent<SettingsBinding>()) b->Store(value_);
    onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    int n = static_cast<int>(options.size());
    value_ = n == 0 ? 0 : std::clamp(v, 0, n - 1);
}

const std::string& Dropdown::captionText() const {
    static const std::string empty;
    // `options` is public and can shrink after value_ was clamped, so the index is checked on
    // every read.
    if (value_ < 0 || value_ >= static_cast<int>(options.size())) return empty;
    return options[static_cast<size_t>(value_)];
}

// UiSystem holds a single open dropdown, so opening another one makes this read false.
bool Dropdown::isExpanded() const {
    UiSystem* system = ui();
    return system && system->openDropdown() == this;
}

void Dropdown::Start() { SetValueWithoutNotify(value_); }

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (UiSystem* system = ui()) {
        if (system->openDropdown() == this)
            system->CloseDropdown();
        else
            system->OpenDropdown(this);
    }
}

void Dropdown::Paint(UiPaintContext& ctx) {
    const UiRect& r = screenRect();
    float pad = 16 * ctx.scale;
    UiTextStyle style;
    style.size = fontSize * ctx.scale;
    style.color = ctx.Fade(textColor * CurrentTint());
    style.alignment = TextAnchor::MiddleLeft;
    // Leaves a square as wide as the rect is tall for the arrow: at 300 by 60 with a pad of 16,
    // the caption gets 224.
    UiRect inner{r.x + pad, r.y, std::max(0.0f, r.width - r.height - pad), r.height};
    ctx.painter.Text(inner, captionText(), style);
    float s = r.height * 0.18f;
    Vector2 c{r.xMax() - r.height * 0.5f, r.center().y};
    float t = std::max(2.0f, 3 * ctx.scale);
    ctx.painter.Line({c.x - s, c.y + s * 0.5f}, {c.x, c.y - s * 0.5f}, style.color, t);
    ctx.painter.Line({c.x, c.y - s * 0.5f}, {c.x + s, c.y + s * 0.5f}, style.color, t);
}

void Dropdown::VisitRefs(RefRemapper& r) {
    Selectable::VisitRefs(r);
    onValueChanged.VisitRefs(r);
}

// ---- ScrollRect ----

float ScrollRect::verticalOffset() const {
    RectTransform* c = content.get();
    return c ? c->anchoredPosition().y : 0;
}

float ScrollRect::MaxOffset() const {
    RectTransform* c = content.get();
    if (!c) return 0;
    float s = canvasScale() > 0 ? canvasScale() : 1;
    // Dividing by the scale gives canvas units: 1200 pixels of content in an 800 pixel view at
    // scale 2 can scroll 200. Content that fits gives 0.
    return std::max(0.0f, (c->rect().height - screenRect().height) / s);
}

void ScrollRect::SetVerticalOffset(float offset) {
    RectTransform* c = content.get();
    if (!c) return;
    offset = std::clamp(offset, 0.0f, MaxOffset());
    c->setAnchoredPosition({c->anchoredPosition().x, offset});
}

float ScrollRect::verticalNormalizedPosition() const {
    float m = MaxOffset();
    // An offset of 50 out of 200 reads 0.75. Content that cannot scroll reads as top.
    return m > 0 ? 1.0f - std::clamp(verticalOffset() / m, 0.0f, 1.0f) : 1.0f;
}

void ScrollRect::ScrollBy(float canvasUnits) { SetVerticalOffset(verticalOffset() + canvasUnits); }

void ScrollRect::OnDrag(const PointerEventData& e) {
    float s = canvasScale() > 0 ? canvasScale() : 1;
    // Screen y points up, so dragging upwards raises the offset and shows lower content; 30 pixels
    // at scale 2 scroll 15 units.
    ScrollBy(e.delta.y / s);
}

void ScrollRect::OnScroll(const PointerEventData&, float lines) {
    // Positive lines mean the wheel turned away from the user, which has to lower the offset,
    // towards the top.
    ScrollBy(-lines * scrollSensitivity);
}

// ---- SettingsBinding ----

void SettingsBinding::Start() {
    SettingsStore* store = engine().settings();
    if (!store || key.empty()) return;
    // Read through the same checks as the game's own readers, so a control
    // never shows a value the game reads differently.
    if (auto* t = GetComponent<Toggle>())
        t->SetIsOnWithoutNotify(store->GetSwitch(key, onValue, offValue, defaultOn));
    if (auto* s = GetComponent<Slider>()) {
        const float fallback = std::clamp(defaultValue, s->minValue, s->maxValue);
        s->SetValueWithoutNotify(store->GetFloatInRange(key, s->minValue, s->maxValue, fallback));
    }
    if (auto* d = GetComponent<Dropdown>()) {
        const int last = std::max(0, static_cast<int>(d->options.size()) - 1);
        const int fallback = std::clamp(static_cast<int>(defaultValue), 0, last);
        d->SetValueWithoutNotify(store->GetIntInRange(key, 0, last, fallback));
    }
    if (auto* f = GetComponent<InputField>()) f->SetTextWithoutNotify(store->GetString(key));
}

// Without a settings store or a key, the Store overloads do nothing, so a control can call them
// unconditionally.
void SettingsBinding::Store(float v) const {
    if (SettingsStore* store = engine().settings(); store && !key.empty()) store->SetFloat(key, v);
}

void SettingsBinding::Store(int v) const {
    if (SettingsStore* store = engine().settings(); store && !key.empty()) store->SetInt(key, v);
}

void SettingsBinding::Store(const std::string& v) const {
    if (SettingsStore* store = engine().settings(); store && !key.empty()) store->SetString(key, v);
}

}  // namespace ty
