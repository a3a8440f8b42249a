#include <set>

#include "EditorScene.h"
#include "game/maps/LevelCodec.h"
#include "platform/physics/Rigidbody.h"

using namespace ty;
using namespace ty::testing;

namespace {

struct EditorControllerTest : EditorFixture {
    EditorController& ctl() { return *scene.ctl; }
};

TEST_F(EditorControllerTest, SpawningOverARefusedPlacementLeavesTheFirstObjectHeldWhereItIs) {
    scene.AimAt({3, 1, 0});
    ctl().SpawnObject(1, EditorObjectType::object_place);
    EditorObject* first = ctl().heldObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->transform().parent()->gameObject(), &scene.container->gameObject());
    EXPECT_TRUE(scene.panels->placingOpen);

    spawner->isCanPlace = false;
    ui->isNeedSave = false;
    ctl().SpawnObject(1, EditorObjectType::enemy);
    EditorObject* second = ctl().heldObject();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->_type, EditorObjectType::enemy);
    EXPECT_EQ(first->gameObject().layer, kSelected);
    EXPECT_TRUE(first->EditorRotation->activeSelf());
    ExpectNear(first->transform().position(), {3, 1, 0});
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(ui->isNeedSave);  // the refused attempt counts as a change

    spawner->isCanPlace = true;
    ctl().PlaceObject();
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].uid, second->uid);
    EXPECT_EQ(Entries()[0].type, 1);
    EXPECT_EQ(second->gameObject().layer, kEditor);
    EXPECT_FALSE(second->EditorRotation->activeSelf());
    EXPECT_FALSE(ctl().isObjectSelected());
    EXPECT_FALSE(scene.panels->placingOpen);
}

TEST_F(EditorControllerTest, TheSpawnPointIsNeitherCopiedNorDeleted) {
    Vector3 camBefore = scene.eye->position();
    ctl().SetSelectable(&spawner->transform());
    EXPECT_TRUE(scene.panels->pickupEnabled);
    EXPECT_FALSE(scene.panels->copyEnabled);
    ctl().CopyObject();
    EXPECT_EQ(scene.container->childCount(), 0);
    EXPECT_FALSE(ctl().isObjectSelected());
    ExpectNear(scene.eye->position(), camBefore);

    ctl().PickupObject();
    ASSERT_TRUE(ctl().isObjectSelected());
    EXPECT_TRUE(ctl().isCurrentSpawner);
    EXPECT_FALSE(scene.panels->deleteShown);
    ctl().DeleteObject();
    Frames(1);
    EXPECT_TRUE(ctl().isObjectSelected());
    EXPECT_TRUE(static_cast<bool>(Spawner::instance));

    ctl().PlaceObject();
    EXPECT_EQ(spawner->gameObject().layer, kSpawner);
    EXPECT_TRUE(Entries().empty());  // the spawn point is no entry
}

TEST_F(EditorControllerTest, CopyingPutsANewObjectBesideTheSourceWithItsRotation) {
    EditorObject* source = scene.Place({0, 1, 0});
    source->transform().setRotation(Quaternion::Euler(0, 30, 0));
    scene.ctl->SetSelectable(&source->transform());
    EXPECT_TRUE(scene.panels->copyEnabled);
    Vector3 camBefore = scene.eye->position();
    ctl().CopyObject();
    EditorObject* copy = ctl().heldObject();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, source);
    ExpectNear(scene.eye->position(), camBefore + Vector3{1, 0, 0});
    ExpectSameRotation(copy->transform().rotation(), source->transform().rotation());
    EXPECT_NE(copy->uid, source->uid);
    ctl().PlaceObject();
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries()[1].uid, copy->uid);
}

TEST_F(EditorControllerTest, TheViewRayOnAChildPartPicksUpTheWholeObject) {
    EditorObject* crate = scene.Place({0, 0.5f, 0});
    // Level with the lid (1 m above the crate's centre), above the crate's own box.
    scene.eye->setPosition({0, 1.5f, -10});
    Frames(2);
    ASSERT_TRUE(ctl().selectableTransform);
    EXPECT_EQ(ctl().selectableTransform->gameObject().name, "Lid");
    ctl().PickupObject();
    EXPECT_EQ(ctl().heldObject(), crate);
    EXPECT_EQ(ctl().currentObjectTransform.get(), &crate->transform());
    EXPECT_EQ(crate->gameObject().layer, kSelected);

    ctl().PlaceObject();
    scene.eye->setPosition({0, 30, -10});  // nothing in view
    Frames(2);
    EXPECT_FALSE(ctl().selectableTransform);
    EXPECT_FALSE(scene.panels->pickupEnabled);
    ctl().PickupObject();
    EXPECT_FALSE(ctl().isObjectSelected());
}

