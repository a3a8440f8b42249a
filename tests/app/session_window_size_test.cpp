// The window opens at the stored size, or at the default one when the stored
// size is unusable. Runs where there is a display (CI runs it under Xvfb).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Session.h"
#include "platform/io/Files.h"
#include "platform/render/Window.h"

using namespace ty;

TEST(SessionWindow, StoredSizeIsUsedOnlyWhenItIsUsable) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    struct Case {
        int storedWidth, storedHeight, width, height;
    };
    const Case cases[] = {{800, 600, 800, 600}, {100000, -3, 1280, 720}, {0, 1, 1280, 720}};
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("ty_window_size." + std::to_string(getpid())))
            .string();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedWidth) + "x" + std::to_string(c.storedHeight));
        std::filesystem::remove_all(dir);
        files::CreateDirectory(dir + "/settings");
        ASSERT_TRUE(files::WriteText(
            dir + "/settings/settings.json",
            "{\"WindowWidth\": {\"type\": \"int\", \"value\": " + std::to_string(c.storedWidth) +
                "}, \"WindowHeight\": {\"type\": \"int\", \"value\": " +
                std::to_string(c.storedHeight) + "}}"));
        app::SessionOptions o;
        o.dataDir = dir;
        o.headless = false;
        app::Session s(o);
        ASSERT_TRUE(s.ok()) << s.error();
        EXPECT_EQ(s.window()->width(), c.width);
        EXPECT_EQ(s.window()->height(), c.height);
    }
    std::filesystem::remove_all(dir);
}
