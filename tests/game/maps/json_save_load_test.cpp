#include "../editor/EditorScene.h"
#include "game/maps/LevelCodec.h"
#include "game/maps/MapFolders.h"
#include "game/maps/MapLibrary.h"
#include "platform/io/Files.h"
#include "platform/io/TempDir.h"

using namespace ty;
using namespace ty::testing;

namespace {

struct JsonSaveLoadTest : EditorFixture {
    JsonSaveLoad& doc() { return *scene.doc; }
    EditorController& ctl() { return *scene.ctl; }
};

TEST_F(JsonSaveLoadTest, PlacingAgainUpdatesTheEntryInItsPlace) {
    EditorObject* a = scene.Place({1, 1, 0});
    EditorObject* b = scene.Place({2, 1, 0});
    EditorObject* c = scene.Place({3, 1, 0});
    ASSERT_EQ(Entries().size(), 3u);

    scene.PickUp(*a);
    scene.AimAt({4, 1, 6});
    Frames(1);
    ctl().RotateObject({0, 1, 0}, -0.25f);  // +45 degrees
    ctl().PlaceObject();
    ASSERT_EQ(Entries().size(), 3u);
    EXPECT_EQ(Entries()[0].uid, a->uid);
    EXPECT_EQ(Entries()[1].uid, b->uid);
    EXPECT_EQ(Entries()[2].uid, c->uid);
    ExpectNear(Entries()[0].pos, {4, 1, 6});
    ExpectNear(Entries()[0].rot, {0, 45, 0});
    EXPECT_EQ(Entries()[0].id, 1);
    EXPECT_EQ(Entries()[0].type, 0);
}

TEST_F(JsonSaveLoadTest, EntriesAreRelativeToTheContainer) {
    scene.container->setPosition({10, 0, 0});
    EditorObject* a = scene.Place({12, 1, 0});
    ASSERT_EQ(Entries().size(), 1u);
    ExpectNear(Entries()[0].pos, {2, 1, 0});
    ExpectNear(a->transform().localPosition(), {2, 1, 0});
}

TEST_F(JsonSaveLoadTest, DeleteRemovesTheFirstMatchOnly) {
    doc()._Level.Objects = {
        {1, 0, "same", {}, {}}, {2, 0, "other", {}, {}}, {3, 0, "same", {}, {}}};
    doc().RemoveObject("same");
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries()[0].uid, "other");
    EXPECT_EQ(Entries()[1].id, 3);
    doc().RemoveObject("absent");
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(JsonSaveLoadTest, LoadRebuildsTheMapAndKeepsWhatItCannotBuild) {
    Level level;
    level.Scene = "Yard";
    level.CreateDate = "2024-01-02";
    level.Spawner = {{4, 0, -3}, {0, 270, 0}};
    level.Objects = {
        {1, 0, "crateUid0000001", {1, 0.5f, 2}, {0, 90, 0}},
        {9, 0, "noSuchTemplate1", {0, 0, 0}, {0, 0, 0}},
        {1, 1, "walkerUid000001", {-3, 0, 7}, {10, 20, 30}},
        {1, 4, "noSuchKind00001", {0, 0, 0}, {0, 0, 0}},
    };
    doc().Load(level);
    ExpectNear(spawner->transform().position(), {4, 0, -3});
    ExpectSameRotation(spawner->transform().rotation(), Quaternion::Euler(0, 270, 0));

    std::vector<EditorObject*> placed = scene.Placed();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->uid, "crateUid0000001");
    EXPECT_EQ(placed[0]->_type, EditorObjectType::object_place);
    ExpectNear(placed[0]->transform().localPosition(), {1, 0.5f, 2});
    ExpectSameRotation(placed[0]->transform().rotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(placed[1]->uid, "walkerUid000001");
    EXPECT_EQ(placed[1]->_type, EditorObjectType::enemy);
    ExpectSameRotation(placed[1]->transform().rotation(), Quaternion::Euler(10, 20, 30));
    // Loading adds nothing: the four entries are the file's, unknown ones included.
    ASSERT_EQ(Entries().size(), 4u);
    EXPECT_EQ(Entries()[1].uid, "noSuchTemplate1");
    EXPECT_EQ(Entries()[3].type, 4);
    EXPECT_EQ(doc()._Level.CreateDate, "2024-01-02");

    // Placing a loaded object updates its entry; a copy of it gets a new one.
    scene.PickUp(*placed[1]);
    scene.AimAt({-3, 0, 9});
    Frames(1);
    ctl().PlaceObject();
    ASSERT_EQ(Entries().size(), 4u);
    EXPECT_EQ(Entries()[2].uid, "walkerUid000001");
    ExpectNear(Entries()[2].pos, {-3, 0, 9});
    ExpectNear(Entries()[2].rot, {10, 20, 30}, 1e-3f);

    ctl().SetSelectable(&placed[0]->transform());
    ctl().CopyObject();
    EditorObject* copy = ctl().heldObject();
    ASSERT_NE(copy, nullptr);
    ctl().PlaceObject();
    ASSERT_EQ(Entries().size(), 5u);
    EXPECT_EQ(Entries()[4].uid, copy->uid);
    EXPECT_NE(copy->uid, "crateUid0000001");
    EXPECT_EQ(Entries()[4].id, 1);
    ExpectNear(Entries()[4].rot, {0, 90, 0}, 1e-3f);

    // Clearing empties the list; the spawn point stays where the file put it.
    ctl().ClearMap();
    EXPECT_TRUE(Entries().empty());
    ExpectNear(doc()._Level.Spawner.pos, {4, 0, -3});
    ExpectNear(spawner->transform().position(), {4, 0, -3});
}

// The file side: the map folder under a temporary data directory.
struct MapFileTest : JsonSaveLoadTest {
    ty::testing::TempDir data;
    void SetUp() override {
        JsonSaveLoadTest::SetUp();
        MapFolders::Set(e, {data.Path(), ""});
        doc().sceneName = "Yard";
    }
    std::string PathOf(const std::string& name) const {
        return MapFilePath(data.Path(), "Yard", name);
    }
    Level Written(const std::string& name) const {
        std::string error;
        std::optional<Level> level = ReadLevelFile(PathOf(name), &error);
        EXPECT_TRUE(level) << error;
        return level.value_or(Level{});
    }
};

TEST_F(MapFileTest, ASavedMapOpensAsTheSameMap) {
    doc()._Level.CreateDate = "2025-03-04 10:00";
    doc()._Level.EditDate = "2025-03-05 11:00";
    scene.Place({1, 1, 0});
    EditorObject* b = scene.Place({2, 1, 3});
    scene.PickUp(*b);
    ctl().RotateObject({0, 1, 0}, -0.5f);
    ctl().PlaceObject();
    const std::string uidB = b->uid;
    spawner->transform().setPosition({5, 0, -2});
    ASSERT_TRUE(doc().SaveMap("Mine"));
    EXPECT_EQ(doc().filePath, PathOf("Mine"));

    Level saved = Written("Mine");
    EXPECT_EQ(saved.Scene, "Yard");
    EXPECT_EQ(saved.CreateDate, "2025-03-04 10:00");
    EXPECT_EQ(saved.EditDate, "2025-03-05 11:00");
    ExpectNear(saved.Spawner.pos, {5, 0, -2});
    ASSERT_EQ(saved.Objects.size(), 2u);
    EXPECT_EQ(saved.Objects[1].uid, uidB);
    ExpectNear(saved.Objects[1].rot, {0, 90, 0}, 1e-3f);

    // A fresh scene opening the file builds the same objects.
    ctl().ClearMap();
    spawner->transform().setPosition({0, 0, 0});
    doc().fileName = "Mine";
    doc().filePath = PathOf("Mine");
    ASSERT_TRUE(doc().OpenFile());
    std::vector<EditorObject*> placed = scene.Placed();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1]->uid, uidB);
    ExpectNear(placed[1]->transform().localPosition(), {2, 1, 3});
    ExpectNear(spawner->transform().position(), {5, 0, -2});
    EXPECT_EQ(doc()._Level.CreateDate, "2025-03-04 10:00");
}

