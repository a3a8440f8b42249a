// Opens a real window: skipped without a display. Run under
// `xvfb-run -a -s "-screen 0 1280x720x24"` to check the GL path on Mesa.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/io/Files.h"
#include "platform/io/Png.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

// The interface layer draws with ImGui; the test uses it directly to put text on screen.
#include </usr/include/imgui/imgui.h>

using namespace ty;

namespace {

// Builds a drawable object: the filter holds the mesh and the renderer on the same object draws
// it. The returned pointer lets callers change the material or deactivate the object later.
GameObject* Shape(Engine& e, const char* name, std::shared_ptr<Mesh> mesh, Vector3 pos,
                  Vector3 scale = Vector3::one(), Vector3 euler = {}) {
    GameObject* g = e.CreateGameObject(name);
    g->transform().setPosition(pos);
    g->transform().setLocalScale(scale);
    g->transform().setEulerAngles(euler);
    g->AddComponent<MeshFilter>(std::move(mesh));
    g->AddComponent<MeshRenderer>();
    return g;
}

void BuildScene(Engine& e) {
    GameObject* camObj = e.CreateGameObject("Main Camera");
    camObj->transform().setPosition({0.0f, 4.0f, -9.0f});
    camObj->transform().LookAt({0.0f, 0.8f, 1.0f});
    camObj->AddComponent<Camera>();

    GameObject* sun = e.CreateGameObject("Sun");
    sun->transform().setEulerAngles({50.0f, -35.0f, 0.0f});
    sun->AddComponent<Light>();

    Shape(e, "Ground", Primitives::Plane(Color::FromHex(0x86C06A), 40), {0, 0, 0}, {40, 1, 40});
    Shape(e, "Red", Primitives::Cube(Color::FromHex(0xE5533D)), {-2.5f, 0.5f, 0.5f}, Vector3::one(),
          {0, 20, 0});
    Shape(e, "Blue", Primitives::Cube(Color::FromHex(0x3D7EE5)), {0.0f, 0.75f, 2.0f},
          {1.5f, 1.5f, 1.5f}, {0, -15, 0});
    Shape(e, "Yellow", Primitives::Cube(Color::FromHex(0xF2C94C)), {2.6f, 0.5f, 0.0f},
          Vector3::one(), {0, 45, 0});
    Shape(e, "Ball", Primitives::Sphere(Color::FromHex(0xF2F2F2)), {1.2f, 0.5f, -2.0f});
    Shape(e, "Pill", Primitives::Capsule(Color::FromHex(0xB06BD6)), {-1.0f, 1.0f, -1.5f},
          {0.6f, 0.5f, 0.6f});
    GameObject* post = Shape(e, "Post", Primitives::Cylinder(Color::FromHex(0x8A5A3C)),
                             {4.5f, 1.0f, 4.0f}, {0.4f, 1.0f, 0.4f});
    post->GetComponent<MeshRenderer>()->material.emission = 0.4f;
    // Blended over the red cube and the ground behind it.
    GameObject* glass = Shape(e, "Glass", Primitives::Cube(Color::FromHex(0x9AD7FF)),
                              {-1.9f, 0.9f, -0.9f}, {1.4f, 1.8f, 0.15f}, {0, 25, 0});
    glass->GetComponent<MeshRenderer>()->material.color = Color(1, 1, 1, 0.45f);

    auto* line = e.CreateGameObject("Line")->AddComponent<LineRenderer>();
    line->positions = {{-3, 0.05f, -3}, {-1, 0.05f, -3.5f}, {1, 0.05f, -3}, {3, 0.05f, -3.5f}};
    line->SetWidth(0.12f);
    line->startColor = Color::FromHex(0xFFFFFF);
    line->endColor = Color::FromHex(0xFF8800);

    GameObject* fx = e.CreateGameObject("Sparks");
    fx->transform().setPosition({0.0f, 1.6f, 2.0f});
    fx->transform().setEulerAngles({-90, 0, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->startSpeed = {2.0f, 4.0f};
    ps->startLifetime = {0.6f, 1.2f};
    ps->startSize = {0.15f, 0.3f};
    ps->gravityModifier = 0.6f;
    ps->rateOverTime = 60;
    ps->colorOverLifetime = Gradient({{Color(1, 0.9f, 0.4f, 1), 0}, {Color(1, 0.3f, 0.1f, 0), 1}});
}

struct ImageDifference {
    double meanAbs = 0;      // per channel, 0..255
    double farFraction = 0;  // pixels with a channel more than 16 off
};

ImageDifference Compare(const RgbaImage& a, const RgbaImage& b) {
    ImageDifference d;
    size_t pixels = a.rgba.size() / 4, far = 0;
    double sum = 0;
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            int diff = std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]);
            sum += diff;
            worst = std::max(worst, diff);
        }
        if (worst > 16) ++far;
    }
    d.meanAbs = pixels ? sum / (3.0 * static_cast<double>(pixels)) : 0;
    d.farFraction = pixels ? static_cast<double>(far) / static_cast<double>(pixels) : 0;
    return d;
}

}  // namespace

