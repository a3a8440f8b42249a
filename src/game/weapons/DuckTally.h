#pragma once
// What the duck launchers did over the run, for reports: the ducks and bombs
// come and go, so their counts live here. Install with Ensure() outside the
// physics step (every duck does it when created); the counters stay zero
// without it. Main thread only.
#include "platform/core/EngineSystem.h"

namespace ty {

class Component;
class Engine;

class DuckTally : public EngineSystem {
public:
    int bombsStuck = 0;
    int explosions = 0;
    // Enemies thrown by a plain duck's hit, and ragdolls thrown by explosions.
    int duckLaunches = 0;
    int blastEnemies = 0;
    int blastPlayers = 0;

    static DuckTally& Ensure(Engine& engine);
    // The tally of the component's engine, or null when none is installed.
    static DuckTally* Of(const Component& c);
};

}  // namespace ty