TEST_F(MapFileTest, AutosaveKeepsShippedAndUnreadableFilesWhole) {
    struct Case {
        const char* opened;
        const char* fileText;  // nullptr: a good map is written first
        const char* target;
    };
    const Case cases[] = {
        {"Yard Default", nullptr, "Yard AUTOSAVE"},
        {"yard MODIFIED 2", nullptr, "Yard AUTOSAVE"},
        {"Mine", nullptr, "Mine"},
        {"Broken", "not a map at all", "Yard AUTOSAVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        const std::string before = c.fileText ? std::string(c.fileText)
                                              : EncodeLevelFile(Level{"Yard", "", "", {}, {}, ""});
        ASSERT_TRUE(files::CreateDirectory(MapFolder(data.Path(), "Yard")));
        ASSERT_TRUE(files::WriteText(PathOf(c.opened), before));
        files::Delete(PathOf("Yard AUTOSAVE"));
        doc().fileName = c.opened;
        doc().filePath = PathOf(c.opened);
        EXPECT_EQ(doc().OpenFile(), c.fileText == nullptr);
        EXPECT_EQ(doc().openError().empty(), c.fileText == nullptr);
        scene.Place({1, 1, 0});
        ASSERT_TRUE(doc().Autosave());
        EXPECT_EQ(doc().filePath, PathOf(c.target));
        EXPECT_EQ(Written(c.target).Objects.size(), scene.Placed().size());
        if (std::string(c.target) != c.opened) EXPECT_EQ(files::ReadText(PathOf(c.opened)), before);
        ctl().ClearMap();
    }
}

struct NoDocumentTest : EditorFixture {
    bool withDocument() const override { return false; }
};

TEST_F(NoDocumentTest, TheEditorEditsTheSceneAlone) {
    EditorObject* a = scene.Place({1, 1, 0});
    scene.Place({2, 1, 0});
    scene.PickUp(*a);
    scene.ctl->DeleteObject();
    EXPECT_EQ(scene.Placed().size(), 1u);
    scene.ctl->ClearMap();
    EXPECT_TRUE(scene.Placed().empty());
    EXPECT_TRUE(ui->isNeedSave);
}

}  // namespace
