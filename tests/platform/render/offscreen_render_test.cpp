// Headless renderers draw cameras rendered on request through an off-screen EGL context.
// Needs no display; skipped where EGL offers no context.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"

using namespace ty;

namespace {

constexpr int kW = 450, kH = 325;
const RendererOptions kOffscreen{.ui = false, .offscreenWhenHeadless = true};

// A blue-cleared camera at z = -3 looking along +Z, with an unlit red box up and to the
// right of the view's centre (about pixel 300, 106 from the top) and a lit sun.
struct BoxScene {
    explicit BoxScene(RendererOptions options = kOffscreen) {
        renderer = e.AddSystem(std::make_unique<Renderer>(nullptr, options));
        GameObject* camObj = e.CreateGameObject("Thumb");
        camObj->transform().setPosition({0, 0, -3});
        cam = camObj->AddComponent<Camera>();
        cam->setEnabled(false);  // drawn on request only, like the map thumbnail camera
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0, 0, 1, 1);
        e.CreateGameObject("Sun")->AddComponent<Light>();
        box = e.CreateGameObject("Box");
        box->transform().setPosition({0.8f, 0.6f, 0});
        box->transform().setLocalScale({0.6f, 0.6f, 0.6f});
        box->AddComponent<MeshFilter>(Primitives::Cube(Color(1, 0, 0, 1)));
        box->AddComponent<MeshRenderer>()->material.unlit = true;
    }
    // A fresh thumbnail-sized target each time, as a map save makes one.
    RgbaImage Shoot() {
        cam->targetTexture = std::make_shared<RenderTexture>(kW, kH);
        cam->Render();
        RgbaImage img = cam->targetTexture->ReadPixels();
        cam->targetTexture = nullptr;
        return img;
    }
    // The off-screen context is made lazily; skip where the machine has none.
    bool Available() {
        LogCapture cap;
        Shoot();
        return !cap.Contains("no off-screen GL");
    }

    Engine e;
    Renderer* renderer = nullptr;
    Camera* cam = nullptr;
    GameObject* box = nullptr;
};

struct Rgba {
    int r, g, b, a;
};
Rgba At(const RgbaImage& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}
bool IsBox(Rgba c) { return c.r == 255 && c.g == 0 && c.b == 0; }
bool IsClear(Rgba c) { return c.r == 0 && c.g == 0 && c.b == 255; }

// Upright and unmirrored: the box shows up top right only; every pixel is opaque.
void ExpectBoxScene(const RgbaImage& img) {
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    EXPECT_TRUE(IsBox(At(img, 300, 106)));
    EXPECT_TRUE(IsClear(At(img, 300, 220))) << "flipped top to bottom";
    EXPECT_TRUE(IsClear(At(img, 150, 106))) << "mirrored left to right";
    EXPECT_TRUE(IsClear(At(img, 150, 220)));
    int translucent = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) translucent += img.rgba[i] != 255;
    EXPECT_EQ(translucent, 0);
}

long ResidentKilobytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

}  // namespace

TEST(OffscreenRender, DrawsTheSceneUprightWithAlphaAndNothingPerFrame) {
    BoxScene s;
    if (!s.Available()) GTEST_SKIP() << "EGL offers no off-screen context here";
    ExpectBoxScene(s.Shoot());
    EXPECT_EQ(s.renderer->stats().camerasDrawn, 2);

    // Frames draw nothing, even with an enabled camera holding a target texture.
    s.cam->setEnabled(true);
    s.cam->targetTexture = std::make_shared<RenderTexture>(8, 8);
    s.e.Frame(1.0f / 60.0f);
    EXPECT_EQ(s.renderer->stats().camerasDrawn, 0);
    EXPECT_EQ(s.cam->targetTexture->ReadPixels().rgba[2], 0);  // still never drawn
}

