#pragma once
// A map scene or the menus in a fresh engine with memory-only settings and a
// null renderer, driven by object name through UiSystem::Press as a player's
// finger would.
#include <gtest/gtest.h>

#include <memory>

#include "content/Scenes.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIController.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

namespace ty::test {

constexpr double kFrame = 1.0 / 60.0;

struct Game : ::testing::Test {
    SettingsStore settings;  // memory only
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(5);
    Engine& e = *engine;
    UiSystem* ui = nullptr;

    void SetUp() override {
        e.SetSettings(&settings);
        e.AddSystem(std::make_unique<Input>());
        e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
        PhysicsWorld::Get(e);
        TweenSystem::Get(e);
        ui = e.AddSystem(std::make_unique<UiSystem>(e));
        ui->SetScreenSize({1280, 720});
        e.AddSystem(std::make_unique<Renderer>(nullptr));
        content::RegisterScenes(e);
    }
    void TearDown() override { engine.reset(); }
    void Load(const char* scene) {
        ASSERT_TRUE(e.LoadSceneNow(scene));
        Frames(2);
    }
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) e.Frame(dt);
    }
    void Press(const char* name) {
        ASSERT_TRUE(ui->Press(name)) << name;
        Frames(1);
    }
    GameObject* Obj(const char* name) { return ui->FindUiObject(name); }
    bool Shown(const char* name) { return Obj(name) != nullptr; }
    UIController& Ui() { return *UIController::instance.get(); }
    GameManager& Gm() { return *GameManager::instance.get(); }
    SoundSystem& Sound() { return *e.GetSystem<SoundSystem>(); }
    // Presses the slider named `name` where its value would be `value`.
    void Slide(const char* name, float value) {
        GameObject* g = Obj(name);
        ASSERT_NE(g, nullptr) << name;
        auto* s = g->GetComponent<Slider>();
        ui->Layout();
        const UiRect& r = s->screenRect();
        float t = (value - s->minValue) / (s->maxValue - s->minValue);
        // Down inside the track, then drag to the spot (the ends lie on the rect's edges).
        Vector2 p{r.x + r.width * t, r.center().y};
        ui->InjectPointer(77, r.center(), true);
        ui->InjectPointer(77, p + Vector2{t >= 1 ? 20.0f : 0.0f, 0}, true);
        ui->InjectPointer(77, p, false);
        Frames(1);
    }
    // Presses the key for one frame and lets it go.
    void Tap(Key key) {
        Input& in = *e.GetSystem<Input>();
        in.InjectKey(key, true);
        Frames(1);
        in.InjectKey(key, false);
        Frames(1);
    }
};

}  // namespace ty::test
