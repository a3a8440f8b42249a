#include "content/VoxelKit.h"

#include <memory>

#include "game/props/PropVoxel.h"
#include "game/props/VoxelCollision.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "voxel/data/VoxelManager.h"
#include "voxel/data/VoxelSource.h"
#include "voxel/modifications/Modifications.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty::content {
namespace {

using Mode = DynSettings::DestructionMode;

// A loose voxel body balances on its model: once the first mesh is there, the
// body's centre of mass moves from the mesh child's corner to the mesh's centre.
class MeshCentreOfMass : public Behaviour<MeshCentreOfMass> {
public:
    void Start() override {
        if (auto* obj = GetComponent<VoxelObjBase>()) {
            // Subscribe first, then handle a mesh that was generated before Start; without the
            // second step the body would keep its old centre until the next mesh. The listener
            // stays attached, so the centre also follows later meshes as voxels are lost.
            obj->onMeshGenerated.AddListener(this, &MeshCentreOfMass::OnMesh);
            if (obj->cMesh) OnMesh(obj->cMesh);
        }
    }
    void OnMesh(std::shared_ptr<Mesh> m) {
        auto* obj = GetComponent<VoxelObjBase>();
        auto* rb = GetComponent<Rigidbody>();
        // A mesh with no vertices has no useful bounds, so the last centre is kept.
        if (!m || !obj || !rb || !obj->targetFilter || m->vertexCount() == 0) return;
        const Transform& child = obj->targetFilter->transform();
        // The bounds are in the mesh child's space, so the point goes through world space into the
        // body's. That last step divides out the scale and the line below multiplies it back: at
        // scale 0.5, a local centre of 2 becomes 1.
        const Vector3 centre =
            transform().InverseTransformPoint(child.TransformPoint(m->bounds.center));
        rb->setCenterOfMass(Vector3::Scale(centre, transform().lossyScale()));
    }
};
using IsoMode = IsoSettings::IsolationMode;

// Settings shared by every object of a kind; made once per process (read-only).
std::shared_ptr<const MeshSettingsObj> BakedMeshSettings() {
    // Built on the first call; later calls return the same object. It is shared by props,
    // fragments and the manager's defaults, so a change here affects all of them.
    static auto s = [] {
        auto m = std::make_shared<MeshSettingsObj>();
        m->useThreadedCollisionBaking = true;
        m->freezeRbWhileBaking = true;
        return m;
    }();
    return s;
}

std::shared_ptr<const MeshSettingsObj> BodyMeshSettings() {
    static auto s = [] {
        auto m = std::make_shared<MeshSettingsObj>();
        m->useThreadedCollisionBaking = false;  // no collider of its own
        m->emptyAction = EmptyAction::None;     // a part worn away stays, invisible
        return m;
    }();
    return s;
}

std::shared_ptr<const IsoSettings> NoIsolation() {
    static auto s = [] {
        auto i = std::make_shared<IsoSettings>();
        i->isolationMode = IsoMode::None;
        return i;
    }();
    return s;
}

std::shared_ptr<const DynSettings> RemoveSettings() {
    static auto s = [] {
        auto d = std::make_shared<DynSettings>();
        d->destructionMode = Mode::Remove;
        return d;
    }();
    return s;
}

GameObject* DebrisEffectTemplate(Engine& e) {
    // Returns the existing template if this engine has one, so the values below are applied once
    // per engine.
    if (GameObject* t = e.templates().Get("VoxelDebris")) return t;
    GameObject* t = e.templates().Create("VoxelDebris");
    auto* ps = t->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->playOnAwake = false;
    // With no steady rate and no play on awake, the effect emits nothing until other code asks it
    // to.
    ps->rateOverTime = 0.0f;
    ps->duration = 0.1f;
    ps->startLifetime = MinMax(0.6f, 1.1f);
    ps->startSpeed = MinMax(1.0f, 3.5f);
    ps->startSize = MinMax(0.04f, 0.09f);
    ps->gravityModifier = 1.0f;
    ps->shape = ParticleShape::Sphere;
    ps->shapeRadius = 0.05f;
    ps->maxParticles = 64;
    ps->endSizeMultiplier = 0.4f;
    // Opaque for the first 70% of a particle's life, then fading out: one that lives 1 s fades
    // over its last 0.3 s.
    ps->colorOverLifetime =
        Gradient({{Color(1, 1, 1, 1), 0.0f}, {Color(1, 1, 1, 1), 0.7f}, {Color(1, 1, 1, 0), 1.0f}});
    return t;
}

enum class MeshChildCollider { None, Hull, Boxes };

// A voxel object's mesh child with its renderer and, unless None, its collider.
void AddMeshChild(Engine& e, GameObject& owner, VoxelObjBase& obj, MeshChildCollider kind) {
    GameObject* child = e.CreateGameObject("Voxel Mesh", &owner.transform());
    child->layer = owner.layer;
    obj.targetFilter = Ref<MeshFilter>(child->AddComponent<MeshFilter>());
    child->AddComponent<MeshRenderer>()->castShadows = true;
    Collider* col = nullptr;
    if (kind == MeshChildCollider::Hull) {
        // Bullet simulates a moving mesh only as a convex shape: pieces get their hull.
        auto* mc = child->AddComponent<MeshCollider>();
        mc->setConvex(true);
        col = mc;
    } else if (kind == MeshChildCollider::Boxes) {
        // Fixed scenery collides as the boxes of its grid, far fewer pairs than its triangles.
        col = child->AddComponent<BoxListCollider>();
    }
    if (!col) return;
    col->material.dynamicFriction = 0.7f;
    col->material.staticFriction = 0.7f;
    obj.targetCollider = Ref<Collider>(col);
}

// Pieces knocked or cut off a prop: loose bodies with a convex hull that break no
// further once small, and keep getting cut while big.
GameObject* FragmentTemplate(Engine& e) {
    if (GameObject* t = e.templates().Get("VoxelFragment")) return t;
    GameObject* t = e.templates().Create("VoxelFragment");
    auto* rb = t->AddComponent<Rigidbody>();
    rb->setDrag(0.05f);
    rb->setAngularDrag(0.1f);
    auto* obj = t->AddComponent<DynamicVoxelObj>();
    obj->setPivot = false;
    obj->meshSettings = BakedMeshSettings();
    obj->isoSettings = NoIsolation();
    static auto dyn = [] {
        auto d = std::make_shared<DynSettings>();
        d->destructionMode = Mode::SphereBasedFragments;
        d->defaultSphereSettings = {3, 6, 0.5f};
        return d;
    }();
    obj->dynamicSettings = dyn;
    AddMeshChild(e, *t, *obj, MeshChildCollider::Hull);
    t->AddComponent<Mod_VoxelMass>()->voxelMass = 0.05f;
    t->AddComponent<MeshCentreOfMass>();
    auto* small = t->AddComponent<Mod_SmallFragment>();
    small->thresholdVoxelCount = 150;
    small->destructionPercentage = 0.5f;
    small->destructionForce = 4.0f;
    t->AddComponent<Mod_DestructionForce>()->destructionForce = 3.0f;
    t->AddComponent<PropVoxel>();
    return t;
}

struct PropRecipe {
    const char* name;
    const char* model;
    int modelIndex;
    float voxelSize;
    // Loose props only: kilograms per solid cell.
    float voxelMass;
    IsoSettings::IsolationOrigin origin;  // None: a loose body
};

PropRecipe RecipeOf(PropKind k) {
    using Origin = IsoSettings::IsolationOrigin;
    switch (k) {
        case PropKind::Crate:
            return {"Crate", "models/crate", 0, 0.1f, 0.006f, Origin::None};
        case PropKind::Barrel:
            return {"Barrel", "models/barrel", 0, 0.1f, 0.008f, Origin::None};
        case PropKind::Wall:
            return {"VoxelWall", "models/wall", 0, 0.1f, 0.0f, Origin::YNeg};
        case PropKind::Tower:
            return {"Tower", "models/tower", 0, 0.1f, 0.0f, Origin::YNeg};
        case PropKind::Bricks:  // one of kBrickVariants whole blocks: models 1, 2, ...
            return {"Bricks", "models/bricks", 1, 0.1f, 0.03f, Origin::None};
        case PropKind::HalfBricks:
            return {"Bricks", "models/bricks", 0, 0.1f, 0.03f, Origin::None};
        case PropKind::Ramp:
            return {"Ramp", "models/ramp", 0, 0.1f, 0.0f, Origin::YNeg};
        case PropKind::Plank:
            return {"Plank", "models/plank", 0, 0.1f, 0.006f, Origin::None};
        case PropKind::Steps:
            return {"StepsBlock", "models/steps", 0, 0.1f, 0.0f, Origin::YNeg};
        case PropKind::Pillar:
            return {"Pillar", "models/pillar", 0, 0.1f, 0.0f, Origin::YNeg};
        case PropKind::Cone:
            return {"Cone", "models/cone", 0, 0.1f, 0.005f, Origin::None};
        case PropKind::Fence:
            return {"Fence", "models/fence", 0, 0.1f, 0.0f, Origin::YNeg};
        case PropKind::Table:
            return {"Table", "models/table", 0, 0.1f, 0.008f, Origin::None};
        case PropKind::Ball:
            return {"Ball", "models/ball", 0, 0.1f, 0.003f, Origin::None};
        case PropKind::Barrier:
            return {"Barrier", "models/barrier", 0, 0.1f, 0.012f, Origin::None};
    }
    return RecipeOf(PropKind::Crate);
}

// Whole brick blocks come in this many looks, so a wall does not repeat one.
constexpr int kBrickVariants = 3;

std::shared_ptr<const IsoSettings> FragmentIsolation(Engine& e, bool anchored) {
    // One shared object per variant. Props keep a pointer to it, so refreshing the template below
    // also reaches props that were made earlier.
    static std::shared_ptr<IsoSettings> fixed, loose;
    auto& s = anchored ? fixed : loose;
    if (!s) {
        s = std::make_shared<IsoSettings>();
        s->isolationMode = anchored ? IsoMode::Fragment : IsoMode::None;
        s->minVoxelCount = 3;
    }
    // The template lives in this engine's library; refresh it for a new engine.
    s->isolationFragmentTemplate = Ref<GameObject>(FragmentTemplate(e));
    return s;
}

std::shared_ptr<const DynSettings> PropDynamics(Engine& e) {
    // Only the allocation happens once. The lines after it run on every call, which keeps the
    // template reference pointing into the current engine's library.
    static auto d = std::make_shared<DynSettings>();
    d->destructionMode = Mode::SphereBasedFragments;
    d->fragmentTemplate = Ref<GameObject>(FragmentTemplate(e));
    d->maxFragmentsPerFrame = 20;
    return d;
}

// Makes `g` the prop: its body, model, mesh child and breaking behaviour.
void FillProp(Engine& e, GameObject* g, const PropRecipe& r) {
    const bool loose = r.origin == IsoSettings::IsolationOrigin::None;
    if (loose) g->AddComponent<Rigidbody>();
    auto* source = g->AddComponent<VoxFileDataProvider>();
    source->modelPath = r.model;
    source->modelIndex = r.modelIndex;
    auto* obj = g->AddComponent<DynamicVoxelObj>();
    obj->objectScale = r.voxelSize;
    // Stand on the base: the pivot sits at the bottom centre of the model.
    obj->pivotPlacement = {0.5f, 0.0f, 0.5f};
    obj->meshSettings = BakedMeshSettings();
    obj->isoSettings = FragmentIsolation(e, !loose);
    obj->isolationOrigin = r.origin;
    obj->dynamicSettings = PropDynamics(e);
    obj->calculateVoxelCount = true;
    AddMeshChild(e, *g, *obj, loose ? MeshChildCollider::Hull : MeshChildCollider::Boxes);
    auto* force = g->AddComponent<Mod_DestructionForce>();
    force->destructionForce = loose ? 4.0f : 2.5f;
    if (loose) {
        g->AddComponent<Mod_VoxelMass>()->voxelMass = r.voxelMass;
        g->AddComponent<MeshCentreOfMass>();
        g->AddComponent<PropVoxel>();
    } else {
        // A fixed prop has no body: contacts reach the collider's own object.
        obj->targetCollider->gameObject().AddComponent<PropVoxel>();
    }
}

GameObject* MakeProp(Engine& e, const PropRecipe& r, Vector3 position, Quaternion rotation,
                     Transform* parent) {
    GameObject* g = e.CreateGameObject(r.name, parent);
    g->transform().SetPositionAndRotation(position, rotation);
    FillProp(e, g, r);
    return g;
}

}  // namespace

