#include <functional>
#include <map>
#include <stdexcept>

#include "../GameFixture.h"
#include "EditorScene.h"
#include "game/editor/EditHistory.h"

using namespace ty;
using namespace ty::testing;

namespace {

// What undo and redo must bring back: the document, every placed object's
// local pose by uid, and the spawn point.
struct MapSnapshot {
    std::vector<ObjectSpawned> entries;
    std::map<std::string, std::pair<Vector3, Quaternion>> objects;
    Vector3 spawnPos;
    Quaternion spawnRot;
};

MapSnapshot Take(const EditorScene& s, const Spawner& spawner) {
    MapSnapshot m;
    if (s.doc) m.entries = s.doc->_Level.Objects;
    for (EditorObject* eo : s.Placed())
        m.objects[eo->uid] = {eo->transform().localPosition(), eo->transform().localRotation()};
    m.spawnPos = spawner.transform().position();
    m.spawnRot = spawner.transform().rotation();
    return m;
}

void ExpectSame(const MapSnapshot& want, const MapSnapshot& got) {
    ASSERT_EQ(got.entries.size(), want.entries.size());
    for (size_t i = 0; i < want.entries.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "entry " << i);
        const ObjectSpawned &w = want.entries[i], &g = got.entries[i];
        EXPECT_EQ(g.uid, w.uid);
        EXPECT_EQ(g.id, w.id);
        EXPECT_EQ(g.type, w.type);
        EXPECT_EQ(g.pos, w.pos);  // entries come back as they were, bit for bit
        EXPECT_EQ(g.rot, w.rot);
    }
    ASSERT_EQ(got.objects.size(), want.objects.size());
    for (const auto& [uid, pose] : want.objects) {
        SCOPED_TRACE(uid);
        auto it = got.objects.find(uid);
        ASSERT_NE(it, got.objects.end());
        ExpectNear(it->second.first, pose.first);
        ExpectSameRotation(it->second.second, pose.second);
    }
    ExpectNear(got.spawnPos, want.spawnPos);
    ExpectSameRotation(got.spawnRot, want.spawnRot);
}

struct EditHistoryTest : EditorFixture {
    EditorController& ctl() { return *scene.ctl; }
    EditorObject& Obj(const std::string& uid) {
        EditorObject* eo = ctl().FindPlaced(uid);
        if (!eo) throw std::runtime_error("no placed object carries uid " + uid);  // fails the test
        return *eo;
    }
    void MoveTo(EditorObject& eo, Vector3 p) {
        scene.PickUp(eo);
        scene.AimAt(p);
        Frames(1);
        ctl().PlaceObject();
    }
};

TEST_F(EditHistoryTest, EveryEditUndoesAndRedoesToTheMapItLeft) {
    std::string a, b, c;
    struct Op {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Op> ops = {
        {"spawn A",
         [&] {
             a = scene.Place({-4, 1, 0})->uid;
         }},
        {"spawn walker B",
         [&] {
             b = scene.Place({0, 1, 0}, EditorObjectType::enemy)->uid;
         }},
        {"spawn C",
         [&] {
             c = scene.Place({4, 1, 0})->uid;
         }},
        {"move A",
         [&] {
             MoveTo(Obj(a), {-4, 1, 6});
         }},
        {"rotate B",
         [&] {
             scene.PickUp(Obj(b));
             ctl().RotateObject({0, 1, 0}, 0.5f);
             ctl().RotateObject({1, 0, 0}, 0.25f);
             ctl().PlaceObject();
         }},
        {"copy C",
         [&] {
             ctl().SetSelectable(&Obj(c).transform());
             ctl().CopyObject();
             Frames(1);
             ctl().PlaceObject();
         }},
        {"move the spawn point",
         [&] {
             MoveTo(*scene.spawnPoint, {6, 0, 6});
         }},
        {"delete B",
         [&] {
             scene.PickUp(Obj(b));
             scene.AimAt({0, 3, 3});  // carried away first: undo puts it back where it was placed
             Frames(1);
             ctl().DeleteObject();
         }},
        {"clear", [&] { ctl().ClearMap(); }},
    };
    std::vector<MapSnapshot> after = {Take(scene, *spawner)};
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        op.run();
        Frames(1);
        after.push_back(Take(scene, *spawner));
        EXPECT_EQ(ctl().history().undoCount(), after.size() - 1);
    }
    ASSERT_EQ(after[6].entries.size(), 4u);
    ASSERT_TRUE(after.back().entries.empty());

    for (size_t k = ops.size(); k > 0; --k) {
        SCOPED_TRACE(::testing::Message() << "undo " << ops[k - 1].name);
        ui->isNeedSave = false;
        ASSERT_TRUE(ctl().Undo());
        EXPECT_TRUE(ui->isNeedSave);
        Frames(1);
        ExpectSame(after[k - 1], Take(scene, *spawner));
    }
    EXPECT_FALSE(ctl().Undo());
    for (size_t k = 1; k <= ops.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << "redo " << ops[k - 1].name);
        ASSERT_TRUE(ctl().Redo());
        Frames(1);
        ExpectSame(after[k], Take(scene, *spawner));
    }
    EXPECT_FALSE(ctl().Redo());
    // Undone twice over, the clear brings back objects made anew: they still answer to edits.
    ASSERT_TRUE(ctl().Undo());
    MoveTo(Obj(a), {-6, 1, 6});
    EXPECT_EQ(scene.doc->_Level.Objects[0].uid, a);
    ExpectNear(scene.doc->_Level.Objects[0].pos, {-6, 1, 6});
}

