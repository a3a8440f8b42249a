#pragma once
// What the traps did to ragdolls, for reports and tests: which trap, when, to
// which ragdoll and the velocity it gave the pelvis. A trap that keeps pushing
// (a slide) adds to its last entry while the pushes follow each other, so one
// ride is one entry. Install with Ensure() outside the physics step (the traps
// do it when created); Record does nothing without it. Main thread only.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/EngineSystem.h"

namespace ty {

class RagdollController;

class TrapLaunches : public EngineSystem {
public:
    struct Launch {
        std::string trap;     // the trap's object name
        std::string ragdoll;  // the ragdoll's top object's name
        bool player = false;  // the player's ragdoll or a clone's
        double time = 0.0;    // game time of the first push
        double until = 0.0;   // and of the last one merged into it
        Vector3 velocity;     // set (mines, pads) or added up (slides, gears) on the pelvis
        bool added = false;
        int pushes = 1;
        // Entries are matched by these while pushes follow each other.
        Ref<Component> trapKey;
        Ref<Component> ragdollKey;
    };
    // Pushes this close together (seconds) belong to one entry.
    static constexpr double kMergeGap = 0.1;

    static TrapLaunches& Ensure(Engine& engine);
    static void Record(Component& trap, RagdollController& r, Vector3 velocity, bool added);

    std::vector<Launch> launches;
};

}  // namespace ty
