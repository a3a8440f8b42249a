// A saved map's thumbnail is the spawner's camera picture, drawn for real by a headless
// renderer through off-screen GL. Skipped where EGL offers no context.
#include "../editor/EditorScene.h"
#include "game/maps/LevelCodec.h"
#include "game/maps/MapFolders.h"
#include "game/maps/MapLibrary.h"
#include "platform/core/Log.h"
#include "platform/io/Base64.h"
#include "platform/io/Png.h"
#include "platform/io/TempDir.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"

using namespace ty;
using namespace ty::testing;

namespace {

struct MapThumbnailTest : EditorFixture {
    TempDir data;
    void SetUp() override {
        EditorFixture::SetUp();
        e.AddSystem(std::make_unique<Renderer>(
            nullptr, RendererOptions{.ui = false, .offscreenWhenHeadless = true}));
        MapFolders::Set(e, {data.Path(), ""});
        scene.doc->sceneName = "Yard";
        // The thumbnail camera 5 m behind the spawn, kept off as the spawner keeps it.
        GameObject* camObj = e.CreateGameObject("ScreenShootCamera");
        camObj->transform().setPosition({0, 1, -5});
        auto* cam = camObj->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0, 0, 1, 1);
        cam->setEnabled(false);
        spawner->_ScreenShootCamera = Ref<GameObject>(camObj);
        // A red box above the camera's line of sight.
        GameObject* box = e.CreateGameObject("Box");
        box->transform().setPosition({0, 2.2f, 0});
        box->AddComponent<MeshFilter>(Primitives::Cube(Color(1, 0, 0, 1)));
        box->AddComponent<MeshRenderer>()->material.unlit = true;
    }
};

TEST_F(MapThumbnailTest, TheSavedThumbnailIsAnUprightOpaquePictureOfTheScene) {
    LogCapture cap;
    ASSERT_TRUE(scene.doc->SaveMap("Thumb"));
    if (cap.Contains("no off-screen GL")) GTEST_SKIP() << "EGL offers no off-screen context here";
    std::string error;
    std::optional<Level> level = ReadLevelFile(MapFilePath(data.Path(), "Yard", "Thumb"), &error);
    ASSERT_TRUE(level) << error;
    std::optional<std::vector<uint8_t>> png = Base64Decode(level->LevelImage);
    ASSERT_TRUE(png);
    std::optional<RgbaImage> img = DecodePng(*png, &error);
    ASSERT_TRUE(img) << error;
    ASSERT_EQ(img->width, 450);
    ASSERT_EQ(img->height, 325);
    auto px = [&](int x, int y) { return &img->rgba[(static_cast<size_t>(y) * 450 + x) * 4]; };
    // The box, 1.2 m above the line of sight at 5 m, shows about 70 px above the middle.
    EXPECT_EQ(px(225, 92)[0], 255);
    EXPECT_EQ(px(225, 92)[2], 0);
    EXPECT_EQ(px(225, 250)[0], 0);  // the clear colour below
    EXPECT_EQ(px(225, 250)[2], 255);
    EXPECT_EQ(px(225, 92)[3], 255);
    EXPECT_EQ(px(225, 250)[3], 255);
}

}  // namespace
