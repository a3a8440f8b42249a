// How hard the content's props are: a body thrown at a loose brick wall knocks a
// hole through it when fast and stops against it when slow.
#include <gtest/gtest.h>

#include "content/GameLayers.h"
#include "content/Humanoid.h"
#include "content/SceneKit.h"
#include "content/VoxelKit.h"
#include "game/props/VoxelCollision.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/io/SettingsStore.h"
#include "platform/jobs/JobSystem.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "voxel/data/VoxelParser.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {
namespace {

constexpr float kWallZ = 3.0f;

struct PropStrength : ::testing::TestWithParam<float> {
    SettingsStore settings;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(3);
    Engine& e = *engine;
    GameObject* character = nullptr;
    RagdollController* ragdoll = nullptr;

    void SetUp() override {
        // Repeatable, as a headless run: worker jobs finish in the frame that schedules them.
        JobSystem::Configure(e, {.runInline = true});
        VoxelParser::SetPackageDataFolder(e, TY_ASSET_BUILD_DIR);
        e.SetSettings(&settings);
        content::RegisterGameLayers(e.layers());
        e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
        PhysicsWorld::Get(e);
        TweenSystem::Get(e);
        e.RegisterScene("Yard", [](Engine& en) {
            content::MapEnvironment(en);
            content::Block(en, "Ground", {0, -0.5f, 0}, {30, 1, 30}, Color(0.4f, 0.7f, 0.4f));
            content::VoxelWorld(en);
            content::BrickWall(en, {0, 0, kWallZ}, Quaternion::identity(), 4, 4);
        });
        ASSERT_TRUE(e.LoadSceneNow("Yard"));
        character = e.Instantiate(*content::CharacterTemplates(e)[0], Vector3{0, 0, 0},
                                  Quaternion::identity());
        ragdoll = character->GetComponentInChildren<RagdollController>();
        ASSERT_TRUE(ragdoll);
        Frames(30);  // the blocks bake their colliders and settle
    }
    void TearDown() override { engine.reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(1.0 / 60.0);
    }
    // The character falls into its ragdoll, every bone at `speed` straight at the wall.
    void Throw(float speed) {
        ragdoll->ActivateRagdoll();
        e.Destroy(character);
        Frames(1);  // the launch impulse is spent, then overridden
        for (auto& b : ragdoll->_Bodies) b->setVelocity({0, 0, speed});
    }
};

TEST_P(PropStrength, AFastBodyGoesThroughTheBrickWallAndASlowOneStops) {
    const float speed = GetParam();
    Throw(speed);
    Frames(90);
    const float pelvisZ = ragdoll->plevis->position().z;
    const int64_t cells = VoxelCollision::instance->propCellsRemoved;
    if (speed >= 20.0f) {
        EXPECT_GT(pelvisZ, kWallZ + 0.5f) << "the body should have gone through";
        EXPECT_GT(cells, 300) << "the blocks it hit should be broken";
    } else {
        EXPECT_LT(pelvisZ, kWallZ) << "the wall should hold";
        EXPECT_LT(cells, 100) << "a nudge should leave the blocks whole";
    }
}

TEST_F(PropStrength, AWallLeftAloneStaysStanding) {
    std::vector<std::pair<Transform*, Vector3>> blocks;
    for (DynamicVoxelObj* d : e.FindObjectsOfType<DynamicVoxelObj>())
        if (d->gameObject().name == "Bricks")
            blocks.emplace_back(&d->transform(), d->transform().position());
    ASSERT_EQ(blocks.size(), 18u);
    Frames(180);
    for (auto& [t, start] : blocks) {
        EXPECT_LT((t->position() - start).magnitude(), 0.03f);
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, PropStrength, ::testing::Values(3.0f, 20.0f));

}  // namespace
}  // namespace ty