TEST(OffscreenRender, ASkyboxCameraDrawsTheSkyAndLitShadowedMeshes) {
    BoxScene s;  // shadows on, as by default
    if (!s.Available()) GTEST_SKIP() << "EGL offers no off-screen context here";
    s.cam->clearFlags = CameraClearFlags::Skybox;
    s.box->GetComponent<MeshRenderer>()->material.unlit = false;
    RenderSettings& rs = s.e.CreateGameObject("Env")->AddComponent<Environment>()->settings;
    rs.skyHorizon = Color(0, 1, 0, 1);
    rs.skyTop = Color(1, 0, 1, 1);
    RgbaImage img = s.Shoot();
    ASSERT_EQ(img.width, kW);
    Rgba box = At(img, 300, 106), top = At(img, 150, 0);
    EXPECT_GT(box.r, 40);  // lit red
    EXPECT_LT(box.g, box.r / 2);
    EXPECT_GT(top.r, 60) << "a flat horizon fill, not the sky's gradient";
    EXPECT_EQ(top.a, 255);
}

TEST(OffscreenRender, RendersAgainInTheSameContextWithoutLeaking) {
    BoxScene s;
    if (!s.Available()) GTEST_SKIP() << "EGL offers no off-screen context here";
    LogCapture cap;
    for (int i = 0; i < 10; ++i) s.Shoot();
    const long before = ResidentKilobytes();
    for (int i = 0; i < 50; ++i) {
        RgbaImage img = s.Shoot();
        if (i % 10 == 0) ExpectBoxScene(img);
    }
    // Each leaked target would keep about 1.2 MB of colour and depth. AddressSanitizer
    // holds freed memory back in quarantine, so only its leak check speaks there.
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(ResidentKilobytes() - before, 20 * 1024);
#else
    (void)before;
#endif
    EXPECT_EQ(cap.Lines().size(), 0u);

    // Moving the box between renders shows in the next one (the mesh cache follows).
    s.box->transform().setPosition({-0.8f, 0.6f, 0});
    RgbaImage moved = s.Shoot();
    EXPECT_TRUE(IsBox(At(moved, 150, 106)));
    EXPECT_TRUE(IsClear(At(moved, 300, 106)));
}

TEST(OffscreenRender, RenderersTakeTurnsAndFollowEachOther) {
    auto first = std::make_unique<BoxScene>();
    if (!first->Available()) GTEST_SKIP() << "EGL offers no off-screen context here";
    {
        BoxScene second;
        second.box->transform().setPosition({-0.8f, 0.6f, 0});
        EXPECT_TRUE(IsBox(At(second.Shoot(), 150, 106)));
        ExpectBoxScene(first->Shoot());
        EXPECT_TRUE(IsBox(At(second.Shoot(), 150, 106)));
    }
    ExpectBoxScene(first->Shoot());
    first.reset();
    // A renderer after the last one has gone makes a context again.
    BoxScene third;
    ExpectBoxScene(third.Shoot());
}

TEST(OffscreenRender, WithoutTheOptionTheClearColourFillStays) {
    BoxScene s{RendererOptions{.ui = false}};
    LogCapture cap;
    RgbaImage img = s.Shoot();
    EXPECT_TRUE(IsClear(At(img, 300, 106)));
    EXPECT_FALSE(cap.Contains("off-screen"));
}

// glvnd reads its vendor list once per process, so a machine without EGL is played in a
// child process that points it at no vendor.
[[noreturn]] void ShootTwiceWithoutEgl() {
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/egl_vendor.json", 1);
    BoxScene s;
    LogCapture cap;
    RgbaImage a = s.Shoot(), b = s.Shoot();
    bool plain = IsClear(At(a, 300, 106)) && IsClear(At(b, 300, 106)) && At(a, 300, 106).a == 255;
    size_t lines = cap.Count("map thumbnails show the sky colour only");
    std::fprintf(stderr, "plain=%d lines=%zu\n", plain, lines);
    std::exit(plain && lines == 1 ? 0 : 1);
}

TEST(OffscreenRenderDeathTest, WithoutEglThumbnailsAreTheClearColourWithOneLogLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShootTwiceWithoutEgl(), ::testing::ExitedWithCode(0), "plain=1 lines=1");
}
