#pragma once
// A destructible prop: bodies that hit it (anything tagged, so not the
// static world) cut a sphere out of its voxel model where they touched.
// Bodies with a VoxCollider of their own do their own cutting.
#include <span>

#include "platform/core/Core.h"

namespace ty {

class DynamicVoxelObj;

class PropVoxel : public Behaviour<PropVoxel> {
public:
    // Voxel units; taken from VoxelCollision::instance before the first frame.
    float radius = 0.0f;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    DynamicVoxelObj* FindVoxelObject();
    void OnCellsRemoved(std::span<const int> cells);
    // Copied with the prop, whose copied listener already points at the copy.
    bool countingDamage = false;
};

}  // namespace ty
