#pragma once
// The voxel manager: one per running game, reached through Instance(). It
// caches parsed models so that every object using a model shares one parse,
// holds the standard settings used by quick set-up, and keeps pools of
// inactive fragment objects, refilled by one instance per template per frame,
// so that a hit does not create objects from templates in its own frame. What
// it hands out counts against the debris budget (DebrisBudget.h); pieces past
// it come back, are destroyed and leave a fresh copy in their pool. It moves
// to the objects that survive scene changes; a second manager destroys itself.
// Main thread only.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneSingleton.h"
#include "platform/core/math/Quaternion.h"
#include "platform/render/MeshRenderer.h"
#include "voxel/data/CachedVoxelData.h"
#include "voxel/data/DebrisBudget.h"
#include "voxel/data/VoxelData.h"
#include "voxel/jobs/MeshSettings.h"
#include "voxel/objects/VoxelSettings.h"

namespace ty {

enum class ColliderType : int32_t { None = 0, Standard = 1, Convex = 2 };

struct PooledFragments {
    // A template of the template library.
    Ref<GameObject> fragmentTemplate;
    // 0 or less: not pooled.
    int instanceCount = 0;
};

class VoxelManager : public Behaviour<VoxelManager> {
public:
    // The manager; null after logging an error when there is none.
    static VoxelManager* Instance();
    // The manager or null, silently.
    static VoxelManager* Existing();

    Material standardMaterial;
    ColliderType standardCollider = ColliderType::Standard;
    std::shared_ptr<const MeshSettingsObj> standardMeshSettings;
    std::shared_ptr<const IsoSettings> standardIsolationSettings;
    std::shared_ptr<const DynSettings> standardDynamicSettings;
    Ref<Transform> fragmentParent;
    // Kept for content; the voxel code does not use it.
    Ref<GameObject> _particleTemplate;
    // One entry per template at most.
    std::vector<PooledFragments> fragmentPools;
    bool poolChanged = false;

    struct Pool {
        Ref<GameObject> fragmentTemplate;
        std::deque<Ref<GameObject>> instances;
    };
    // In the order the pools were made.
    std::vector<Pool> objectPool;
    std::map<std::pair<std::string, int>, CachedVoxelData> voxelCache;
    bool pfrLoaded = false;
    // Every instance handed out; its budget is read from the settings when the manager wakes.
    DebrisBudget debris;

    // A grid of model `modelIndex` of `modelpath` (relative, without ".vox"), parsed once
    // and copied afterwards; null (logged) when it cannot be read.
    std::unique_ptr<VoxelData> LoadAndCacheVoxFile(const std::string& modelpath, int modelIndex);
    // An active top-level instance of `tmpl`: from its pool when one waits there, else new.
    GameObject* SpawnPooled(GameObject& tmpl);
    GameObject* SpawnPooled(GameObject& tmpl, Vector3 position, Quaternion rotation);
    void LoadPFR();
    // Instances waiting in the pool of `tmpl` (0 when it has none).
    int PooledCount(const GameObject& tmpl) const;
    // Tops each pool up by one instance when something changed; runs every frame.
    void RefillPools();
    // Takes back an instance made from `tmpl`: it is destroyed, and its pool, when short,
    // gets a fresh inactive copy in its place (a used one keeps state set in its first life).
    void ReturnToPool(GameObject& instance, GameObject* tmpl);

    void Awake() override;
    void Update() override;
    void VisitRefs(RefRemapper& r) override;

private:
    void InitPools();
    GameObject* CreatePooledInstance(GameObject& tmpl);
    // Adds one instance to `pool` unless it is full; true when it added one.
    bool TopUp(Pool& pool, GameObject& tmpl);
    Pool* FindPool(const GameObject& tmpl);
    static inline SceneSingleton<VoxelManager, SingletonRule::FirstSurvives> instance_;
};

}  // namespace ty
