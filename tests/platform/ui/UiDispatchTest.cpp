/*
 * Checks how UiSystem routes pointers: which object under a point takes a press, how the event
 * climbs to a handler, and who gets the release. Tests feed it through InjectPointer with a
 * position, through Press or PointerDown with an object name, or through a polled pointer source.
 * Injected and named presses act at once, while polled ones need an engine frame. Positions are
 * pixels from the bottom left of a 1920 by 1080 screen, where one canvas unit is one pixel.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"

using namespace ty;
using ty::test::UiScene;

namespace {

struct Clicks {
    int a = 0, b = 0;
};

// Presses and releases one pointer at the same point with no frame between. Both calls are needed,
// since the click is decided at the release.
void Tap(UiSystem& ui, Vector2 p, int id = 0) {
    ui.InjectPointer(id, p, true);
    ui.InjectPointer(id, p, false);
}

constexpr Vector2 kCentre{960, 540};

}  // namespace

TEST(UiHitTest, TopMostTargetTakesTheClick) {
    UiScene s;
    Clicks n;
    Button* a = s.MakeButton("A", nullptr);
    Button* b = s.MakeButton("B", nullptr);  // later sibling: drawn over A
    a->onClick.AddListener([&] { ++n.a; });
    b->onClick.AddListener([&] { ++n.b; });

    Tap(*s.ui, kCentre);
    EXPECT_EQ(n.b, 1);
    EXPECT_EQ(n.a, 0);

    // Sorting order, not creation order, decides between canvases.
    GameObject* back = s.engine.CreateGameObject("Back");
    // Created last but sorted lowest, so Under stays beneath B until the order is raised to 5.
    back->AddComponent<Canvas>()->sortingOrder = -5;
    Button* under = s.MakeButton("Under", back);
    int underClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });
    Tap(*s.ui, kCentre);
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(n.b, 2);
    back->GetComponent<Canvas>()->sortingOrder = 5;
    Tap(*s.ui, kCentre);
    EXPECT_EQ(underClicks, 1);
    EXPECT_EQ(n.b, 2);

    // Inactive objects are not there to hit.
    back->SetActive(false);
    // With Under's canvas and B gone, A is the next one down and gets its first click.
    b->gameObject().SetActive(false);
    Tap(*s.ui, kCentre);
    EXPECT_EQ(n.a, 1);
}

// B sits in two nested groups over A. The blocking and interactable flags are put back before the
// next rule is tried; alpha stays 0 throughout.
TEST(UiHitTest, CanvasGroupsLetThroughOrDisableButAlphaNeverHides) {
    UiScene s;
    Clicks n;
    Button* a = s.MakeButton("A", nullptr);
    GameObject* panel = s.Rect("Panel", nullptr, {0.5f, 0.5f}, {1000, 1000});
    auto* group = panel->AddComponent<CanvasGroup>();
    GameObject* inner = s.Rect("Inner", panel, {0.5f, 0.5f}, {1000, 1000});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    Button* b = s.MakeButton("B", inner);
    a->onClick.AddListener([&] { ++n.a; });
    b->onClick.AddListener([&] { ++n.b; });

    group->alpha = 0;  // invisible panels still take input
    Tap(*s.ui, kCentre);
    EXPECT_EQ(n.b, 1);

    group->blocksRaycasts = false;  // now the pointer goes through to A
    Tap(*s.ui, kCentre);
    EXPECT_EQ(n.a, 1);
    EXPECT_EQ(n.b, 1);
    // A press by name obeys the group too: a button the pointer cannot reach is refused.
    EXPECT_FALSE(s.ui->Press("B"));

    // Not interactable but blocking: B swallows the tap and does nothing.
    group->blocksRaycasts = true;
    innerGroup->interactable = false;
    Tap(*s.ui, kCentre);
    EXPECT_EQ(n.a, 1);
    EXPECT_EQ(n.b, 1);

    // A group that ignores its parents starts afresh.
    innerGroup->interactable = true;
    // The outer flag reaches B through the inner group, so the tap is lost although innerGroup
    // itself allows it.
    group->interactable = false;
    Tap(*s.ui, kCentre);
    EXPECT_EQ(n.b, 1);
    innerGroup->ignoreParentGroups = true;
    Tap(*s.ui, kCentre);
    EXPECT_EQ(n.b, 2);
}

TEST(UiHitTest, EventsBubbleFromLabelsAndIconsToTheirButton) {
    UiScene s;
    Button* b = s.MakeButton("B", nullptr);
    GameObject* icon = s.Rect("Icon", &b->gameObject(), {0.5f, 0.5f}, {50, 50});
    icon->AddComponent<UiImage>();  // raycast target without a handler
    GameObject* label = s.Rect("Label", &b->gameObject(), {0.5f, 0.5f}, {200, 100});
    label->AddComponent<Text>("PLAY");
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // The point lies in icon, label and button at once. The child that is hit has no handler of
    // its own, so the event goes up to the button.
    Tap(*s.ui, kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(s.ui->Press("Label"));
    EXPECT_EQ(clicks, 2);
}

TEST(UiHitTest, ReleasingAwayFromTheButtonCancelsTheClick) {
    UiScene s;
    Button* b = s.MakeButton("B", nullptr);
    int clicks = 0, downs = 0, ups = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->onPointerDown.AddListener([&](const PointerEventData&) { ++downs; });
    b->onPointerUp.AddListener([&](const PointerEventData&) { ++ups; });
    // While a pointer is down, another call with true is a move, so downs stays at 1. The release
    // goes to the button that took the press, wherever the finger is, but a click also needs the
    // release to land on it.
    s.ui->InjectPointer(3, kCentre, true);
    EXPECT_TRUE(b->isPressed());
    s.ui->InjectPointer(3, {100, 100}, true);
    s.ui->InjectPointer(3, {100, 100}, false);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->isPressed());
}

TEST(UiPress, ByNameFiresOnceAndRefusesWhatAPlayerCouldNotPress) {
    UiScene s;
    Button* b = s.MakeButton("Play", nullptr);
    int clicks = 0, downs = 0, ups = 0, anyClick = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->onPointerDown.AddListener([&](const PointerEventData&) { ++downs; });
    b->onPointerUp.AddListener([&](const PointerEventData&) { ++ups; });
    s.ui->onButtonClick.AddListener([&] { ++anyClick; });

    EXPECT_TRUE(s.ui->Press("Play"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(anyClick, 1);

    // Refusals are logged with their reason, so the capture must exist before the first refused
    // press.
    LogCapture cap;
    b->interactable = false;
    EXPECT_FALSE(s.ui->Press("Play"));
    EXPECT_TRUE(cap.Contains("\"Play\" is not interactable"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);

    EXPECT_FALSE(s.ui->Press("Nope"));
    EXPECT_TRUE(cap.Contains("no active interface object named \"Nope\""));
    b->interactable = true;
    b->gameObject().SetActive(false);
    // interactable is on again, so here the inactive object alone causes the refusal.
    EXPECT_FALSE(s.ui->Press("Play"));
    EXPECT_EQ(clicks, 1);
}

TEST(UiPress, PrefersThePressableCopyAndTakesPaths) {
    UiScene s;
    GameObject* pageA = s.Rect("PageA", nullptr, {0.5f, 0.5f}, {400, 400});
    GameObject* pageB = s.Rect("PageB", nullptr, {0.5f, 0.5f}, {400, 400});
    Button* closeA = s.MakeButton("Close", pageA);
    Button* closeB = s.MakeButton("Close", pageB);
    int a = 0, b = 0;
    closeA->onClick.AddListener([&] { ++a; });
    closeB->onClick.AddListener([&] { ++b; });
    auto* ga = pageA->AddComponent<CanvasGroup>();
    ga->interactable = false;
    ga->blocksRaycasts = false;
    // PageA's button cannot be pressed now, so the bare name falls to PageB's.
    EXPECT_TRUE(s.ui->Press("Close"));
    EXPECT_EQ(b, 1);
    ga->interactable = ga->blocksRaycasts = true;
    // Both are pressable now, and the path tells them apart. PageB's button lies over the same
    // place, so being covered does not refuse a press by name.
    EXPECT_TRUE(s.ui->Press("PageA/Close"));
    EXPECT_EQ(a, 1);
}

TEST(UiPress, HeldDownAndUpByNameReachGameHandlers) {
    // A game component on the fire button feeding a look area, as the shoot button does.
    struct Feeder : Behaviour<Feeder>, UiPointerHandler {
        Ref<LookArea> area;
        void OnPointerDown(const PointerEventData& e) override { area->DownShoot(e); }
        void OnPointerUp(const PointerEventData&) override { area->UpShoot(); }
        void VisitRefs(RefRemapper& r) override { r(area); }
    };
    UiScene s;
    GameObject* look = s.Rect("Look", nullptr, {0.75f, 0.5f}, {960, 1080});
    auto* area = look->AddComponent<LookArea>();
    // Centre at (960 + 700, 540 - 300) = (1660, 240), on top of the look area, which spans x
    // 960..1920.
    Button* fire = s.MakeButton("Fire", nullptr, {200, 200}, {700, -300});
    fire->gameObject().AddComponent<Feeder>()->area = Ref<LookArea>(area);
    bool shooting = false;
    fire->onPointerDown.AddListener([&](const PointerEventData&) { shooting = true; });
    fire->onPointerUp.AddListener([&](const PointerEventData&) { shooting = false; });

    s.ui->Layout();
    Vector2 at = fire->screenRect().center();
    s.ui->InjectPointer(4, at, true);
    EXPECT_TRUE(shooting);
    EXPECT_TRUE(area->pressed());
    EXPECT_EQ(area->pointerId(), 4);
    // Closes the frame of the press, so the next frame's delta holds the slide alone.
    s.engine.Frame(0.02);
    s.ui->InjectPointer(4, at + Vector2{30, -12}, true);  // slide the finger on the fire button
    s.engine.Frame(0.02);
    EXPECT_EQ(area->dragDelta(), (Vector2{30, -12}));
    s.ui->InjectPointer(4, at + Vector2{30, -12}, false);
    EXPECT_FALSE(shooting);
    EXPECT_FALSE(area->pressed());

    EXPECT_TRUE(s.ui->PointerDown("Fire"));
    EXPECT_TRUE(shooting);
    EXPECT_TRUE(s.ui->PointerUp("Fire"));
    EXPECT_FALSE(shooting);
    EXPECT_FALSE(s.ui->PointerUp("Fire"));
}

TEST(UiPointerSource, PolledPointersPressDragAndReleaseWhenTheyVanish) {
    UiScene s;
    std::vector<UiPointer> now;
    // The source copies now when it is polled, so each assignment below sets the pointers for the
    // next Frame.
    s.ui->SetPointerSource([&](std::vector<UiPointer>& out) { out = now; });
    GameObject* g = s.Rect("Stick", nullptr, {0.5f, 0.5f}, {200, 200});
    auto* stick = g->AddComponent<OnScreenJoystick>();
    Button* b = s.MakeButton("B", nullptr, {100, 100}, {-600, 0});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });

    now = {{kMousePointerId, {360, 540}, false, 0}};  // hovering the button
    s.engine.Frame(0.02);
    EXPECT_TRUE(b->isHovered());
    EXPECT_FALSE(stick->isHeld());
    // A polled click takes two frames: one sees the pointer pressed, the next sees it released.
    now = {{kMousePointerId, {360, 540}, true, 0}};
    s.engine.Frame(0.02);
    now = {{kMousePointerId, {360, 540}, false, 0}};
    s.engine.Frame(0.02);
    EXPECT_EQ(clicks, 1);

    now = {{kMousePointerId, {360, 540}, false, 0}, {2, {960, 540}, true, 0}};
    s.engine.Frame(0.02);
    EXPECT_TRUE(stick->isHeld());
    now = {{kMousePointerId, {360, 540}, false, 0}, {2, {960 + 50, 540}, true, 0}};
    s.engine.Frame(0.02);
    // 50 pixels against the stick's half width of 100.
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
    EXPECT_TRUE(s.ui->IsPointerCaptured(2));
    // A pointer missing from the list counts as released; otherwise the stick would keep its last
    // direction and the id its capture.
    now = {{kMousePointerId, {360, 540}, false, 0}};  // the finger left without an up
    s.engine.Frame(0.02);
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(stick->Direction(), Vector2{});
    EXPECT_FALSE(s.ui->IsPointerCaptured(2));
}

TEST(UiScroll, DraggingAListStealsThePressAndClipsWhatScrolledOut) {
    UiScene s;
    GameObject* view = s.Rect("View", nullptr, {0.5f, 0.5f}, {400, 300});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = s.Rect("Content", view, {0.5f, 1}, {400, 0}, {0, 0}, {0.5f, 1});
    // Stretched along the view's top edge and, with sizeDelta.x at 0, exactly as wide. The layout
    // group then fits the height to 10 * 100 = 1000.
    content->GetComponent<RectTransform>()->SetAnchors({0, 1}, {1, 1});
    content->GetComponent<RectTransform>()->sizeDelta.x = 0;
    auto* lg = content->AddComponent<LayoutGroup>();
    lg->spacing = 0;
    scroll->content = Ref<RectTransform>(content->GetComponent<RectTransform>());
    std::vector<int> clicks(10, 0);
    for (int i = 0; i < 10; ++i) {
        GameObject* item = s.Rect("Item", content, {0, 0}, {0, 100});
        item->AddComponent<UiImage>();
        // i is captured by value because the callback runs after the loop.
        item->AddComponent<Button>()->onClick.AddListener(
            [&clicks, i] { ++clicks[static_cast<size_t>(i)]; });
    }
    s.ui->Layout();
    // View spans y 390..690; item 0 is at the top (590..690).
    Tap(*s.ui, {960, 640});
    EXPECT_EQ(clicks[0], 1);

    s.ui->InjectPointer(1, {960, 640}, true);
    s.ui->InjectPointer(1, {960, 645}, true);  // under the threshold: still a press
    // Crosses the threshold, so the scroll takes the press from item 0. The drag counts from the
    // last point before that: 840 - 645 = 195.
    s.ui->InjectPointer(1, {960, 840}, true);
    s.ui->InjectPointer(1, {960, 840}, false);
    EXPECT_EQ(clicks[0], 1);  // the list took it
    EXPECT_NEAR(scroll->verticalOffset(), 195, 1e-3f);

    s.ui->InjectPointer(1, {960, 400}, true);
    // Unlimited, this would reach 195 + 1600 = 1795; the offset stops at 1000 - 300.
    s.ui->InjectPointer(1, {960, 2000}, true);
    s.ui->InjectPointer(1, {960, 2000}, false);
    EXPECT_NEAR(scroll->verticalOffset(), 700, 1e-3f);  // 1000 of items in a 300 view
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5f);

    // Item 0 now sits above the view: a tap there hits nothing of the list.
    Tap(*s.ui, {960, 700});
    EXPECT_EQ(clicks[0], 1);
    // At offset 700 the last item spans y 390..490.
    Tap(*s.ui, {960, 440});  // the last item shows at the bottom of the view
    EXPECT_EQ(clicks[9], 1);
}
