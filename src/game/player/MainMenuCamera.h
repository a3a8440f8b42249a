#pragma once
// Glides the main-menu camera between the menu view and the skin showcase.
#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class MainMenuCamera : public Behaviour<MainMenuCamera> {
public:
    static inline SceneSingleton<MainMenuCamera> instance;
    static constexpr float kMoveSeconds = 0.5f;

    Ref<Transform> pointMenu;
    Ref<Transform> pointSkins;

    void Awake() override { instance.Claim(*this); }
    void VisitRefs(RefRemapper& r) override {
        r(pointMenu);
        r(pointSkins);
    }

    void MoveToSkin() { MoveTo(pointSkins); }
    void MoveToMenu() { MoveTo(pointMenu); }

private:
    void MoveTo(const Ref<Transform>& point);
};

}  // namespace ty
