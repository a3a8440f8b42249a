#include "game/editor/SpawnedObjects.h"

#include "game/props/ActionInvoke.h"
#include "game/ragdoll/Enemy.h"
#include "voxel/data/VoxelManager.h"

namespace ty {

void SpawnedObjects::ClearMap() {
    _Enemies.clear();
    ActionsResetPlacements.clear();
}

void SpawnedObjects::ResetEnemys(bool isEditor) {
    DropDestroyed(_Enemies);
    auto list = _Enemies;  // an entry destroyed during the walk is not revisited
    for (auto& e : list) {
        if (!e) continue;
        if (isEditor)
            e->ResetStateEditor();
        else
            e->ResetState();
    }
}

void SpawnedObjects::ResetStatePlacements() {
    DropDestroyed(ActionsResetPlacements);
    auto actions = ActionsResetPlacements;
    for (auto& a : actions)
        if (a) a->ResetAction();
    DropDestroyed(CarsSpawned);
    for (auto& c : CarsSpawned)
        if (c) engine().Destroy(c.get());
    CarsSpawned.clear();
    // Debris of earlier runs stays, but no more of it than the budget allows.
    if (VoxelManager* voxels = VoxelManager::Existing()) voxels->debris.Trim();
}

}  // namespace ty
