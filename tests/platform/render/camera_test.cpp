#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

using namespace ty;

namespace {

// Compares per component with an absolute tolerance. EXPECT rather than ASSERT lets one failure
// report all three axes, tagged with the label.
void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct CameraFixture : ::testing::Test {
    Engine e;
    Camera* cam = nullptr;
    void SetUp() override {
        Screen::SetSize(e, 1280, 720);
        GameObject* g = e.CreateGameObject("cam");
        g->transform().setPosition({1.0f, 2.0f, -5.0f});
        g->transform().setEulerAngles({20.0f, 30.0f, 5.0f});
        cam = g->AddComponent<Camera>();
    }
};

}  // namespace

TEST_F(CameraFixture, WorldToScreenAndBackRoundTripsForPerspectiveAndOrthographic) {
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (Vector3 p : {Vector3(0, 0, 0), Vector3(3, 1, 4), Vector3(-2, 5, 10)}) {
            Vector3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f, ortho ? "ortho" : "perspective");
            // The ray through the screen point passes through the world point.
            Ray r = cam->ScreenPointToRay(s);
            // Projecting the offset onto the ray direction gives the distance to the closest point
            // on its line, so GetPoint(along) equals p only when the line really passes through p.
            Vector3 toP = p - r.origin;
            float along = Vector3::Dot(toP, r.direction);
            ExpectNear(r.GetPoint(along), p, 2e-3f, "ray");
        }
    }
}

TEST_F(CameraFixture, ScreenPointsUseABottomLeftOriginAndDistanceAlongForward) {
    const Transform& t = cam->transform();
    Vector3 centre = cam->WorldToScreenPoint(t.position() + t.forward() * 7.0f);
    EXPECT_NEAR(centre.x, 640.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
    // Screen z is the distance along forward in world units, here the same 7 that was put in.
    EXPECT_NEAR(centre.z, 7.0f, 1e-4f);
    // Up in the world is up on the screen, right is right.
    Vector3 above = cam->WorldToScreenPoint(t.position() + t.forward() * 7.0f + t.up());
    Vector3 right = cam->WorldToScreenPoint(t.position() + t.forward() * 7.0f + t.right());
    EXPECT_GT(above.y, centre.y);
    EXPECT_GT(right.x, centre.x);
    // The top edge of a 60° view at 7 m is 7·tan(30°) above the centre.
    Vector3 topEdge = cam->ViewportToWorldPoint({0.5f, 1.0f, 7.0f});
    // Both points lie on the plane 7 units ahead, so their distance is purely vertical: 7 x 0.577,
    // about 4.04.
    EXPECT_NEAR(Vector3::Distance(topEdge, t.position() + t.forward() * 7.0f),
                7.0f * std::tan(30.0f * Mathf::Deg2Rad), 1e-3f);
}

TEST_F(CameraFixture, ViewMatrixPutsPointsAheadOnNegativeGlZ) {
    Matrix4x4 v = cam->worldToCameraMatrix();
    const Transform& t = cam->transform();
    Vector3 ahead = v.MultiplyPoint3x4(t.position() + t.forward() * 3.0f);
    // View space looks down its negative Z while the transform's forward is positive, so 3 units
    // ahead becomes z = -3; x keeps its sign.
    ExpectNear(ahead, {0, 0, -3}, 1e-4f, "ahead");
    ExpectNear(v.MultiplyPoint3x4(t.position() + t.right()), {1, 0, 0}, 1e-4f, "right");
}

TEST_F(CameraFixture, MainIsTheHighestDepthActiveScreenCamera) {
    GameObject* g2 = e.CreateGameObject("cam2");
    auto* high = g2->AddComponent<Camera>();
    high->depth = 5;
    auto* offscreen = e.CreateGameObject("thumb")->AddComponent<Camera>();
    offscreen->depth = 10;
    // With depth 10 this camera would win on depth alone; having a target texture is what rules it
    // out.
    offscreen->targetTexture = std::make_shared<RenderTexture>(4, 4);
    EXPECT_EQ(Camera::main(e), high);
    g2->SetActive(false);
    EXPECT_EQ(Camera::main(e), cam);
    // Only the texture camera is still active now, and it must not be used as a fallback, hence
    // null.
    cam->setEnabled(false);
    EXPECT_EQ(Camera::main(e), nullptr);
}

TEST(NullRenderer, RunsOverlaysAndFillsRenderTexturesWithTheClearColour) {
    Engine e;
    auto* r = e.AddSystem(std::make_unique<Renderer>());
    int calls = 0;
    int id = r->AddOverlay([&] { ++calls; });
    EXPECT_NE(r->Font(30, true), nullptr);
    e.Frame(1.0f / 60.0f);
    e.Frame(1.0f / 60.0f);
    // Two frames, two calls: an overlay runs once per frame until its id is removed.
    EXPECT_EQ(calls, 2);
    r->RemoveOverlay(id);
    e.Frame(1.0f / 60.0f);
    EXPECT_EQ(calls, 2);

    // The capture has to exist before the request so that it sees the message logged by it.
    LogCapture cap;
    EXPECT_FALSE(r->RequestScreenshot("/tmp/never.png"));
    EXPECT_TRUE(cap.Contains("no screenshot"));

    auto* cam = e.CreateGameObject("thumb")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(1, 0, 0, 1);
    cam->targetTexture = std::make_shared<RenderTexture>(3, 2);
    EXPECT_EQ(cam->targetTexture->ReadPixels().rgba[0], 0);  // nothing drawn yet
    cam->Render();
    RgbaImage img = cam->targetTexture->ReadPixels();
    ASSERT_EQ(img.rgba.size(), 3u * 2u * 4u);
    // Bytes 20 and 21 are red and green of pixel 5, the last of the six, so the fill must have
    // reached the end of the image.
    EXPECT_EQ(img.rgba[20], 255);
    EXPECT_EQ(img.rgba[21], 0);
}

TEST(NullRenderer, SkyboxCamerasFillWithTheActiveEnvironmentsHorizon) {
    Engine e;
    e.AddSystem(std::make_unique<Renderer>(nullptr, RendererOptions{.ui = false}));
    auto* cam = e.CreateGameObject("thumb")->AddComponent<Camera>();
    cam->targetTexture = std::make_shared<RenderTexture>(2, 2);
    GameObject* envObj = e.CreateGameObject("env");
    envObj->AddComponent<Environment>()->settings.skyHorizon = Color(0, 1, 0, 1);
    cam->Render();
    // Index 1 is the green channel of the first pixel, matching the pure green horizon.
    EXPECT_EQ(cam->targetTexture->ReadPixels().rgba[1], 255);
    envObj->SetActive(false);
    cam->Render();
    // With no active environment the horizon comes from default RenderSettings. Converting through
    // Color32 applies the same rounding as the stored pixel.
    EXPECT_EQ(cam->targetTexture->ReadPixels().rgba[1],
              Color32::FromColor(RenderSettings{}.skyHorizon).g);
}