TEST_F(EditorControllerTest, HeldObjectsFollowTheRayOrTheSurfaceUnderIt) {
    struct Case {
        const char* name;
        EditorObjectType type;  // the walker slides along surfaces, the crate does not
        float pitch;            // degrees down
        Vector3 expected;
    };
    // From (0, 2, -10): 45 degrees down meets the ground at z = -8, within the 8 m hold.
    const float d = 8.0f * 0.70710678f;
    const Case cases[] = {
        {"surface under the ray", EditorObjectType::enemy, 45, {0, 0, -8}},
        {"nothing under the ray hangs at the hold distance",
         EditorObjectType::enemy,
         0,
         {0, 2, -2}},
        {"a crate ignores the surface", EditorObjectType::object_place, 45, {0, 2 - d, -10 + d}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.eye->setPosition({0, 2, -10});
        scene.eye->setRotation(Quaternion::Euler(c.pitch, 0, 0));
        ctl().SpawnObject(1, c.type);
        ctl().FixedUpdate();
        ExpectNear(ctl().currentObjectTransform->position(), c.expected);
        ctl().DeleteObject();
    }
}

TEST_F(EditorControllerTest, AHeldObjectClosesItsFractionOfTheGapEachStepWhateverTheTimeScale) {
    struct Case {
        float speed, timeScale;
        float remaining;  // fraction of the gap left after one step
    };
    const Case cases[] = {{50, 1, 0.5f}, {50, 0.25f, 0.5f}, {25, 1, 0.75f},
                          {100, 1, 0},   {400, 1, 0},       {400, 0.1f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << " scale " << c.timeScale);
        e.time().timeScale = c.timeScale;
        e.time().fixedDeltaTime = 0.01f * c.timeScale;
        ctl().speedMoveGOInEditor = c.speed;
        scene.eye->setPosition({0, 2, -10});
        ctl().SpawnObject(1, EditorObjectType::object_place);
        Transform& held = *ctl().currentObjectTransform;
        Vector3 target = held.position();  // spawned on the target
        held.setPosition(target + Vector3{4, 0, 0});
        ctl().FixedUpdate();
        Vector3 p = held.position();
        EXPECT_NEAR(p.x - target.x, 4 * c.remaining, 1e-4f);
        if (c.remaining == 0) {
            EXPECT_EQ(p, target);  // lands exactly
        }
        ctl().DeleteObject();
    }
}

TEST_F(EditorControllerTest, RotationSlidersTurnByTheChangeTimesMinus180AboutAllowedAxes) {
    ctl().SpawnObject(1, EditorObjectType::object_place);  // Y only
    EXPECT_TRUE(scene.panels->sliderShown[1]);
    EXPECT_FALSE(scene.panels->sliderShown[0]);
    Transform& t = *ctl().currentObjectTransform;
    ctl().RotateObject({0, 1, 0}, 1);
    ExpectSameRotation(t.localRotation(), Quaternion::Euler(0, -180, 0));
    ctl().RotateObject({0, 1, 0}, 0.5f);
    ExpectSameRotation(t.localRotation(), Quaternion::Euler(0, -90, 0));
    ctl().RotateObject({0, 1, 0}, 0);
    ExpectSameRotation(t.localRotation(), Quaternion::identity());
    ctl().RotateObject({1, 0, 0}, 1);  // not allowed on a crate
    ExpectSameRotation(t.localRotation(), Quaternion::identity());
    // After a reset the slider's next value turns from 0, not from the last value.
    ctl().RotateObject({0, 1, 0}, 0.5f);
    ctl().ResetDelta();
    ctl().RotateObject({0, 1, 0}, 0.5f);
    ExpectSameRotation(t.localRotation(), Quaternion::Euler(0, -180, 0));

    ctl().PlaceObject();
    ctl().RotateObject({0, 1, 0}, 1);  // nothing held: nothing turns
    ExpectSameRotation(t.localRotation(), Quaternion::Euler(0, -180, 0));

    ctl().SpawnObject(1, EditorObjectType::enemy);  // every axis, each its own slider
    Transform& w = *ctl().currentObjectTransform;
    ctl().RotateObject({1, 0, 0}, 0.5f);
    ctl().RotateObject({0, 0, 1}, 0.5f);
    ExpectSameRotation(w.localRotation(),
                       Quaternion::Euler(-90, 0, 0) * Quaternion::Euler(0, 0, -90));
}

TEST_F(EditorControllerTest, DeletingAHeldObjectRemovesItAndItsEntry) {
    EditorObject* keep = scene.Place({2, 1, 0});
    EditorObject* gone = scene.Place({-2, 1, 0});
    scene.PickUp(*gone);
    ui->isNeedSave = false;
    ctl().DeleteObject();
    EXPECT_FALSE(ctl().isObjectSelected());
    EXPECT_TRUE(ui->isNeedSave);
    Frames(1);
    ASSERT_EQ(scene.Placed(), (std::vector<EditorObject*>{keep}));
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].uid, keep->uid);
    // A held object never placed leaves no entry behind either.
    ctl().SpawnObject(1, EditorObjectType::object_place);
    ctl().DeleteObject();
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(EditorControllerTest, ClearingTheMapKeepsTheSpawnPoint) {
    spawner->transform().setPosition({5, 0, 5});
    scene.doc->_Level.Spawner = {{5, 0, 5}, {0, 90, 0}};
    scene.Place({2, 1, 0});
    scene.Place({-2, 1, 0}, EditorObjectType::enemy);
    ctl().SpawnObject(1, EditorObjectType::object_place);  // held, never placed
    registry->_Enemies.push_back(nullptr);
    registry->ActionsResetPlacements.push_back(nullptr);
    ui->isNeedSave = false;

    ctl().ClearMap();
    EXPECT_TRUE(ui->isNeedSave);
    EXPECT_FALSE(ctl().isObjectSelected());
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(registry->_Enemies.empty());
    EXPECT_TRUE(registry->ActionsResetPlacements.empty());
    EXPECT_TRUE(scene.Placed().empty());  // gone for the editor at once
    Frames(1);
    EXPECT_EQ(scene.container->childCount(), 0);
    ASSERT_TRUE(static_cast<bool>(Spawner::instance));
    ExpectNear(spawner->transform().position(), {5, 0, 5});
    ExpectNear(scene.doc->_Level.Spawner.rot, {0, 90, 0});

    // A held spawn point survives a clear and stays held.
    scene.PickUp(*scene.spawnPoint);
    ctl().ClearMap();
    EXPECT_TRUE(ctl().isObjectSelected());
    EXPECT_TRUE(ctl().isCurrentSpawner);
}

