#pragma once
// The voxel side of a replay: every recorded voxel object shows its cells as of
// the frame shown (its cells before the run minus the cells cut away so far,
// meshed the way the object meshes itself), and every fragment is shown from
// its spawn frame by a stand-in built from the cells it was made of. Seeking
// either way reads the same. Restore() puts back the scene's meshes and
// renderers exactly. Physics is off under a replay, so colliders stay as they are.
// Main thread only.
#include <memory>
#include <vector>

#include "game/replay/ReplayPlayback.h"
#include "platform/core/Core.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace ty {
class VoxelData;
class VoxelObjBase;
}  // namespace ty

namespace ty::replay {

// The object's grid as recorded cells, with how its mesh sits under it.
VoxelCells CellsOf(const VoxelObjBase& object);
// A grid of the recorded cells.
std::unique_ptr<VoxelData> GridOf(const VoxelCells& cells);
// The mesh the object's own mesher builds of `grid`; null for no solid cell.
std::shared_ptr<Mesh> MeshOf(Engine& engine, const VoxelData& grid, const VoxelCells& how);
// By body id: whether the body is a voxel fragment spawned during the run.
std::vector<bool> FragmentBodies(const Recording& r);

class VoxelPlayback {
public:
    // Binds the recording's voxel bodies to the scene's voxel objects: `bound` (by body
    // id, null for none) where the caller knows them, else by name, nearest to where the
    // body first stood. `r` must outlive this.
    VoxelPlayback(Engine& engine, const Recording& r, const std::vector<GameObject*>& bound = {});
    ~VoxelPlayback() { Restore(); }
    VoxelPlayback(const VoxelPlayback&) = delete;
    VoxelPlayback& operator=(const VoxelPlayback&) = delete;

    // Shows every voxel body as of the frames `p` has applied.
    void Show(const Playback& p);
    // Puts back the meshes and renderers it changed and drops its stand-ins.
    void Restore();

    // A fragment of the run: shown by a stand-in, its scene object (if any) kept hidden.
    bool IsFragment(uint32_t body) const;
    // Solid cells the body shows now; -1 when it shows none of its own (not bound, or a
    // fragment not yet spawned).
    int ShownCells(uint32_t body) const;
    // Fragments shown now; solid cells the scene's objects show, and the fragments.
    int fragmentsShown() const;
    int64_t objectCells() const { return CellsShown(false); }
    int64_t fragmentCells() const { return CellsShown(true); }
    // Recorded voxel objects the scene has an object for.
    int boundObjects() const;

private:
    struct Tracked {
        bool voxel = false;     // cut or spawned during the run
        bool fragment = false;  // spawned during the run
        uint32_t spawnFrame = 0;
        const VoxelCells* base = nullptr;
        VoxelCells ownBase;  // when the scene's object holds the cells before the run
        std::vector<const Event*> cuts;
        size_t shownCuts = SIZE_MAX;
        int cells = -1;
        Ref<MeshFilter> filter;       // the scene object's, or the stand-in's
        std::shared_ptr<Mesh> saved;  // the scene object's mesh, for Restore()
        Ref<GameObject> standIn;
        Material material;
        bool hasMaterial = false;
    };
    struct Hidden {
        Ref<MeshRenderer> renderer;
    };
    int64_t CellsShown(bool fragments) const;
    std::vector<VoxelObjBase*> Match(const std::vector<GameObject*>& bound) const;
    void Bind(const std::vector<GameObject*>& bound);
    void Rebuild(Tracked& t, size_t cuts);
    void MakeStandIn(uint32_t body, Tracked& t);

    Engine& engine_;
    const Recording& r_;
    std::vector<Tracked> bodies_;  // by body id
    std::vector<Hidden> hidden_;
    bool restored_ = false;
};

}  // namespace ty::replay
