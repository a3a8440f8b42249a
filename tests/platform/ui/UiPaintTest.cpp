#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

using namespace ty;
using ty::test::UiScene;

namespace {

// Keeps draw calls instead of drawing. ops grows in call order, so a lower index lies further
// back, and it carries over between paints unless a test clears it.
struct Recorder : UiPainter {
    struct Op {
        std::string kind;
        UiRect rect;
        Color color;
        std::string text;
        float size = 0;
    };
    std::vector<Op> ops;
    int clips = 0;
    void FillRect(const UiRect& r, Color c, float) override {
        ops.push_back({"rect", r, c, "", 0});
    }
    void Border(const UiRect& r, Color c, float, float) override {
        ops.push_back({"border", r, c, "", 0});
    }
    void FillCircle(Vector2 p, float radius, Color c) override {
        // Stored as the square around the circle, to fit the shared rect field.
        ops.push_back({"circle", {p.x - radius, p.y - radius, 2 * radius, 2 * radius}, c, "", 0});
    }
    void Line(Vector2, Vector2, Color c, float) override { ops.push_back({"line", {}, c, "", 0}); }
    void Text(const UiRect& r, std::string_view t, const UiTextStyle& st) override {
        // Copies the text, as the view may not outlive the call.
        ops.push_back({"text", r, st.color, std::string(t), st.size});
    }
    void PushClip(const UiRect&) override { ++clips; }
    // Returns the first op with exactly this text, or null. The pointer goes stale once ops is
    // cleared or grows.
    const Op* Find(const std::string& text) const {
        for (auto& o : ops)
            if (o.text == text) return &o;
        return nullptr;
    }
};

}  // namespace

TEST(UiPaint, BackToFrontWithGroupAlphaStateTintAndScaledText) {
    UiScene s({1280, 720});
    GameObject* panel = s.Rect("Panel", nullptr, {0.5f, 0.5f}, {600, 600});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->AddComponent<UiImage>(Color{0, 0, 1, 1});
    GameObject* inner = s.Rect("Inner", panel, {0.5f, 0.5f}, {600, 600});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Button* b = s.MakeButton("B", inner);
    b->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    GameObject* label = s.Rect("Label", &b->gameObject(), {0.5f, 0.5f}, {200, 100});
    label->AddComponent<Text>("SCORE: 0007", 36)->color = Color::white();
    GameObject* hidden = s.Rect("Hidden", nullptr, {0.5f, 0.5f}, {10, 10});
    hidden->AddComponent<Text>("secret");
    hidden->SetActive(false);

    Recorder rec;
    s.ui->Paint(&rec);
    ASSERT_EQ(rec.ops.size(), 3u);
    EXPECT_EQ(rec.ops[0].color, (Color{0, 0, 1, 0.5f}));   // panel under its button
    EXPECT_EQ(rec.ops[1].color, (Color{1, 1, 1, 0.25f}));  // alphas multiply down
    EXPECT_EQ(rec.ops[2].text, "SCORE: 0007");
    EXPECT_NEAR(rec.ops[2].size, 24, 1e-4f);  // 36 canvas units at 2/3 scale
    EXPECT_EQ(rec.Find("secret"), nullptr);

    s.ui->InjectPointer(0, {640, 360}, true);
    rec.ops.clear();
    s.ui->Paint(&rec);
    EXPECT_EQ(rec.ops[1].color, (Color{0.5f, 0.5f, 0.5f, 0.25f}));  // pressed tint
    s.ui->InjectPointer(0, {640, 360}, false);
    b->interactable = false;
    rec.ops.clear();
    s.ui->Paint(&rec);
    Color d = b->disabledColor;
    EXPECT_EQ(rec.ops[1].color, (Color{d.r, d.g, d.b, d.a * 0.25f}));
    // A coloured disabled button loses its colour; enabled again, it gets it back.
    b->GetComponent<UiImage>()->color = {1, 0, 0, 1};
    rec.ops.clear();
    s.ui->Paint(&rec);
    Color grey = rec.ops[1].color;
    EXPECT_NEAR(grey.r, 0.299f * d.r, 1e-5f);
    EXPECT_FLOAT_EQ(grey.r, grey.g);
    EXPECT_FLOAT_EQ(grey.g, grey.b);
    b->interactable = true;
    rec.ops.clear();
    s.ui->Paint(&rec);
    EXPECT_EQ(rec.ops[1].color, (Color{1, 0, 0, 0.25f}));
}

TEST(UiPaint, ScrollListsClipTheirContent) {
    UiScene s;
    GameObject* view = s.Rect("View", nullptr, {0.5f, 0.5f}, {400, 300});
    // No content is assigned, yet the ScrollRect still clips its children.
    view->AddComponent<ScrollRect>();
    GameObject* item = s.Rect("Item", view, {0.5f, 0.5f}, {400, 100});
    item->AddComponent<UiImage>();
    Recorder rec;
    s.ui->Paint(&rec);
    EXPECT_EQ(rec.clips, 1);
}

