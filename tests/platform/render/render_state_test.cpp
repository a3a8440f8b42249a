// Render state belongs to its engine: two engines in one process share nothing.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

// The renderer's fonts are Dear ImGui fonts; the test measures text with one.
#include </usr/include/imgui/imgui.h>

using namespace ty;

namespace {
Camera* AddCamera(Engine& e, const char* name) {
    return e.CreateGameObject(name)->AddComponent<Camera>();
}
}  // namespace

TEST(RenderState, EachEngineHasItsOwnCamerasEnvironmentAndScreen) {
    auto a = std::make_unique<Engine>();
    Engine b;
    Camera* camA = AddCamera(*a, "a");
    a->CreateGameObject("env")->AddComponent<Environment>()->settings.skyHorizon =
        Color(0, 1, 0, 1);
    Screen::SetSize(*a, 640, 480);

    EXPECT_EQ(Camera::main(*a), camA);
    EXPECT_EQ(Camera::main(b), nullptr);
    EXPECT_EQ(Environment::Current(b).skyHorizon, RenderSettings{}.skyHorizon);
    EXPECT_EQ(Screen::width(b), 1280);
    EXPECT_EQ(Screen::height(b), 720);
    EXPECT_FLOAT_EQ(camA->aspect(), 640.0f / 480.0f);

    Camera* camB = AddCamera(b, "b");
    EXPECT_FLOAT_EQ(camB->aspect(), 1280.0f / 720.0f);
    // The other engine going away leaves this one's lists whole.
    a.reset();
    EXPECT_EQ(Camera::main(b), camB);
}

TEST(RenderState, ACopiedComponentIsListedOnItsOwn) {
    Engine e;
    Camera* original = AddCamera(e, "cam");
    GameObject* copy = e.Instantiate(original->gameObject());
    e.Destroy(&original->gameObject());
    e.Frame(1.0 / 60.0);
    EXPECT_EQ(Camera::main(e), copy->GetComponent<Camera>());
}

TEST(RenderState, EachRendererBakesItsOwnFonts) {
    auto first = std::make_unique<Renderer>();
    Engine e;
    auto* second = e.AddSystem(std::make_unique<Renderer>());
    ImFont* font = second->Font(30, false);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(first->Font(30, false), font);
    // Its fonts live as long as it does, whoever goes first.
    first.reset();
    float width = 0;
    second->AddOverlay([&] { width = font->CalcTextSizeA(30, 1e9f, 0, "WWW").x; });
    e.Frame(1.0 / 60.0);
    EXPECT_GT(width, 60);
}
