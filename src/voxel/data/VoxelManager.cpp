#include "voxel/data/VoxelManager.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "voxel/data/VoxelParser.h"

namespace ty {

VoxelManager* VoxelManager::Instance() {
    VoxelManager* m = instance_.get();
    if (!m) Log::Error("There is no Voxel Manager in the scene!");
    return m;
}

VoxelManager* VoxelManager::Existing() { return instance_.get(); }

void VoxelManager::Awake() {
    instance_.Claim(*this);
    pfrLoaded = false;
    InitPools();
    debris.budget = DebrisBudget::FromSettings(engine().settings());
}

void VoxelManager::Update() {
    RefillPools();
    debris.Update(time().deltaTime,
                  [this](GameObject& piece, GameObject* tmpl) { ReturnToPool(piece, tmpl); });
}

void VoxelManager::VisitRefs(RefRemapper& r) {
    r(fragmentParent);
    r(_particleTemplate);
    for (PooledFragments& p : fragmentPools) r(p.fragmentTemplate);
}

void VoxelManager::LoadPFR() {
    if (pfrLoaded) return;
    pfrLoaded = true;
}

std::unique_ptr<VoxelData> VoxelManager::LoadAndCacheVoxFile(const std::string& modelpath,
                                                             int modelIndex) {
    const auto key = std::make_pair(modelpath, modelIndex);
    if (auto it = voxelCache.find(key); it != voxelCache.end())
        return std::make_unique<VoxelData>(it->second.GetCopy());
    VoxelParser parser(engine(), modelpath, modelIndex, false);
    std::unique_ptr<VoxelData> grid = parser.ParseToVoxelData();
    if (grid) voxelCache.emplace(key, grid->ToCachedVoxelData().GetCopy());
    return grid;
}

GameObject* VoxelManager::CreatePooledInstance(GameObject& tmpl) {
    GameObject* g = engine().Instantiate(tmpl, tmpl.transform().position(),
                                         tmpl.transform().rotation(), &transform());
    g->SetActive(false);
    return g;
}

void VoxelManager::InitPools() {
    objectPool.clear();
    for (const PooledFragments& entry : fragmentPools) {
        GameObject* tmpl = entry.fragmentTemplate.get();
        if (entry.instanceCount <= 0 || !tmpl) continue;
        // Each pool is appended once it is full, so this search sees the templates of the earlier
        // entries.
        TY_ASSERT(!FindPool(*tmpl),
                  "VoxelManager::fragmentPools lists a template twice; merge the entries");
        Pool pool;
        pool.fragmentTemplate = entry.fragmentTemplate;
        for (int i = 0; i < entry.instanceCount; ++i)
            pool.instances.emplace_back(CreatePooledInstance(*tmpl));
        objectPool.push_back(std::move(pool));
    }
    poolChanged = false;
}

VoxelManager::Pool* VoxelManager::FindPool(const GameObject& tmpl) {
    for (Pool& p : objectPool)
        if (p.fragmentTemplate.raw() == &tmpl) return &p;
    return nullptr;
}

int VoxelManager::PooledCount(const GameObject& tmpl) const {
    for (const Pool& p : objectPool)
        if (p.fragmentTemplate.raw() == &tmpl) return static_cast<int>(p.instances.size());
    return 0;
}

GameObject* VoxelManager::SpawnPooled(GameObject& tmpl) {
    GameObject* g = nullptr;
    if (Pool* pool = FindPool(tmpl); pool && !pool->instances.empty()) {
        Ref<GameObject> next = pool->instances.front();
        pool->instances.pop_front();
        if ((g = next.get())) {
            poolChanged = true;
            g->SetActive(true);
            g->transform().SetParent(nullptr, true);
        }
    }
    if (!g) g = engine().Instantiate(tmpl);
    debris.Track(*g, tmpl);
    return g;
}

void VoxelManager::ReturnToPool(GameObject& instance, GameObject* tmpl) {
    engine().Destroy(&instance);
    if (Pool* pool = tmpl ? FindPool(*tmpl) : nullptr) TopUp(*pool, *tmpl);
}

GameObject* VoxelManager::SpawnPooled(GameObject& tmpl, Vector3 position, Quaternion rotation) {
    GameObject* g = SpawnPooled(tmpl);
    g->transform().SetPositionAndRotation(position, rotation);
    return g;
}

void VoxelManager::RefillPools() {
    if (!poolChanged) return;
    poolChanged = false;
    for (Pool& pool : objectPool) {
        GameObject* tmpl = pool.fragmentTemplate.get();
        if (tmpl && TopUp(pool, *tmpl)) poolChanged = true;
    }
}

bool VoxelManager::TopUp(Pool& pool, GameObject& tmpl) {
    // The first entry for the template sets its size.
    for (const PooledFragments& entry : fragmentPools) {
        if (entry.fragmentTemplate.raw() != &tmpl) continue;
        if (static_cast<int>(pool.instances.size()) >= entry.instanceCount) return false;
        pool.instances.emplace_back(CreatePooledInstance(tmpl));
        return true;
    }
    return false;
}

}  // namespace ty
