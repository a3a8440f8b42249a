#pragma once
// Opens a map file dropped onto the game window: imported (checked, copied
// into its scene's folder) and then played. A refused file leaves the game as
// it was, with the reason on the notice banner. The first one made survives
// scene loads. Main thread only.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class MapDropReceiver : public Behaviour<MapDropReceiver> {
public:
    static inline SceneSingleton<MapDropReceiver, SingletonRule::FirstSurvives> instance;

    // The map scenes a shared map may name.
    std::vector<std::string> knownScenes;

    void Awake() override { instance.Claim(*this); }
    void Update() override;
};

}  // namespace ty