void VoxelWorld(Engine& e) {
    GameObject* fxTemplate = DebrisEffectTemplate(e);
    GameObject* fragment = FragmentTemplate(e);
    // A manager that already exists is kept with its pools and settings; the collision object
    // below is created on every call.
    if (!VoxelManager::Existing()) {
        GameObject* g = e.CreateGameObject("VoxelManager");
        g->SetActive(false);  // Awake fills the pools from the fields below
        auto* m = g->AddComponent<VoxelManager>();
        m->standardMeshSettings = BakedMeshSettings();
        m->standardIsolationSettings = NoIsolation();
        m->standardDynamicSettings = RemoveSettings();
        m->standardCollider = ColliderType::Standard;
        m->fragmentPools.push_back({Ref<GameObject>(fragment), 24});
        m->_particleTemplate = Ref<GameObject>(fxTemplate);
        g->SetActive(true);
    }
    GameObject* c = e.CreateGameObject("VoxelCollision");
    auto* vc = c->AddComponent<VoxelCollision>();
    vc->propRadius = 3.0f;
    vc->_ParticleEffect = Ref<GameObject>(fxTemplate);
}

bool IsLooseProp(PropKind kind) {
    return RecipeOf(kind).origin == IsoSettings::IsolationOrigin::None;
}

