#pragma once
// A canvas in a fresh engine, and a one-line way to hang rects under it.
#include <memory>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace ty::test {

struct UiScene {
    Engine engine;
    UiSystem* ui;
    GameObject* canvas;

    explicit UiScene(Vector2 screen = {1920, 1080}) {
        ui = engine.AddSystem(std::make_unique<UiSystem>(engine));
        ui->SetScreenSize(screen);
        canvas = engine.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // A pinned rect: anchor point, pivot, size and offset in canvas units.
    GameObject* Rect(const char* name, GameObject* parent, Vector2 anchor, Vector2 size,
                     Vector2 pos = {0, 0}, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* g = engine.CreateGameObject(name, &(parent ? parent : canvas)->transform());
        g->AddComponent<RectTransform>()->Pin(anchor, size, pos, pivot);
        return g;
    }

    // A centred button with a background image.
    Button* MakeButton(const char* name, GameObject* parent, Vector2 size = {200, 100},
                       Vector2 pos = {0, 0}) {
        GameObject* g = Rect(name, parent, {0.5f, 0.5f}, size, pos);
        g->AddComponent<UiImage>(Color::white());
        return g->AddComponent<Button>();
    }
};

}  // namespace ty::test
