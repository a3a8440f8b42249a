// The Playground in a real window: the picture is not blank and the interface
// is drawn over it. Runs where there is a display (CI runs it under Xvfb).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/Session.h"
#include "platform/core/Core.h"
#include "platform/io/Files.h"
#include "platform/io/Png.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

using namespace ty;

namespace {

// The frame between request and check is what produces the picture. A failed step marks the test
// as failed and yields an empty image, so the caller's size checks stop it before pixels are
// compared.
RgbaImage Shot(app::Session& s, const std::string& path) {
    EXPECT_TRUE(s.renderer()->RequestScreenshot(path));
    s.engine().Frame(1.0 / 60.0);
    EXPECT_TRUE(s.renderer()->lastScreenshotOk());
    auto bytes = files::ReadBytes(path);
    EXPECT_TRUE(bytes.has_value());
    auto img = bytes ? DecodePng(*bytes) : std::nullopt;
    EXPECT_TRUE(img.has_value());
    return img ? *img : RgbaImage{};
}

}  // namespace

TEST(RenderSmoke, PlaygroundRendersWithItsInterface) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // Per process: test runs of other checkouts may share this machine.
    std::string dir =
        (std::filesystem::temp_directory_path() / ("ty_render_smoke." + std::to_string(getpid())))
            .string();
    std::filesystem::remove_all(dir);
    app::SessionOptions o;
    o.dataDir = dir;
    o.headless = false;
    o.width = 1280;
    o.height = 720;
    app::Session s(o);
    ASSERT_TRUE(s.ok()) << s.error();
    ASSERT_TRUE(s.engine().LoadSceneNow("Playground"));
    for (int i = 0; i < 30; ++i) s.engine().Frame(1.0 / 60.0);

    RgbaImage withUi = Shot(s, dir + "/with_ui.png");
    ASSERT_EQ(withUi.width, 1280);
    ASSERT_EQ(withUi.height, 720);
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < withUi.rgba.size(); i += 4 * 97)
        colours.insert(withUi.rgba[i] | withUi.rgba[i + 1] << 8 | withUi.rgba[i + 2] << 16);
    EXPECT_GT(colours.size(), 200u) << "the picture looks blank";

    for (Canvas* c : s.engine().FindObjectsOfType<Canvas>()) c->gameObject().SetActive(false);
    RgbaImage noUi = Shot(s, dir + "/without_ui.png");
    ASSERT_EQ(noUi.rgba.size(), withUi.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i + 3 < noUi.rgba.size(); i += 4) {
        int d = std::abs(noUi.rgba[i] - withUi.rgba[i]) +
                std::abs(noUi.rgba[i + 1] - withUi.rgba[i + 1]) +
                std::abs(noUi.rgba[i + 2] - withUi.rgba[i + 2]);
        if (d > 60) ++differing;
    }
    // The buttons and the joystick cover well over 2 % of the screen.
    EXPECT_GT(differing, static_cast<size_t>(1280 * 720 / 50)) << "no interface in the picture";
    std::filesystem::remove_all(dir);
}
