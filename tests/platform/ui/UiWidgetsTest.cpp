/*
 * Drives the UI widgets with injected pointers, text and keys, then checks each widget's state and
 * the events its listeners recorded. A pointer call carries an id, a screen position and whether
 * it is down, so a press, drag and release are successive calls with one id. The screen is 1920 by
 * 1080, which puts the centre at 960, 540 and lets expected values be worked out from the rect
 * sizes. Frames are run only where a result depends on start-up or on per-frame input; other
 * effects are checked straight after the call.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"

using namespace ty;
using ty::test::UiScene;

TEST(UiSlider, ClampsRoundsAndReportsOnlyChanges) {
    UiScene s;
    GameObject* g = s.Rect("Slider", nullptr, {0.5f, 0.5f}, {1000, 40});
    auto* slider = g->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetRange(0, 10);
    slider->wholeNumbers = true;
    struct Case {
        float in, out;
    };
    // The order matters because each case starts from the value the last one left. 3.4 and 3.6
    // round to 3 and 4, while -5 and 12 are clamped to the ends.
    for (Case c : {Case{3.4f, 3}, Case{3.6f, 4}, Case{-5, 0}, Case{12, 10}, Case{9.5f, 10}}) {
        slider->SetValue(c.in);
        EXPECT_EQ(slider->value(), c.out) << c.in;
    }
    EXPECT_EQ(seen, (std::vector<float>{3, 4, 0, 10}));  // 9.5 rounds to 10: no change, no event

    slider->wholeNumbers = false;
    // Narrowing the range clamps the current 10 to 2 and raises an event, the fifth. Whole numbers
    // must be off by now, or 0.25 below could not be kept.
    slider->SetRange(0.1f, 2);
    EXPECT_EQ(slider->value(), 2);
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The silent setter still clamps, here from 0.05 up to the minimum of 0.1, but adds no event,
    // so the count stays at 6.
    slider->SetValueWithoutNotify(0.05f);
    EXPECT_FLOAT_EQ(slider->value(), 0.1f);
    EXPECT_EQ(seen.size(), 6u);  // SetRange clamped 10 to 2, then 0.25

    // Pointer: the press jumps to the spot, the drag follows and stops at the ends.
    slider->SetRange(0, 100);
    // The slider is 1000 wide and centred on 960, so it spans x from 460 to 1460. A press 250 in
    // from the left is a quarter of the way, which is 25 on a range of 0 to 100.
    s.ui->InjectPointer(0, {460 + 250, 540}, true);
    EXPECT_NEAR(slider->value(), 25, 1e-3f);
    // The pointer is now far below the slider and past its right end, yet the drag still belongs
    // to the slider. Only the distance along it counts, clamped to 100.
    s.ui->InjectPointer(0, {2000, 900}, true);
    EXPECT_EQ(slider->value(), 100);
    s.ui->InjectPointer(0, {2000, 900}, false);
    s.ui->InjectPointer(0, {2000, 900}, true);  // off the slider: nothing moves
    // This pointer went down outside, so sliding it onto the left end does not grab the slider.
    // Had it done so, the value would have dropped to 0.
    s.ui->InjectPointer(0, {460, 540}, true);
    EXPECT_EQ(slider->value(), 100);
}

TEST(UiSettingsBinding, ControlsStoreTheirValueBeforeTheirListenersRun) {
    UiScene s;
    SettingsStore store;
    s.engine.SetSettings(&store);
    store.SetInt("sound", 1);  // sound off

    GameObject* sw = s.Rect("SoundSwitch", nullptr, {0.5f, 0.5f}, {200, 80});
    auto* toggle = sw->AddComponent<Toggle>();
    auto* bind = sw->AddComponent<SettingsBinding>("sound");
    // The mapping is inverted, so a toggle that is on writes 0 and a stored 1 reads back as off.
    bind->onValue = 0;  // on = sound on = 0
    bind->offValue = 1;
    // -1 is neither stored value and is also the fallback for a missing key, so it can only mean
    // that no event came or nothing was stored.
    int storedAtEvent = -1;
    toggle->onValueChanged.AddListener([&](bool) { storedAtEvent = store.GetInt("sound", -1); });

    GameObject* sl = s.Rect("Sensitivity", nullptr, {0.5f, 0.2f}, {800, 40});
    auto* slider = sl->AddComponent<Slider>();
    slider->SetRange(0, 100);
    sl->AddComponent<SettingsBinding>("sensivity")->defaultValue = 25;
    float sensAtEvent = -1;
    slider->onValueChanged.AddListener(
        [&](float) { sensAtEvent = store.GetFloat("sensivity", -1); });

    // The stored 1 matches offValue and leaves the toggle off. Applying it does not reach the
    // toggle's listener, which is why storedAtEvent is still -1.
    s.engine.Frame(0.02);  // Start reads the store
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FLOAT_EQ(slider->value(), 25);  // key absent: the default
    EXPECT_EQ(storedAtEvent, -1);

    // The listener reads the store during the event, so seeing 0 proves that the binding had
    // already written the new value.
    EXPECT_TRUE(s.ui->Press("SoundSwitch"));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(storedAtEvent, 0);
    EXPECT_TRUE(s.ui->Press("SoundSwitch"));
    EXPECT_EQ(storedAtEvent, 1);

    slider->SetValue(60);
    EXPECT_FLOAT_EQ(sensAtEvent, 60);
}

TEST(UiToggle, ClickFlipsAndShowsTheCheckmark) {
    UiScene s;
    GameObject* g = s.Rect("Toggle", nullptr, {0.5f, 0.5f}, {200, 80});
    auto* t = g->AddComponent<Toggle>();
    GameObject* mark = s.Rect("Mark", g, {0.5f, 0.5f}, {40, 40});
    t->checkmark = Ref<GameObject>(mark);
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    // The mark is created active. The first frame brings it in line with the toggle, which is off,
    // and hides it.
    s.engine.Frame(0.02);
    EXPECT_FALSE(mark->activeSelf());
    s.ui->Press("Toggle");
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(mark->activeSelf());
    // Setting the state it already has is silent, so only the two presses appear in the recorded
    // list.
    t->SetIsOn(true);  // unchanged: no event
    s.ui->Press("Toggle");
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(mark->activeSelf());
}

TEST(UiJoystick, OutputStaysInTheUnitCircleAndReleasesToZero) {
    UiScene s;
    GameObject* g = s.Rect("Joystick", nullptr, {0.5f, 0.5f}, {200, 200});
    auto* stick = g->AddComponent<OnScreenJoystick>();
    int downs = 0, ups = 0;
    stick->onPointerDown.AddListener([&](const PointerEventData&) { ++downs; });
    stick->onPointerUp.AddListener([&](const PointerEventData&) { ++ups; });
    s.ui->Layout();

    struct Case {
        Vector2 drag, out;
    };
    // Finger 7 goes down on the centre and stays down through all the cases, each of which gives
    // an absolute offset from that point, not a step from the previous one.
    s.ui->InjectPointer(7, {960, 540}, true);
    // The rect is 200 wide, so 100 units is full deflection and 50 gives 0.5. Longer drags keep
    // their direction but are cut to length 1: (300, 400) is 500 long and becomes (0.6, 0.8).
    for (Case c :
         {Case{{50, 0}, {0.5f, 0}}, Case{{0, -100}, {0, -1}}, Case{{300, 400}, {0.6f, 0.8f}},
          Case{{-1000, 0}, {-1, 0}}, Case{{30, 40}, {0.3f, 0.4f}}}) {
        s.ui->InjectPointer(7, Vector2{960, 540} + c.drag, true);
        EXPECT_NEAR(stick->Horizontal(), c.out.x, 1e-5f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(stick->Vertical(), c.out.y, 1e-5f) << c.drag.x << "," << c.drag.y;
        EXPECT_LE(stick->Direction().magnitude(), 1.0f + 1e-6f);
    }
    // A second finger cannot take it over.
    s.ui->InjectPointer(8, {1000, 540}, true);
    // Finger 8 sits 40 to the right of the centre and would give 0.4 if it steered. The stick
    // keeps the 0.3 of finger 7, and its press and release leave the event counts at one each.
    s.ui->InjectPointer(8, {1000, 540}, false);
    EXPECT_NEAR(stick->Horizontal(), 0.3f, 1e-5f);
    s.ui->InjectPointer(7, {990, 580}, false);
    EXPECT_EQ(stick->Direction(), Vector2{});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    // Scripts drive the same path; zero lets go.
    EXPECT_TRUE(s.ui->SetJoystick("Joystick", {3, 4}));
    // (3, 4) has length 5 and is scaled to the unit circle. The shorter (-0.25, 0) below passes
    // through unchanged.
    EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.8f, 1e-5f);
    EXPECT_TRUE(s.ui->SetJoystick("Joystick", {-0.25f, 0}));
    EXPECT_NEAR(stick->Horizontal(), -0.25f, 1e-5f);
    EXPECT_TRUE(stick->isHeld());
    EXPECT_TRUE(s.ui->SetJoystick("Joystick", {0, 0}));
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(stick->Direction(), Vector2{});

    // Hiding a held joystick releases it at once, and the old finger no longer steers it.
    s.ui->InjectPointer(7, {960, 540}, true);
    // A full deflection to the right, so the zero after hiding is a real reset and not a stick
    // that was never moved.
    s.ui->InjectPointer(7, {1060, 540}, true);
    g->SetActive(false);
    EXPECT_EQ(stick->Direction(), Vector2{});
    g->SetActive(true);
    // Finger 7 was never lifted, but hiding the stick ended its hold. Only a new press can take
    // the stick again.
    s.ui->InjectPointer(7, {1000, 540}, true);
    EXPECT_EQ(stick->Direction(), Vector2{});
    EXPECT_FALSE(stick->isHeld());

    // A drag of 10 out of 100 is a deflection of 0.1, which lies inside the dead zone of 0.2 and
    // reads as zero.
    stick->deadZone = 0.2f;
    s.ui->InjectPointer(9, {960, 540}, true);
    s.ui->InjectPointer(9, {970, 540}, true);
    EXPECT_EQ(stick->Direction(), Vector2{});
}

TEST(UiLookArea, DeltaFollowsTheFingerAndStopsWhenItStops) {
    UiScene s;
    GameObject* g = s.Rect("Look", nullptr, {0.75f, 0.5f}, {960, 1080});
    auto* area = g->AddComponent<LookArea>();
    s.engine.Frame(0.02);
    // The press only sets the starting point, so the first frame reports no movement.
    s.ui->InjectPointer(2, {1400, 500}, true);
    s.engine.Frame(0.02);
    EXPECT_EQ(area->dragDelta(), Vector2{});
    s.ui->InjectPointer(2, {1410, 480}, true);
    s.engine.Frame(0.02);
    EXPECT_EQ(area->dragDelta(), (Vector2{10, -20}));
    s.engine.Frame(0.02);  // the finger rests
    EXPECT_EQ(area->dragDelta(), Vector2{});
    // From 1410, 480 the finger goes to 1430, 480 and then 1450, 490, so the frame's sum is (40,
    // 10).
    s.ui->InjectPointer(2, {1430, 480}, true);
    s.ui->InjectPointer(2, {1450, 490}, true);  // two moves in one frame add up
    s.engine.Frame(0.02);
    EXPECT_EQ(area->dragDelta(), (Vector2{40, 10}));
    // The release point is 50 further right, but an area that is no longer pressed reports no
    // delta for it.
    s.ui->InjectPointer(2, {1500, 490}, false);
    s.engine.Frame(0.02);
    EXPECT_FALSE(area->pressed());
    EXPECT_EQ(area->dragDelta(), Vector2{});

    // With its finger gone but the area still pressed (a press from elsewhere), the mouse steers.
    s.ui->InjectPointer(kMousePointerId, {100, 100}, false);
    // Id 42 belongs to no injected pointer, so there is no finger to follow and the delta comes
    // from the mouse, which moves from 100 to 130 without being down.
    area->DownShoot(PointerEventData{42, {100, 100}, {100, 100}, {}});
    s.ui->InjectPointer(kMousePointerId, {130, 100}, false);
    s.engine.Frame(0.02);
    EXPECT_EQ(area->dragDelta(), (Vector2{30, 0}));
}

TEST(UiInputField, TypingLimitsAndEndsTheEditOnce) {
    UiScene s;
    GameObject* g = s.Rect("Name", nullptr, {0.5f, 0.5f}, {600, 80});
    g->AddComponent<UiImage>();
    auto* field = g->AddComponent<InputField>();
    field->characterLimit = 5;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](std::string v) { ended.push_back(v); });

    // EnterText runs a whole edit: the text is cut to five characters, the end event fires once
    // and the focus is given up.
    EXPECT_TRUE(s.ui->EnterText("Name", "Hello world"));
    EXPECT_EQ(field->text(), "Hello");
    EXPECT_EQ(ended, (std::vector<std::string>{"Hello"}));
    EXPECT_FALSE(s.ui->wantsTextInput());

    // Emptying the field from code is not an edit and adds nothing to the ended list, which holds
    // just two entries at the finish.
    field->SetText("");
    s.ui->InjectPointer(0, {960, 540}, true);
    s.ui->InjectPointer(0, {960, 540}, false);
    EXPECT_TRUE(field->isFocused());
    // The limit counts characters, not bytes. Five characters fit although they take six bytes,
    // and the exclamation mark is dropped.
    s.ui->SubmitText("h\xC3\xA9llo!");  // é is one character
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    s.ui->SubmitKey(UiKey::Backspace);
    s.ui->SubmitKey(UiKey::Backspace);
    EXPECT_EQ(field->text(), "h\xC3\xA9l");
    // The first of these removes the l and the second removes both bytes of the accented letter,
    // leaving no broken UTF-8 behind.
    s.ui->SubmitKey(UiKey::Backspace);
    s.ui->SubmitKey(UiKey::Backspace);
    EXPECT_EQ(field->text(), "h");
    // Pressing elsewhere ends the edit.
    s.ui->InjectPointer(0, {10, 10}, true);
    s.ui->InjectPointer(0, {10, 10}, false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.back(), "h");
    EXPECT_EQ(ended.size(), 2u);
    s.ui->SubmitText("x");  // nobody focused
    EXPECT_EQ(field->text(), "h");
}

TEST(UiDropdown, ClickOpensTheListAndAnOptionPicksIt) {
    UiScene s;
    GameObject* g = s.Rect("Quality", nullptr, {0.5f, 0.5f}, {400, 60});
    auto* d = g->AddComponent<Dropdown>();
    d->options = {"Low", "Medium", "High"};
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    EXPECT_TRUE(s.ui->Press("Quality"));
    ASSERT_TRUE(d->isExpanded());
    // Index 2 is the third option, High. The rect is only asked for once the list is known to be
    // open.
    UiRect item = s.ui->DropdownItemRect(2);
    EXPECT_TRUE(s.ui->IsPointerOverUi(item.center()));
    s.ui->InjectPointer(0, item.center(), true);
    s.ui->InjectPointer(0, item.center(), false);
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(d->captionText(), "High");
    EXPECT_EQ(seen, std::vector<int>{2});
    // Outside the list closes it and changes nothing.
    s.ui->Press("Quality");
    // The earlier pick gave one event, so a count that stays at 1 shows that closing the list this
    // way raises none.
    s.ui->InjectPointer(0, {10, 10}, true);
    s.ui->InjectPointer(0, {10, 10}, false);
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(seen.size(), 1u);
}

TEST(UiInputField, GameKeysReadReleasedWhileAFieldHasFocus) {
    // UiScene has no Input system, so this test builds its own engine with both.
    Engine e;
    auto* input = e.AddSystem(std::make_unique<Input>());
    auto* ui = e.AddSystem(std::make_unique<UiSystem>(e));
    ui->SetScreenSize({1920, 1080});
    GameObject* canvas = e.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* g = e.CreateGameObject("Name", &canvas->transform());
    g->AddComponent<RectTransform>()->Pin({0.5f, 0.5f}, {600, 80});
    g->AddComponent<InputField>();
    // R is pressed once and never released, so each later change in GetKey comes from the focus
    // alone.
    input->InjectKey(Key::R, true);
    e.Frame(0.02);
    EXPECT_TRUE(input->GetKey(Key::R));
    ui->InjectPointer(0, {960, 540}, true);
    ui->InjectPointer(0, {960, 540}, false);
    ASSERT_TRUE(ui->wantsTextInput());
    e.Frame(0.02);
    EXPECT_FALSE(input->GetKey(Key::R));
    // Enter ends the edit. The key reads as held again after the next frame, without a new press.
    ui->SubmitKey(UiKey::Enter);
    e.Frame(0.02);
    EXPECT_TRUE(input->GetKey(Key::R));
    // A field hidden while focused gives the keys back too.
    ui->InjectPointer(0, {960, 540}, true);
    ui->InjectPointer(0, {960, 540}, false);
    g->SetActive(false);
    e.Frame(0.02);
    EXPECT_TRUE(input->GetKey(Key::R));
}