GameObject* PropTemplate(Engine& e, PropKind kind) {
    const PropRecipe r = RecipeOf(kind);
    // Keyed by model, since whole and half brick blocks share their name.
    const std::string key = std::string("Prop.") + r.model + "." + std::to_string(r.modelIndex);
    if (GameObject* t = e.templates().Get(key)) return t;
    GameObject* t = e.templates().Create(key);
    t->name = r.name;
    FillProp(e, t, r);
    return t;
}

GameObject* DestructibleProp(Engine& e, PropKind kind, Vector3 position, Quaternion rotation,
                             Transform* parent) {
    return MakeProp(e, RecipeOf(kind), position, rotation, parent);
}

void BrickWall(Engine& e, Vector3 baseCentre, Quaternion rotation, int blocksWide, int courses,
               Transform* parent) {
    const Vector3 along = rotation * Vector3{1, 0, 0};
    const float half = 0.5f * (kBrickBlockLength + kPropClearance) * float(blocksWide);
    int laid = 0;
    // Running bond: every other course starts and ends with a half block.
    for (int c = 0; c < courses; ++c) {
        const float y = kPropClearance + float(c) * (kBrickBlockHeight + kPropClearance);
        const Vector3 rowStart = baseCentre + Vector3{0, y, 0} - along * half;
        float x = 0.0f;
        auto place = [&](PropKind kind, float length) {
            PropRecipe r = RecipeOf(kind);
            if (kind == PropKind::Bricks) r.modelIndex += (laid++ * 2 + c) % kBrickVariants;
            MakeProp(e, r, rowStart + along * (x + 0.5f * length), rotation, parent);
            x += length + kPropClearance;
        };
        const bool offset = c % 2 == 1;
        if (offset) place(PropKind::HalfBricks, 0.5f * kBrickBlockLength);
        for (int b = 0; b < blocksWide - (offset ? 1 : 0); ++b)
            place(PropKind::Bricks, kBrickBlockLength);
        if (offset) place(PropKind::HalfBricks, 0.5f * kBrickBlockLength);
    }
}

