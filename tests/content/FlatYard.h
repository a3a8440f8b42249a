#pragma once
// A map scene with the game's real managers, interface and character on a flat
// yard, so player tests do not depend on how the shipped maps are laid out.
// Like the Playground's path, a 2 cm pad sits over the ground at the spawn
// point: the character spawns slightly sunk into it and is pushed out.
#include <gtest/gtest.h>

#include <memory>

#include "content/SceneKit.h"
#include "content/Scenes.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiSystem.h"
#include "voxel/data/VoxelParser.h"

namespace ty::testing {

struct FlatYard : ::testing::Test {
    static constexpr double kFrame = 1.0 / 60.0;

    SettingsStore settings;  // memory only
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(5);
    Engine& e = *engine;
    Input* input = nullptr;
    UiSystem* ui = nullptr;

    void SetUp() override {
        VoxelParser::SetPackageDataFolder(e, TY_ASSET_BUILD_DIR);
        e.SetSettings(&settings);
        input = e.AddSystem(std::make_unique<Input>());
        e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
        PhysicsWorld::Get(e);
        TweenSystem::Get(e);
        ui = e.AddSystem(std::make_unique<UiSystem>(e));
        content::RegisterScenes(e);
        e.RegisterScene("FlatYard", [](Engine& en) {
            content::MapEnvironment(en);
            content::Block(en, "Ground", {0, -0.5f, 0}, {200, 1, 200}, Color::FromHex(0x7BC86C));
            content::Block(en, "Pad", {0, 0.01f, 0}, {2, 0.02f, 2}, Color::FromHex(0xE8D8B0));
            content::MapManagers(en, {0, 0, 0}, Quaternion::identity());
        });
        ASSERT_TRUE(e.LoadSceneNow("FlatYard"));
        Frames(1);  // the game manager spawns the character before its first frame
        ASSERT_TRUE(GameManager::instance && player());
    }
    void TearDown() override { engine.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kFrame);
    }
    GameManager& gm() { return *GameManager::instance.get(); }
    PlayerController* player() { return gm()._playerController.get(); }
};

}  // namespace ty::testing