// The scene above, drawn on Mesa's llvmpipe at 1280 x 720, is the reference: every pass
// (shadow map, opaque and blended meshes, sky, lines, particles, interface text) shows in
// it, so a change to any of them moves pixels. Set TY_UPDATE_RENDER_REFERENCE=1 to rewrite
// it after an intended change of the look.
TEST(RenderSmoke, DrawsALitSceneWithSkyAndInterfaceAndWritesAScreenshot) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    std::string error;
    auto window = Window::Create({}, &error);
    ASSERT_TRUE(window) << error;
    Engine e;
    e.AddSystem(std::make_unique<Input>(MakeSdlInputBackend(*window)));
    auto* renderer = e.AddSystem(std::make_unique<Renderer>(window.get()));
    BuildScene(e);
    renderer->AddOverlay([renderer] {
        ImDrawList* dl = ImGui::GetForegroundDrawList();
        dl->AddRectFilled(ImVec2(20, 20), ImVec2(360, 86), IM_COL32(20, 24, 32, 170), 10.0f);
        dl->AddText(renderer->Font(40, true), 40.0f, ImVec2(36, 30), IM_COL32(255, 255, 255, 255),
                    "SCORE: 0007");
    });

    const int warm = 10, timed = 120;
    for (int i = 0; i < warm; ++i) e.Frame(1.0f / 60.0f);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < timed; ++i) e.Frame(1.0f / 60.0f);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("render smoke: %d frames at %dx%d, %.1f fps, %d draw calls, %d triangles\n", timed,
                window->drawableWidth(), window->drawableHeight(), timed / secs,
                renderer->stats().drawCalls, renderer->stats().triangles);

    const char* out = std::getenv("TY_RENDER_SMOKE_OUT");
    std::string path = out ? out : "/tmp/render_smoke.png";
    ASSERT_TRUE(renderer->RequestScreenshot(path));
    e.Frame(1.0f / 60.0f);
    ASSERT_TRUE(renderer->lastScreenshotOk());

    auto bytes = files::ReadBytes(path);
    ASSERT_TRUE(bytes);
    auto img = DecodePng(*bytes);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, window->drawableWidth());
    auto at = [&](int x, int y) {
        const uint8_t* p = &img->rgba[(static_cast<size_t>(y) * img->width + x) * 4];
        return Color32(p[0], p[1], p[2], p[3]);
    };
    // Sky at the top is blue-ish, the ground at the bottom green-ish, the text box dark.
    Color32 sky = at(img->width / 2, 5), ground = at(img->width / 2, img->height - 5);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(ground.g, ground.b);
    EXPECT_GT(ground.g, ground.r);
    Color32 box = at(30, 80);
    EXPECT_LT(box.r + box.g + box.b, sky.r + sky.g + sky.b);

    const std::string reference = std::string(TY_TEST_DATA_DIR) + "/render/smoke_scene.png";
    if (std::getenv("TY_UPDATE_RENDER_REFERENCE")) {
        ASSERT_TRUE(files::WriteBytes(reference, *bytes));
        GTEST_SKIP() << "reference rewritten: " << reference;
    }
    auto refBytes = files::ReadBytes(reference);
    ASSERT_TRUE(refBytes) << "missing " << reference;
    auto ref = DecodePng(*refBytes);
    ASSERT_TRUE(ref);
    ASSERT_EQ(img->width, ref->width);
    ASSERT_EQ(img->height, ref->height);
    ImageDifference d = Compare(*img, *ref);
    EXPECT_LT(d.meanAbs, 1.0) << "the picture moved from " << reference << "; see " << path;
    EXPECT_LT(d.farFraction, 0.005) << "the picture moved from " << reference << "; see " << path;
}

