// The map scenes as places: the character stands where it spawns in each, and
// the Street's road loop stays flat, low-kerbed and clear for cars.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Scenes.h"
#include "game/editor/Spawner.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/io/SettingsStore.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "voxel/data/VoxelParser.h"

namespace ty {
namespace {

struct MapScene : ::testing::Test {
    SettingsStore settings;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(4);
    Engine& e = *engine;
    void SetUp() override {
        VoxelParser::SetPackageDataFolder(e, TY_ASSET_BUILD_DIR);
        e.SetSettings(&settings);
        e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
        PhysicsWorld::Get(e);
        TweenSystem::Get(e);
        content::RegisterScenes(e);
    }
    void TearDown() override { engine.reset(); }
    void Load(const char* scene, int frames) {
        ASSERT_TRUE(e.LoadSceneNow(scene));
        for (int i = 0; i < frames; ++i) e.Frame(1.0 / 60.0);
    }
};

// Anything built into the spawn area would shove the character off it, or into the floor.
TEST_F(MapScene, TheCharacterStandsStillOnEverySpawn) {
    for (const char* scene : {"Playground", "Cliffs", "Street"}) {
        SCOPED_TRACE(scene);
        Load(scene, 60);
        GameManager* gm = GameManager::instance.get();
        ASSERT_TRUE(gm && gm->_playerController);
        ASSERT_TRUE(Spawner::instance);
        const Vector3 spawn = Spawner::instance->transform().position();
        const Vector3 at = gm->_playerController->transform().position();
        EXPECT_NEAR(at.y, spawn.y, 0.05f);
        EXPECT_LT(Vector3::Distance(at, spawn), 0.1f);
    }
}

// The loop's centre line runs round x = ±30, z = ±20 with 8 m of road (Street.cpp).
TEST_F(MapScene, TheStreetsRoadLoopIsFlatLowKerbedAndClear) {
    Load("Street", 120);  // the props by the road settle
    PhysicsWorld& world = PhysicsWorld::Get(e);
    constexpr float kX = 30, kZ = 20;
    int samples = 0;
    auto check = [&](Vector3 centre, Vector3 across) {
        for (float lane : {-2.0f, 2.0f}) {
            const Vector3 p = centre + across * lane;
            SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.z);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(world, p + Vector3{0, 3, 0}, {0, -1, 0}, hit, 5));
            // Humps and kickers rise gently; nothing else stands on the road.
            EXPECT_GE(hit.point.y, -0.01f);
            EXPECT_LE(hit.point.y, 0.85f) << hit.collider->gameObject().name;
            EXPECT_TRUE(
                Physics::OverlapBox(world, p + Vector3{0, 1.7f, 0}, {1.0f, 0.6f, 1.0f}).empty());
            ++samples;
        }
        // Kerbs a wheel rolls over, on both edges.
        for (float edge : {-4.15f, 4.15f}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(world, centre + across * edge + Vector3{0, 3, 0},
                                         {0, -1, 0}, hit, 5));
            EXPECT_LE(hit.point.y, 0.15f) << hit.collider->gameObject().name;
        }
    };
    for (float t = -kX; t <= kX; t += 1.0f)
        for (float s : {-1.0f, 1.0f}) check({t, 0, s * kZ}, {0, 0, 1});
    for (float t = -kZ + 5; t <= kZ - 5; t += 1.0f)
        for (float s : {-1.0f, 1.0f}) check({s * kX, 0, t}, {1, 0, 0});
    EXPECT_GT(samples, 300);
}

}  // namespace
}  // namespace ty
