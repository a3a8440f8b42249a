#pragma once
// Keeps the skin pick-ups of a map showing different skins: each gets a skin
// before the first frame, and a taken one a skin no pick-up shows. Skin
// numbers are drawn from 1 to (models of the first pick-up) - 1, so a map
// needs more of them than pick-ups. One per map scene.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/Random.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class SkinSelector;

class ScinSelectorController : public Behaviour<ScinSelectorController> {
public:
    static inline SceneSingleton<ScinSelectorController> instance;

    std::vector<std::string> skinName;  // entry k names skin k + 1
    std::vector<Ref<SkinSelector>> _SkinSelectors;

    void Awake() override;
    void Start() override;
    void VisitRefs(RefRemapper& r) override;

    // A skin number no pick-up shows.
    int GetRandomID();
    void ChangeSkin(SkinSelector& selector);
    // The name of skin `id`, empty when there is none.
    std::string NameOf(int id) const;

private:
    // Its own stream, made from the engine's seed without drawing from it, so
    // placing pick-ups leaves every other draw of a seeded run as it was.
    Random draws_;
};

}  // namespace ty
