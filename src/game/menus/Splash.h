#pragma once
// The opening scene's hand-over: one second of game time, then the main menu.
#include "platform/core/Core.h"

namespace ty {

class Splash : public Behaviour<Splash> {
public:
    static Ref<Splash> instance;
    static constexpr float kSeconds = 1.0f;

    void Awake() override { instance = Ref<Splash>(this); }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void Start() override { StartCoroutine(LoadMenu()); }

private:
    Routine LoadMenu();
};

}  // namespace ty
