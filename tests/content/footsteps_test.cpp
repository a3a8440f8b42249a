#include "game/player/Footsteps.h"

#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "game/flow/GameManager.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiSystem.h"
#include "voxel/data/VoxelParser.h"

using namespace ty;

TEST(Footsteps, WalkingThePlaygroundStepsOncePerStrideAndStandingIsSilent) {
    SettingsStore settings;
    auto engine = std::make_unique<Engine>(5);
    Engine& e = *engine;
    VoxelParser::SetPackageDataFolder(e, TY_ASSET_BUILD_DIR);
    e.SetSettings(&settings);
    Input* input = e.AddSystem(std::make_unique<Input>());
    e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
    PhysicsWorld::Get(e);
    TweenSystem::Get(e);
    e.AddSystem(std::make_unique<UiSystem>(e));
    content::RegisterScenes(e);
    ASSERT_TRUE(e.LoadSceneNow("Playground"));
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60.0);
    ASSERT_TRUE(GameManager::instance && GameManager::instance->currentPlayer);
    Footsteps* steps = GameManager::instance->currentPlayer->GetComponent<Footsteps>();
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->stepsPlayed(), 0);  // standing still

    input->InjectKey(Key::W, true);
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60.0);
    input->InjectKey(Key::W, false);
    // About 4 m in that second at 0.8 m a stride.
    EXPECT_GE(steps->stepsPlayed(), 3);
    EXPECT_LE(steps->stepsPlayed(), 7);
    int walked = steps->stepsPlayed();
    settings.SetInt("SFX", 0);
    input->InjectKey(Key::W, true);
    for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60.0);
    EXPECT_EQ(steps->stepsPlayed(), walked);
    engine.reset();
}
