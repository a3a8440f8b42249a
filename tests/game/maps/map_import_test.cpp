// Importing a shared map: checked in full before anything is copied, copied
// byte for byte under its own name, never over a shipped name or another map.
#include <gtest/gtest.h>

#include "game/maps/LevelCodec.h"
#include "game/maps/MapImport.h"
#include "game/maps/MapLibrary.h"
#include "platform/io/Base64.h"
#include "platform/io/Files.h"
#include "platform/io/TempDir.h"

namespace ty {
namespace {

const std::vector<std::string> kScenes{"Yard", "Dock"};

struct MapImportTest : ::testing::Test {
    testing::TempDir data, inbox;

    std::string Shared(const std::string& name, const std::string& content) {
        const std::string path = inbox / name;
        EXPECT_TRUE(files::WriteText(path, content));
        return path;
    }
    static std::string GoodMap(const std::string& scene = "Yard") {
        Level level;
        level.Scene = scene;
        level.Objects.push_back({1, 0, "abcdefghijklmno", {1, 0, 2}, {0, 90, 0}});
        return EncodeLevelFile(level);
    }
};

TEST_F(MapImportTest, ABadFileIsRefusedWithOneReasonAndNothingIsCopied) {
    const std::string good = GoodMap();
    struct Case {
        const char* name;
        std::string content;
        const char* reason;  // part of the one line
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "not"},
        {"not base64", "%%%% this is no map %%%%", "not Base64"},
        {"wrong scene", GoodMap("Moon"), "is not a map scene of this game"},
        {"bad uid", EncodeLevelText(R"({"Scene":"Yard","Objects":[{"id":1,"uid":"x"}]})"), ".uid"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapImport r = ImportSharedMap(data.Path(),
                                      Shared(std::string(c.name) + ".level", c.content), kScenes);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message.rfind("Map not imported: ", 0), 0u) << r.message;
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
    }
    EXPECT_TRUE(data.Entries().empty());
    // A file that is not there.
    EXPECT_FALSE(ImportSharedMap(data.Path(), inbox / "missing.level", kScenes).ok);
}

TEST_F(MapImportTest, AGoodFileIsCopiedAsItIsUnderAFreeName) {
    const std::string content = GoodMap();
    const std::string path = Shared("Harbour run.level", content);
    // Imported three times: its own name, then numbered names beside it.
    for (const char* expected : {"Harbour run", "Harbour run (2)", "Harbour run (3)"}) {
        MapImport r = ImportSharedMap(data.Path(), path, kScenes);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.scene, "Yard");
        EXPECT_EQ(r.mapName, expected);
        EXPECT_EQ(*files::ReadText(MapFilePath(data.Path(), "Yard", expected)), content);
    }
}

TEST_F(MapImportTest, AShippedNameIsNeverTakenNorWrittenOver) {
    ASSERT_TRUE(files::CreateDirectory(MapFolder(data.Path(), "Yard")));
    const std::string shippedPath = MapFilePath(data.Path(), "Yard", "Yard Default");
    ASSERT_TRUE(files::WriteText(shippedPath, "shipped"));
    MapImport r = ImportSharedMap(data.Path(), Shared("Yard Default.level", GoodMap()), kScenes);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.mapName, "Yard");
    EXPECT_EQ(*files::ReadText(shippedPath), "shipped");
    // "Modified" in a shared name would make it a locked variant; it goes too.
    r = ImportSharedMap(data.Path(), Shared("my modified.level", GoodMap()), kScenes);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.mapName, "my");
}

TEST_F(MapImportTest, WithoutADataFolderNothingIsWritten) {
    MapImport r = ImportSharedMap("", Shared("a.level", GoodMap()), kScenes);
    EXPECT_FALSE(r.ok);
}

}  // namespace
}  // namespace ty