GameObject* BodyPartModel(Engine& e, GameObject& bone, const std::string& skinModel, int part,
                          Vector3 center) {
    GameObject* model = e.CreateGameObject("Model", &bone.transform());
    model->layer = bone.layer;
    model->transform().setLocalPosition(center);
    auto* source = model->AddComponent<VoxFileDataProvider>();
    source->modelPath = "models/" + skinModel;
    source->modelIndex = part;
    auto* obj = model->AddComponent<DynamicVoxelObj>();
    obj->objectScale = kBodyVoxelSize;
    obj->meshSettings = BodyMeshSettings();
    obj->isoSettings = NoIsolation();
    obj->dynamicSettings = RemoveSettings();
    obj->calculateVoxelCount = true;
    AddMeshChild(e, *model, *obj, MeshChildCollider::None);
    return model;
}

GameObject* SolidBox(Engine& e, GameObject& parent, const char* name, Vector3 centre, Vector3 size,
                     Quaternion rotation) {
    GameObject* g = e.CreateGameObject(name, &parent.transform());
    g->transform().setLocalPosition(centre);
    g->transform().setLocalRotation(rotation);
    g->AddComponent<BoxCollider>()->setSize(size);
    return g;
}

GameObject* VoxelLook(Engine& e, GameObject& parent, const std::string& model, int modelIndex,
                      float voxelSize, Vector3 baseCentre, Quaternion rotation) {
    GameObject* look = e.CreateGameObject("Look", &parent.transform());
    look->layer = parent.layer;
    look->transform().setLocalPosition(baseCentre);
    look->transform().setLocalRotation(rotation);
    auto* source = look->AddComponent<VoxFileDataProvider>();
    source->modelPath = model;
    source->modelIndex = modelIndex;
    auto* obj = look->AddComponent<DynamicVoxelObj>();
    obj->objectScale = voxelSize;
    obj->pivotPlacement = {0.5f, 0.0f, 0.5f};
    obj->meshSettings = BodyMeshSettings();
    obj->isoSettings = NoIsolation();
    obj->dynamicSettings = RemoveSettings();
    AddMeshChild(e, *look, *obj, MeshChildCollider::None);
    return look;
}

}  // namespace ty::content