TEST_F(EditorControllerTest, UnknownKindsAndIdsSpawnNothing) {
    ctl().SpawnObject(7, EditorObjectType::object_place);
    ctl().SpawnObject(1, static_cast<EditorObjectType>(2));
    EXPECT_FALSE(ctl().isObjectSelected());
    EXPECT_EQ(ctl().SpawnObjectSaved(1, "x", 5, {}, {}), nullptr);
    EXPECT_EQ(scene.container->childCount(), 0);
}

TEST_F(EditorControllerTest, AMapHoldingAsManyObjectsAsAFileMaySpawnsNoMore) {
    scene.doc->_Level.Objects.assign(kMaxLevelObjects - 1, ObjectSpawned{});
    ctl().SpawnObject(1, EditorObjectType::object_place);
    ASSERT_TRUE(ctl().isObjectSelected());  // the last one fits
    ctl().DeleteObject();

    scene.doc->_Level.Objects.resize(kMaxLevelObjects);
    ctl().SpawnObject(1, EditorObjectType::object_place);
    EXPECT_FALSE(ctl().isObjectSelected());
    ctl().SpawnObjectCoppy(1, EditorObjectType::object_place, Quaternion::identity());
    EXPECT_FALSE(ctl().isObjectSelected());
    Frames(1);
    EXPECT_EQ(scene.container->childCount(), 0);
    EXPECT_EQ(Entries().size(), kMaxLevelObjects);
}

