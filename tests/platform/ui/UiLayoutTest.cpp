#include <gtest/gtest.h>

#include "UiTestScene.h"

using namespace ty;
using ty::test::UiScene;

namespace {

// Allows 0.02 pixel of slack, as scales such as 2/3 are not exact in floating point.
void ExpectRect(const UiRect& r, UiRect want, const char* what) {
    const float eps = 0.02f;
    EXPECT_NEAR(r.x, want.x, eps) << what;
    EXPECT_NEAR(r.y, want.y, eps) << what;
    EXPECT_NEAR(r.width, want.width, eps) << what;
    EXPECT_NEAR(r.height, want.height, eps) << what;
}

// Sizes and positions are in canvas units, the two expected rects in pixels. position places the
// pivot relative to the anchors.
struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, position;
    UiRect at1080, at720;
};

}  // namespace

TEST(UiLayout, AnchorsPivotAndSizeDeltaAtTwoResolutions) {
    const float k = 1280.0f / 1920.0f;  // both axes shrink by the same factor
    // The stretched case at 1920 by 1080: the size is 1920 - 40 by 1080 - 60, or 1880 by 1020; the
    // centre moves by -10 to (950, 530); so the lower left corner is (950 - 940, 530 - 510) = (10,
    // 20).
    const LayoutCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {0, 0},
         {860, 490, 200, 100},
         {640 - 100 * k, 360 - 50 * k, 200 * k, 100 * k}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {300, 150},
         {20, 30},
         {20, 30, 300, 150},
         {20 * k, 30 * k, 300 * k, 150 * k}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-10, -10},
         {1810, 1020, 100, 50},
         {1280 - 110 * k, 720 - 60 * k, 100 * k, 50 * k}},
        {"stretched, sizeDelta shrinks",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -60},
         {-10, -10},
         {10, 20, 1880, 1020},
         {10 * k, 20 * k, 1280 - 40 * k, 720 - 60 * k}},
        {"bottom bar",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 120},
         {0, 0},
         {0, 0, 1920, 120},
         {0, 0, 1280, 120 * k}},
    };
    for (Vector2 screen : {Vector2{1920, 1080}, Vector2{1280, 720}}) {
        UiScene s(screen);
        std::vector<RectTransform*> rts;
        for (const LayoutCase& c : cases) {
            // The anchor and size given here are overwritten from the case before Layout runs.
            auto* rt = s.Rect(c.what, nullptr, {0, 0}, {0, 0})->GetComponent<RectTransform>();
            rt->SetAnchors(c.anchorMin, c.anchorMax);
            rt->pivot = c.pivot;
            rt->sizeDelta = c.sizeDelta;
            rt->setAnchoredPosition(c.position);
            rts.push_back(rt);
        }
        s.ui->Layout();
        for (size_t i = 0; i < rts.size(); ++i) {
            UiRect want = screen.x > 1500 ? cases[i].at1080 : cases[i].at720;
            ExpectRect(rts[i]->rect(), want, cases[i].what);
        }
    }
}

TEST(UiLayout, ChildrenLayOutInsideTheirParentAndFollowLocalPosition) {
    UiScene s;
    GameObject* panel = s.Rect("panel", nullptr, {0.5f, 0.5f}, {400, 200});
    // Anchor and pivot are both the lower right corner. The panel spans x 760..1160 and y
    // 440..640, so this rect starts at (1110, 440).
    GameObject* corner = s.Rect("corner", panel, {1, 0}, {50, 20}, {0, 0}, {1, 0});
    GameObject* fill = s.engine.CreateGameObject("fill", &panel->transform());
    fill->AddComponent<RectTransform>()->Stretch({10, 10}, {10, 10});
    s.ui->Layout();
    ExpectRect(corner->GetComponent<RectTransform>()->rect(), {760 + 400 - 50, 440, 50, 20},
               "corner");
    ExpectRect(fill->GetComponent<RectTransform>()->rect(), {770, 450, 380, 180}, "fill");

    // anchoredPosition is the transform's local x/y, so position tweens move rects.
    panel->transform().setLocalPosition({0, 200, 0});
    s.ui->Layout();
    EXPECT_EQ(panel->GetComponent<RectTransform>()->anchoredPosition(), (Vector2{0, 200}));
    ExpectRect(corner->GetComponent<RectTransform>()->rect(), {1110, 640, 50, 20}, "moved corner");

    // Local scale grows the rect about its pivot, children included.
    panel->transform().setLocalPosition({0, 0, 0});
    // The pivot is the centre (960, 540), so doubling 400 by 200 puts the lower left corner at
    // (560, 340) and the right edge, where the child hangs, at 1360.
    panel->transform().setLocalScale({2, 2, 1});
    s.ui->Layout();
    ExpectRect(panel->GetComponent<RectTransform>()->rect(), {560, 340, 800, 400}, "scaled panel");
    ExpectRect(corner->GetComponent<RectTransform>()->rect(), {1360 - 100, 340, 100, 40},
               "scaled corner");
}

