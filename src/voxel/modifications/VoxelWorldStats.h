#pragma once
// Running totals of the voxel world for reports and benchmarks: requests
// accepted, cells removed and fragments spawned by every destructible object,
// including fragments and copies made later. Install with Ensure(); it picks
// up new objects at the start of each frame. Main thread only.
#include <cstdint>

#include "platform/core/Core.h"
#include "platform/core/EngineSystem.h"

namespace ty {

class VoxelWorldStats : public EngineSystem {
public:
    // The engine's stats, installed on first use.
    static VoxelWorldStats& Ensure(Engine& engine);

    int64_t destructions = 0;
    // Cells listed by accepted removals (a list may name cells already empty).
    int64_t cellsRemoved = 0;
    // Debris of removals and pieces cut off by isolation, together.
    int64_t fragmentsSpawned = 0;
    // Of those, the pieces cut off by isolation.
    int64_t isolationFragments = 0;

    // Voxel objects that currently hold a grid.
    static int LiveVoxelObjects(const Engine& engine);

    // Subscribes to objects not seen yet (also called at each frame's start).
    void Scan(Engine& engine);
    void OnFrameBegin(Engine& engine) override { Scan(engine); }
};

}  // namespace ty