TEST(UiWorldCanvas, StandsAtItsPositionUnderTheOverlaysAndHidesBehindTheCamera) {
    Engine e;
    auto* ui = e.AddSystem(std::make_unique<UiSystem>(e));
    Screen::SetSize(e, 1280, 720);
    GameObject* cam = e.CreateGameObject("Camera");
    cam->AddComponent<Camera>()->fieldOfView = 60;

    GameObject* panel = e.CreateGameObject("Marker");
    auto* wc = panel->AddComponent<Canvas>();
    wc->renderMode = Canvas::RenderMode::WorldSpace;
    wc->worldScale = 0.01f;
    panel->AddComponent<RectTransform>()->sizeDelta = {200, 100};  // 2 m x 1 m
    panel->transform().setPosition({0, 0, 10});
    GameObject* label = e.CreateGameObject("Label", &panel->transform());
    label->AddComponent<RectTransform>()->Stretch();
    auto* worldButton = label->AddComponent<Button>();

    GameObject* hud = e.CreateGameObject("Hud");
    hud->AddComponent<Canvas>()->sortingOrder = -100;  // still over any world panel
    GameObject* cover = e.CreateGameObject("Cover", &hud->transform());
    cover->AddComponent<RectTransform>()->Pin({0.5f, 0.5f}, {50, 50});
    auto* hudButton = cover->AddComponent<Button>();
    int world = 0, overlay = 0;
    worldButton->onClick.AddListener([&] { ++world; });
    hudButton->onClick.AddListener([&] { ++overlay; });

    ui->Layout();
    const float ppm = 720.0f / (2.0f * std::tan(30.0f * Mathf::Deg2Rad) * 10.0f);
    const UiRect& r = label->GetComponent<RectTransform>()->rect();
    EXPECT_NEAR(r.width, 2 * ppm, 0.05f);
    EXPECT_NEAR(r.height, ppm, 0.05f);
    EXPECT_NEAR(r.center().x, 640, 0.05f);
    EXPECT_NEAR(r.center().y, 360, 0.05f);
    EXPECT_TRUE(wc->visible());

    ui->InjectPointer(0, {640, 360}, true);
    ui->InjectPointer(0, {640, 360}, false);
    ui->InjectPointer(0, {640 + ppm * 0.8f, 360}, true);
    ui->InjectPointer(0, {640 + ppm * 0.8f, 360}, false);
    EXPECT_EQ(overlay, 1);
    EXPECT_EQ(world, 1);

    panel->transform().setPosition({0, 0, -10});
    ui->Layout();
    EXPECT_FALSE(wc->visible());
    EXPECT_FALSE(ui->Press("Label"));
}

TEST(UiImGuiPainter, DrawsThroughTheRenderersOverlayWithRealFontMetrics) {
    Engine e;
    Screen::SetSize(e, 1280, 720);
    auto* renderer = e.AddSystem(std::make_unique<Renderer>(nullptr));
    auto* ui = e.AddSystem(std::make_unique<UiSystem>(e));
    ImGuiPainterOptions options;
    options.font = [renderer](float size, bool bold) { return renderer->Font(size, bold); };
    std::unique_ptr<UiPainter> painter = MakeImGuiPainter(options);
    GameObject* canvas = e.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    // One of each painted kind, with a clip, so every draw path runs once.
    GameObject* view = e.CreateGameObject("View", &canvas->transform());
    view->AddComponent<RectTransform>()->Pin({0.5f, 0.5f}, {800, 600});
    view->AddComponent<ScrollRect>();
    view->AddComponent<UiImage>(Color{0.1f, 0.1f, 0.1f, 0.8f})->cornerRadius = 24;
    auto* text = view->AddComponent<Text>("SCORE: 0007", 48);
    text->bold = true;
    text->outlineColor = Color::black();
    GameObject* widgets = e.CreateGameObject("Widgets", &view->transform());
    widgets->AddComponent<RectTransform>()->Pin({0.5f, 0.5f}, {400, 80});
    widgets->AddComponent<Slider>()->SetValue(0.5f);
    widgets->AddComponent<Toggle>();
    widgets->AddComponent<OnScreenJoystick>();
    widgets->AddComponent<InputField>()->placeholder = "Map name";
    widgets->AddComponent<Dropdown>()->options = {"a", "b"};
    auto* sprite = widgets->AddComponent<UiImage>();
    sprite->sprite = "icon";
    sprite->shape = UiImage::Shape::Circle;
    sprite->outlineColor = Color::white();
    sprite->outlineWidth = 2;

    int painted = 0;
    float measured = 0;
    renderer->AddOverlay([&] {
        ui->Paint(painter.get());
        measured = painter->MeasureText("WWW", 40, false).x;
        ++painted;
    });
    e.Frame(0.02);
    e.Frame(0.02);
    EXPECT_EQ(painted, 2);
    // The fallback guess would be 66; DejaVu's W is nearly as wide as it is tall.
    EXPECT_GT(measured, 90);
    EXPECT_LT(measured, 140);
}