TEST(UiLayout, CanvasScaleMatchesWidthAndHeightGeometrically) {
    Canvas c;
    EXPECT_FLOAT_EQ(c.ComputeScale({1920, 1080}), 1.0f);
    EXPECT_NEAR(c.ComputeScale({1280, 720}), 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(c.ComputeScale({3840, 2160}), 2.0f, 1e-5f);
    // By default width and height weigh the same and their ratios combine as a geometric mean:
    // sqrt(1.333 * 1) = 1.155, where a plain average gives 1.167.
    EXPECT_NEAR(c.ComputeScale({2560, 1080}), std::sqrt(2560.0f / 1920.0f), 1e-5f);
    // 0 follows the width alone; 1, below, the height alone.
    c.matchWidthOrHeight = 0;
    EXPECT_NEAR(c.ComputeScale({2560, 1080}), 2560.0f / 1920.0f, 1e-5f);
    c.matchWidthOrHeight = 1;
    EXPECT_NEAR(c.ComputeScale({2560, 1080}), 1.0f, 1e-5f);
    c.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    c.scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(c.ComputeScale({640, 480}), 1.5f);
}

TEST(UiLayout, ExpandCanvasHoldsTheReferenceAtEveryAspect) {
    Canvas c;
    c.scaleMode = Canvas::ScaleMode::Expand;
    c.referenceResolution = {1440, 1080};
    struct Case {
        Vector2 screen;
        float scale;
    };
    for (Case k :
         {Case{{1024, 768}, 1024.0f / 1440.0f}, Case{{1280, 720}, 720.0f / 1080.0f},
          Case{{2560, 1080}, 1.0f}, Case{{1600, 600}, 600.0f / 1080.0f}, Case{{720, 1280}, 0.5f}}) {
        float s = c.ComputeScale(k.screen);
        EXPECT_NEAR(s, k.scale, 1e-5f) << k.screen.x << "x" << k.screen.y;
        // The canvas, in canvas units, covers the reference in both directions.
        EXPECT_GE(k.screen.x / s, 1440 - 0.01f);
        EXPECT_GE(k.screen.y / s, 1080 - 0.01f);
    }
    c.scaleFactor = 2;
    EXPECT_NEAR(c.ComputeScale({720, 1280}), 1.0f, 1e-5f);
}

TEST(UiLayout, LayoutGroupsStackChildrenAndFitTheirContent) {
    UiScene s;
    // Anchor and pivot are at the top middle, so the list hangs from y 1080 and grows downwards as
    // its height is fitted.
    GameObject* list = s.Rect("list", nullptr, {0.5f, 1}, {400, 0}, {0, 0}, {0.5f, 1});
    auto* lg = list->AddComponent<LayoutGroup>();
    lg->spacing = 10;
    lg->padding = {5, 5};
    std::vector<GameObject*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(s.Rect("item", list, {0, 0}, {0, 100.0f + 50.0f * i}));
    GameObject* hidden = s.Rect("hidden", list, {0, 0}, {0, 1000});
    hidden->SetActive(false);
    s.ui->Layout();
    // 5 + 100 + 10 + 150 + 10 + 200 + 5; the inactive child takes no room.
    EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->sizeDelta.y, 480);
    ExpectRect(items[0]->GetComponent<RectTransform>()->rect(), {765, 1080 - 105, 390, 100},
               "first");
    // 5 + 100 + 10 + 150 + 10 = 275 lies above it; its own 200 makes 475.
    ExpectRect(items[2]->GetComponent<RectTransform>()->rect(), {765, 1080 - 475, 390, 200},
               "third");

    // The grid uses cellSize in place of the items' own sizes. Three items in two columns make two
    // rows: 80 + 10 + 80 = 170.
    lg->kind = LayoutGroup::Kind::Grid;
    lg->columns = 2;
    lg->cellSize = {100, 80};
    lg->padding = {0, 0};
    s.ui->Layout();
    EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->sizeDelta.y, 170);  // two rows
    ExpectRect(items[1]->GetComponent<RectTransform>()->rect(), {760 + 110, 1000, 100, 80},
               "grid 2");
    ExpectRect(items[2]->GetComponent<RectTransform>()->rect(), {760, 910, 100, 80}, "grid 3");
}
