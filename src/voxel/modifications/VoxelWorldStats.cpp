/*
 * Counts destruction across the scene by hanging a small probe component on each DynamicVoxelObj
 * found and subscribing it to that object's removal, fragment and isolation events. Scan does the
 * attaching and must run again to reach objects created later; the probes then add to the totals
 * as the events fire.
 */
#include "voxel/modifications/VoxelWorldStats.h"

#include <span>

#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {
namespace {

// Marks an object as counted; its listeners are bound to it, so a copy of the
// object carries both and is never counted twice.
class VoxelStatsProbe : public Behaviour<VoxelStatsProbe> {
public:
    VoxelWorldStats* stats = nullptr;
    // An empty list still counts as one destruction and adds no cells.
    void OnRemoved(std::span<const int> cells) {
        if (!stats) return;
        ++stats->destructions;
        stats->cellsRemoved += static_cast<int64_t>(cells.size());
    }
    void OnFragment(GameObject*) {
        if (stats) ++stats->fragmentsSpawned;
    }
    // An isolation piece goes through OnFragment first, so one piece raises fragmentsSpawned and
    // isolationFragments by one each.
    void OnIsolated(GameObject* g) {
        OnFragment(g);
        if (stats) ++stats->isolationFragments;
    }
};

}  // namespace

VoxelWorldStats& VoxelWorldStats::Ensure(Engine& engine) {
    if (auto* s = engine.GetSystem<VoxelWorldStats>()) return *s;
    return *engine.AddSystem(std::make_unique<VoxelWorldStats>());
}

int VoxelWorldStats::LiveVoxelObjects(const Engine& engine) {
    int n = 0;
    for (VoxelObjBase* o : engine.FindObjectsOfType<VoxelObjBase>())
        if (o->isValidObject) ++n;
    return n;
}

void VoxelWorldStats::Scan(Engine& engine) {
    for (DynamicVoxelObj* d : engine.FindObjectsOfType<DynamicVoxelObj>()) {
        GameObject& g = d->gameObject();
        // A probe that is already there has its listeners, so it is just pointed at this system;
        // subscribing again would count events twice.
        if (auto* probe = g.GetComponent<VoxelStatsProbe>()) {
            probe->stats = this;
            continue;
        }
        auto* probe = g.AddComponent<VoxelStatsProbe>();
        probe->stats = this;
        d->onVoxelsRemoved.AddListener(probe, &VoxelStatsProbe::OnRemoved);
        d->onFragmentSpawned.AddListener(probe, &VoxelStatsProbe::OnFragment);
        d->onIsolationFragmentCreated.AddListener(probe, &VoxelStatsProbe::OnIsolated);
    }
}

}  // namespace ty