TEST_F(EditHistoryTest, UndoWhileCarryingPutsTheCarryDownAndTakesItBack) {
    EditorObject* a = scene.Place({2, 1, 0});
    scene.PickUp(*a);
    scene.AimAt({2, 1, 5});
    Frames(1);
    EXPECT_FALSE(ctl().Redo());  // refused while carrying
    ASSERT_TRUE(ctl().Undo());
    EXPECT_FALSE(ctl().isObjectSelected());
    ExpectNear(a->transform().position(), {2, 1, 0});
    ExpectNear(Entries()[0].pos, {2, 1, 0});
    ASSERT_TRUE(ctl().Redo());
    ExpectNear(a->transform().position(), {2, 1, 5});

    // A carry that the spawn area refuses to put down refuses the undo.
    ctl().SpawnObject(1, EditorObjectType::object_place);
    spawner->isCanPlace = false;
    EXPECT_FALSE(ctl().Undo());
    EXPECT_TRUE(ctl().isObjectSelected());
    EXPECT_EQ(Entries().size(), 1u);
    // Once free, undo takes the new object away again.
    spawner->isCanPlace = true;
    ASSERT_TRUE(ctl().Undo());
    Frames(1);
    EXPECT_EQ(scene.Placed().size(), 1u);
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(EditHistoryTest, ANewEditDropsTheRedoBranchAndTheDepthIsBounded) {
    ctl().SetHistoryDepth(3);
    for (int i = 0; i < 5; ++i) scene.Place({float(i), 1, 0});
    EXPECT_EQ(ctl().history().undoCount(), 3u);
    ASSERT_TRUE(ctl().Undo());
    ASSERT_TRUE(ctl().Undo());
    EXPECT_EQ(ctl().history().redoCount(), 2u);
    scene.Place({0, 1, 9});
    EXPECT_EQ(ctl().history().redoCount(), 0u);
    EXPECT_FALSE(ctl().Redo());
    EXPECT_EQ(Entries().size(), 4u);  // five, two undone, one more
    // Only three steps are kept: the two oldest placements stay.
    while (ctl().Undo()) {
    }
    Frames(1);
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_EQ(scene.Placed().size(), 2u);
    // Picking up and putting down on the spot is no step.
    scene.PickUp(*scene.Placed()[0]);
    ctl().PlaceObject();
    EXPECT_EQ(ctl().history().undoCount(), 0u);
}

TEST(EditHistoryList, StepsComeBackInOrderAndPushDropsTheRedoBranch) {
    EditHistory h(2);
    auto step = [](const char* uid) {
        EditStep s;
        s.uids = {uid};
        return s;
    };
    EXPECT_EQ(h.StepBack(), nullptr);
    h.Push(step("a"));
    h.Push(step("b"));
    h.Push(step("c"));  // "a" falls off
    ASSERT_EQ(h.undoCount(), 2u);
    EXPECT_EQ(h.StepBack()->uids[0], "c");
    EXPECT_EQ(h.StepBack()->uids[0], "b");
    EXPECT_EQ(h.StepBack(), nullptr);
    EXPECT_EQ(h.StepForward()->uids[0], "b");
    h.Push(step("d"));
    EXPECT_EQ(h.redoCount(), 0u);
    EXPECT_EQ(h.StepBack()->uids[0], "d");
    EXPECT_EQ(h.StepBack()->uids[0], "b");
}

// The history lives through a map test: play resets and destroys objects, the
// editor comes back, and undo and redo still work by uid.
struct EditHistoryRoundTrip : GameFixture {
    EditorScene scene;
    void SetUp() override {
        GameFixture::SetUp();
        scene.Build(e, *spawner);
        gm->ActiveEditor();
        Frames(1);  // the spawn area is checked
        ASSERT_TRUE(spawner->isCanPlace);
    }
};

TEST_F(EditHistoryRoundTrip, UndoAfterAMapTestRebuildsWhatPlayDestroyed) {
    EditorObject* a = scene.Place({-3, 1, 5});
    EditorObject* b = scene.Place({3, 1, 5});
    std::string aUid = a->uid, bUid = b->uid;
    scene.PickUp(*a);
    scene.AimAt({-3, 1, 8});
    Frames(1);
    scene.ctl->PlaceObject();
    ASSERT_EQ(scene.ctl->history().undoCount(), 3u);

    gm->ActivePlayer();
    Frames(5);
    e.Destroy(&b->gameObject());             // broken during play
    a->transform().setPosition({0, 5, 20});  // pushed around during play
    Frames(5);
    gm->ActiveEditor();
    Frames(1);
    EXPECT_EQ(scene.ctl->history().undoCount(), 3u);

    ASSERT_TRUE(scene.ctl->Undo());  // the move of A
    EditorObject* a2 = scene.ctl->FindPlaced(aUid);
    ASSERT_NE(a2, nullptr);
    ExpectNear(a2->transform().localPosition(), {-3, 1, 5});
    ASSERT_TRUE(scene.ctl->Undo());  // B's placement: it is already gone
    EXPECT_EQ(scene.doc->IndexOf(bUid), -1);
    EXPECT_EQ(scene.ctl->FindPlaced(bUid), nullptr);
    Frames(1);
    ASSERT_TRUE(scene.ctl->Redo());  // B comes back from its template
    EditorObject* b2 = scene.ctl->FindPlaced(bUid);
    ASSERT_NE(b2, nullptr);
    ExpectNear(b2->transform().localPosition(), {3, 1, 5});
    EXPECT_EQ(scene.doc->IndexOf(bUid), 1);
    ASSERT_TRUE(scene.ctl->Redo());
    ExpectNear(scene.ctl->FindPlaced(aUid)->transform().localPosition(), {-3, 1, 8});
    EXPECT_EQ(scene.doc->_Level.Objects.size(), 2u);
    EXPECT_EQ(scene.Placed().size(), 2u);
}

}  // namespace
