#pragma once
// Registry of live map objects reset at every state change: enemies,
// resettable props, cars made during play and fired projectiles. Entries are
// non-owning; destroyed ones are dropped at the next reset of their list.
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class Enemy;
class ActionInvoke;

class SpawnedObjects : public Behaviour<SpawnedObjects> {
public:
    static inline SceneSingleton<SpawnedObjects> instance;

    std::vector<Ref<Enemy>> _Enemies;
    std::vector<Ref<ActionInvoke>> ActionsResetPlacements;
    std::vector<Ref<GameObject>> DestroyAtRefresh;
    std::vector<Ref<GameObject>> CarsSpawned;

    void Awake() override { instance.Claim(*this); }

    void ClearMap();
    void ResetEnemys(bool isEditor);
    // Also brings the voxel debris down to its budget.
    void ResetStatePlacements();
};

// Keeps, in order, the entries whose object still exists.
template <class T>
void DropDestroyed(std::vector<Ref<T>>& list) {
    std::vector<Ref<T>> kept;
    kept.reserve(list.size());
    for (auto& r : list)
        if (r) kept.push_back(r);
    list = std::move(kept);
}

}  // namespace ty