TEST(RenderSmoke, RenderTextureReadsBackWhatItsCameraSaw) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    auto window = Window::Create({});
    ASSERT_TRUE(window);
    Engine e;
    // A window is still needed for the GL context, although the drawing goes to a texture. The
    // interface is switched off because nothing here uses it.
    e.AddSystem(std::make_unique<Renderer>(window.get(), RendererOptions{.ui = false}));
    GameObject* camObj = e.CreateGameObject("Thumb");
    camObj->transform().setPosition({0, 0, -3});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 1, 1);
    cam->targetTexture = std::make_shared<RenderTexture>(450, 325);
    auto* cube = Shape(e, "Cube", Primitives::Cube(Color(1, 0, 0, 1)), {0, 0, 0});
    // The scene has no light. An unlit material passes the mesh colour through unchanged, which
    // allows the exact 255 and 0 checks.
    cube->GetComponent<MeshRenderer>()->material.unlit = true;
    // Draws this camera straight into its texture without running an engine frame.
    cam->Render();
    RgbaImage img = cam->targetTexture->ReadPixels();
    ASSERT_EQ(img.width, 450);
    ASSERT_EQ(img.height, 325);
    auto px = [&](int x, int y) { return &img.rgba[(static_cast<size_t>(y) * 450 + x) * 4]; };
    // Pixel (225, 162) is the image centre. The near face is 2.5 units away, where a 60° view
    // reaches 1.44 above the centre, so the cube's half height of 0.5 covers about a third of that
    // and leaves the corner to the background.
    EXPECT_EQ(px(225, 162)[0], 255);  // the cube in the middle
    EXPECT_EQ(px(225, 162)[2], 0);
    EXPECT_EQ(px(5, 5)[2], 255);  // the clear colour at the corner
    EXPECT_EQ(px(5, 5)[0], 0);
}

// Shows that a quad's normals, not its index order, decide which side is visible, by drawing the
// same quad with both windings.
TEST(RenderSmoke, AQuadWoundEitherWayIsSeenFromTheSideItsNormalsFace) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    auto window = Window::Create({});
    ASSERT_TRUE(window);
    Engine e;
    e.AddSystem(std::make_unique<Renderer>(window.get(), RendererOptions{.ui = false}));
    GameObject* camObj = e.CreateGameObject("cam");
    camObj->transform().setPosition({0, 0, -3});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0, 1);
    cam->targetTexture = std::make_shared<RenderTexture>(64, 64);
    for (bool clockwise : {true, false}) {
        // A quad at the origin whose normals face the camera (-Z).
        auto quad = std::make_shared<Mesh>();
        quad->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
        quad->normals.assign(4, Vector3::back());
        quad->colors.assign(4, Color(0, 1, 0, 1));
        // For 0, 1, 2 the cross product of the edges (0, 2, 0) and (2, 2, 0) is (0, 0, -4), which
        // agrees with the normals. Swapping two indices flips it to +4, against them, and the quad
        // must still be drawn.
        quad->indices = clockwise ? std::vector<uint32_t>{0, 1, 2, 0, 2, 3}
                                  : std::vector<uint32_t>{0, 2, 1, 0, 3, 2};
        GameObject* g = Shape(e, "Quad", quad, {0, 0, 0});
        g->GetComponent<MeshRenderer>()->material.unlit = true;
        cam->Render();
        RgbaImage img = cam->targetTexture->ReadPixels();
        // Byte (32 x 64 + 32) x 4 + 1 = 8321 is the green channel of the centre pixel. The
        // background is black, so a culled quad would leave 0 here.
        EXPECT_EQ(img.rgba[(32 * 64 + 32) * 4 + 1], 255) << (clockwise ? "clockwise" : "counter");
        // Hides this quad before the next pass; otherwise the clockwise one would still fill the
        // centre and the second check would pass whatever happened to the other.
        g->SetActive(false);
    }
}