TEST(EditorUid, FifteenGlyphsUniformAndRepeatableFromTheSeed) {
    const std::string glyphs = EditorController::glyphs;
    ASSERT_EQ(glyphs.size(), 62u);
    auto draw = [](uint32_t seed, int n) {
        Engine e(seed);
        auto* ctl = e.CreateGameObject("Editor")->AddComponent<EditorController>();
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(ctl->GetNewUID());
        return out;
    };
    std::vector<std::string> a = draw(5, 2000);
    EXPECT_EQ(a, draw(5, 2000));
    EXPECT_NE(a, draw(6, 2000));
    std::vector<int> counts(62, 0);
    for (const std::string& uid : a) {
        ASSERT_EQ(uid.size(), 15u);
        for (char c : uid) {
            size_t at = glyphs.find(c);
            ASSERT_NE(at, std::string::npos) << uid;
            ++counts[at];
        }
    }
    EXPECT_EQ(std::set<std::string>(a.begin(), a.end()).size(), a.size());
    // 30000 draws: about 484 each; every glyph, the last and the first included, shows up.
    for (int i = 0; i < 62; ++i) {
        EXPECT_GT(counts[i], 380) << glyphs[i];
        EXPECT_LT(counts[i], 590) << glyphs[i];
    }
}

}  // namespace

namespace {

TEST_F(EditorControllerTest, ACarriedBodyStaysStillAndIsPutDownAtRest) {
    PhysicsWorld::Get(e).setGravity({0, -9.81f, 0});
    scene.crate->AddComponent<Rigidbody>();
    scene.AimAt({0, 3, 0});
    ctl().SpawnObject(1, EditorObjectType::object_place);
    auto* body = ctl().heldObject()->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    Frames(30);
    ExpectNear(ctl().currentObjectTransform->position(), {0, 3, 0}, 1e-3f);
    Rigidbody* placed = body;
    ctl().PlaceObject();
    EXPECT_FALSE(placed->isKinematic());
    ExpectNear(placed->velocity(), {0, 0, 0});
    Frames(30);
    EXPECT_LT(placed->transform().position().y, 3.0f) << "released, it falls";
}

TEST_F(EditorControllerTest, PartsChangeLayersWithTheirObjectAndTheSurfaceRayLooksThroughThem) {
    // A part on the object's layer goes with it; a foot on a layer of its own stays.
    GameObject* foot = e.CreateGameObject("Foot", &scene.walker->transform());
    foot->AddComponent<BoxCollider>()->setSize({1.5f, 1.5f, 1.5f});
    scene.eye->setPosition({0, 2, -10});
    scene.eye->setRotation(Quaternion::Euler(45, 0, 0));
    ctl().SpawnObject(1, EditorObjectType::enemy);
    Frames(10);
    // The foot's box stands in the ray's way; the walker still sits where the ray meets
    // the ground instead of creeping towards the camera.
    ExpectNear(ctl().currentObjectTransform->position(), {0, 0, -8}, 1e-3f);
    EXPECT_EQ(ctl().heldObject()->transform().Find("Foot")->gameObject().layer, 0);
    ctl().PlaceObject();

    EditorObject* crate = scene.Place({3, 0.5f, 0});
    Transform* lid = crate->transform().Find("Lid");
    EXPECT_EQ(lid->gameObject().layer, kEditor);
    scene.PickUp(*crate);
    EXPECT_EQ(lid->gameObject().layer, kSelected);
    ctl().PlaceObject();
    EXPECT_EQ(lid->gameObject().layer, kEditor);
}

TEST_F(EditorControllerTest, TheGroundInFrontOfAnObjectSelectsNothing) {
    ctl()._LayerMask = e.layers().GetMask({"Default", "Editor", "Spawner"});
    scene.Place({0, 0.5f, 0});
    scene.eye->setPosition({0, 0.5f, -10});
    scene.eye->setRotation(Quaternion::identity());
    Frames(2);
    ASSERT_TRUE(ctl().selectableTransform);
    GameObject* wall = e.CreateGameObject("Wall");
    wall->transform().setPosition({0, 0.5f, -5});
    wall->AddComponent<BoxCollider>()->setSize({4, 4, 0.5f});
    Frames(2);
    EXPECT_FALSE(ctl().selectableTransform);
    EXPECT_FALSE(scene.panels->pickupEnabled);
}

}  // namespace
