#include "game/replay/ReplayVoxels.h"

#include <algorithm>
#include <optional>

#include "platform/jobs/JobSystem.h"
#include "voxel/data/VoxelData.h"
#include "voxel/jobs/MesherBase.h"
#include "voxel/objects/VoxelObjBase.h"

namespace ty::replay {

VoxelCells CellsOf(const VoxelObjBase& o) {
    VoxelCells c;
    const VoxelData* grid = o.CurrentVoxelData();
    if (!grid) return c;
    c.size[0] = grid->length.x;
    c.size[1] = grid->length.y;
    c.size[2] = grid->length.z;
    c.voxelSize = o.GetSingleVoxelSize();
    if (o.meshSettings) c.mesher = static_cast<uint8_t>(o.meshSettings->mesherType);
    // An object not yet meshed still centres its mesh; one already shown stays where it is.
    c.centred = o.setPivot && !o.pivotInit;
    c.pivot = o.pivotPlacement;
    if (o.targetFilter) c.offset = o.targetFilter->transform().localPosition();
    c.palette.assign(grid->palette.Data(), grid->palette.Data() + grid->palette.Length());
    for (int i = 0, n = grid->voxels.Length(); i < n; ++i)
        if (grid->voxels[i].IsSolid()) {
            c.cells.push_back(i);
            c.colors.push_back(grid->voxels[i].color);
        }
    return c;
}

std::unique_ptr<VoxelData> GridOf(const VoxelCells& c) {
    const Vector3Int length(c.size[0], c.size[1], c.size[2]);
    std::vector<Voxel> cells(static_cast<size_t>(length.x) * length.y * length.z);
    for (size_t i = 0; i < c.cells.size(); ++i)
        cells[static_cast<size_t>(c.cells[i])] = Voxel(i < c.colors.size() ? c.colors[i] : 0, 1);
    return std::make_unique<VoxelData>(cells, std::span<const Color>(c.palette), length);
}

std::shared_ptr<Mesh> MeshOf(Engine& engine, const VoxelData& grid, const VoxelCells& how) {
    if (!grid.ActiveCountLarger(0)) return nullptr;
    std::unique_ptr<MesherBase> mesher = CreateVoxMesher(
        JobSystem::Of(engine), static_cast<MeshCalculationType>(how.mesher), how.voxelSize, grid);
    mesher->Prepare(grid);
    std::shared_ptr<Mesh> m = mesher->CreateMeshInstantly();
    mesher->Dispose();
    return m;
}

std::vector<bool> FragmentBodies(const Recording& r) {
    std::vector<bool> out(r.bodies.size(), false);
    for (const Event& e : r.events)
        if (e.kind == EventKind::FragmentSpawned && e.a >= 0 &&
            static_cast<size_t>(e.a) < out.size() && !e.grid.cells.empty())
            out[static_cast<size_t>(e.a)] = true;
    return out;
}

VoxelPlayback::VoxelPlayback(Engine& engine, const Recording& r,
                             const std::vector<GameObject*>& bound)
    : engine_(engine), r_(r) {
    bodies_.resize(r.bodies.size());
    const std::vector<bool> fragments = FragmentBodies(r);
    for (const Event& e : r.events) {
        if ((e.kind == EventKind::CellsRemoved || e.kind == EventKind::CellsIsolated) &&
            e.subject < bodies_.size()) {
            bodies_[e.subject].voxel = true;
            bodies_[e.subject].cuts.push_back(&e);
        } else if (e.kind == EventKind::FragmentSpawned && e.a >= 0 &&
                   fragments[static_cast<size_t>(e.a)]) {
            Tracked& f = bodies_[static_cast<size_t>(e.a)];
            f.voxel = f.fragment = true;
            f.spawnFrame = e.frame;
            f.base = &e.grid;
        }
    }
    for (const StartCells& s : r.startCells)
        if (s.body < bodies_.size() && !bodies_[s.body].fragment) bodies_[s.body].base = &s.cells;
    Bind(bound);
    // A fragment looks like what it broke from.
    for (const Event& e : r.events) {
        if (e.kind != EventKind::FragmentSpawned || !IsFragment(static_cast<uint32_t>(e.a)))
            continue;
        Tracked& f = bodies_[static_cast<size_t>(e.a)];
        if (f.hasMaterial || e.subject >= bodies_.size() || !bodies_[e.subject].hasMaterial)
            continue;
        f.material = bodies_[e.subject].material;
        f.hasMaterial = true;
    }
}

std::vector<VoxelObjBase*> VoxelPlayback::Match(const std::vector<GameObject*>& bound) const {
    std::vector<VoxelObjBase*> live = engine_.FindObjectsOfType<VoxelObjBase>(true);
    std::vector<bool> taken(live.size(), false);
    std::vector<VoxelObjBase*> out(bodies_.size(), nullptr);
    for (uint32_t id = 0; id < bodies_.size() && id < bound.size(); ++id) {
        if (!bound[id] || !bodies_[id].voxel) continue;
        auto it = std::find_if(live.begin(), live.end(),
                               [&](VoxelObjBase* v) { return &v->gameObject() == bound[id]; });
        if (it == live.end()) continue;
        taken[static_cast<size_t>(it - live.begin())] = true;
        out[id] = *it;
    }
    // The rest by name: the nearest to where the body first stood, else in the order met.
    std::vector<std::optional<Vector3>> first(bodies_.size());
    for (const Frame& f : r_.frames)
        for (const BodyPose& p : f.poses)
            if (!first[p.body]) first[p.body] = PositionOf(p.pose);
    for (uint32_t id = 0; id < bodies_.size(); ++id) {
        if (out[id] || !bodies_[id].voxel) continue;
        size_t best = live.size();
        float bestDistance = 0.0f;
        for (size_t i = 0; i < live.size(); ++i) {
            if (taken[i] || live[i]->gameObject().name != r_.bodies[id].name) continue;
            const float d =
                first[id] ? Vector3::Distance(live[i]->transform().position(), *first[id]) : 0.0f;
            if (best == live.size() || d < bestDistance) best = i, bestDistance = d;
            if (!first[id]) break;
        }
        if (best == live.size()) continue;
        taken[best] = true;
        out[id] = live[best];
    }
    return out;
}

void VoxelPlayback::Bind(const std::vector<GameObject*>& bound) {
    const std::vector<VoxelObjBase*> live = Match(bound);
    for (uint32_t id = 0; id < bodies_.size(); ++id) {
        Tracked& t = bodies_[id];
        VoxelObjBase* object = live[id];
        if (!object) continue;
        MeshFilter* filter = object->targetFilter.get();
        MeshRenderer* renderer = filter ? filter->GetComponent<MeshRenderer>() : nullptr;
        if (renderer) {
            t.material = renderer->material;
            t.hasMaterial = true;
        }
        if (t.fragment) {
            // What is left of it at the end of the run; the stand-in shows it instead.
            if (renderer && renderer->enabled()) {
                hidden_.push_back({Ref<MeshRenderer>(renderer)});
                renderer->setEnabled(false);
            }
            continue;
        }
        if (!t.base) {
            // No change before the run was kept: the scene is as the run found it.
            if (!object->CurrentVoxelData()) continue;
            t.ownBase = CellsOf(*object);
            t.base = &t.ownBase;
        }
        if (filter) {
            t.filter = Ref<MeshFilter>(filter);
            t.saved = filter->mesh;
        }
    }
}

bool VoxelPlayback::IsFragment(uint32_t body) const {
    return body < bodies_.size() && bodies_[body].fragment;
}

int VoxelPlayback::ShownCells(uint32_t body) const {
    return body < bodies_.size() ? bodies_[body].cells : -1;
}

int VoxelPlayback::fragmentsShown() const {
    int n = 0;
    for (const Tracked& t : bodies_) n += t.fragment && t.cells >= 0;
    return n;
}

int64_t VoxelPlayback::CellsShown(bool fragments) const {
    int64_t n = 0;
    for (const Tracked& t : bodies_)
        if (t.fragment == fragments) n += std::max(t.cells, 0);
    return n;
}

int VoxelPlayback::boundObjects() const {
    int n = 0;
    for (const Tracked& t : bodies_) n += !t.fragment && t.filter;
    return n;
}

void VoxelPlayback::MakeStandIn(uint32_t body, Tracked& t) {
    GameObject* root = engine_.CreateGameObject(r_.bodies[body].name + " (replay)");
    GameObject* child = engine_.CreateGameObject("Voxel Mesh", &root->transform());
    t.filter = Ref<MeshFilter>(child->AddComponent<MeshFilter>());
    auto* renderer = child->AddComponent<MeshRenderer>();
    if (t.hasMaterial) renderer->material = t.material;
    Vector3 offset = t.base->offset;
    if (t.base->centred)
        // Placed once, on its first mesh, as the voxel object places its own.
        if (auto first = MeshOf(engine_, *GridOf(*t.base), *t.base)) {
            const Bounds& b = first->bounds;
            offset = -(b.min() + Vector3::Scale(b.size, t.base->pivot));
        }
    child->transform().setLocalPosition(offset);
    t.standIn = Ref<GameObject>(root);
}

void VoxelPlayback::Rebuild(Tracked& t, size_t cuts) {
    std::unique_ptr<VoxelData> grid = GridOf(*t.base);
    for (size_t i = 0; i < cuts; ++i) grid->EmptyCells(t.cuts[i]->cells);
    t.cells = grid->GetActiveVoxelCount();
    t.filter->mesh = MeshOf(engine_, *grid, *t.base);
    t.shownCuts = cuts;
}

void VoxelPlayback::Show(const Playback& p) {
    if (restored_) return;
    const uint32_t applied = p.applied();
    for (uint32_t id = 0; id < bodies_.size(); ++id) {
        Tracked& t = bodies_[id];
        if (!t.voxel || !t.base) continue;
        // A frame's events are in once the frame is applied.
        const auto cuts = static_cast<size_t>(std::count_if(
            t.cuts.begin(), t.cuts.end(), [&](const Event* e) { return e->frame < applied; }));
        if (t.fragment) {
            const auto pose = p.PoseOf(id);
            if (t.spawnFrame >= applied || !pose) {
                if (t.standIn) t.standIn->SetActive(false);
                t.cells = -1;
                continue;
            }
            if (!t.standIn) MakeStandIn(id, t);
            t.standIn->SetActive(true);
            t.standIn->transform().setPosition(PositionOf(*pose));
            t.standIn->transform().setRotation(RotationOf(*pose));
        }
        if (!t.filter) continue;
        if (cuts != t.shownCuts || t.cells < 0) Rebuild(t, cuts);
    }
}

void VoxelPlayback::Restore() {
    if (restored_) return;
    restored_ = true;
    for (Tracked& t : bodies_) {
        if (t.standIn) {
            engine_.Destroy(t.standIn.get());
        } else if (t.filter) {
            t.filter->mesh = t.saved;
        }
        t.standIn = {};
        t.filter = {};
        t.saved.reset();
        t.cells = -1;
    }
    for (const Hidden& h : hidden_)
        if (h.renderer) h.renderer->setEnabled(true);
    hidden_.clear();
}

}  // namespace ty::replay
