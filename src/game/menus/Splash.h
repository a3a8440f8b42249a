#pragma once
// The opening scene's hand-over: one second of game time, then the main menu.
#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class Splash : public Behaviour<Splash> {
public:
    static inline SceneSingleton<Splash> instance;
    static constexpr float kSeconds = 1.0f;

    void Awake() override { instance.Claim(*this); }
    void Start() override { StartCoroutine(LoadMenu()); }

private:
    Routine LoadMenu();
};

}  // namespace ty
