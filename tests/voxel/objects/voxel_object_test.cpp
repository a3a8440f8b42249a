#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "voxel/data/VoxelManager.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Mode = DynSettings::DestructionMode;

// A grid of `size`, solid except the cells listed in `holes`.
std::unique_ptr<VoxelData> Box(Vector3Int size, std::vector<Vector3Int> holes = {}) {
    std::vector<Voxel> cells(size_t(size.x) * size.y * size.z, Voxel(0, 1));
    // Each hole must lie inside the grid, as the index is not checked here. Listing a hole twice
    // changes nothing.
    for (Vector3Int h : holes) cells[size_t(VoxelData::To1D(h.x, h.y, h.z, size))] = emptyVoxel;
    // Entry 0 is red and entry 1 is blue. Solid cells start out red.
    const Color palette[2] = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
    return std::make_unique<VoxelData>(cells, palette, size);
}

// The defaults keep tests small: no isolation, no fragments and no baking on a worker. Tests that
// need one of these change the shared settings or give their object a copy. A change to the shared
// ones reaches all objects made by the same fixture.
struct ObjWorld : ::testing::Test {
    Engine e;
    std::shared_ptr<MeshSettingsObj> mesh = [] {
        auto s = std::make_shared<MeshSettingsObj>();
        s->useThreadedCollisionBaking = false;
        return s;
    }();
    std::shared_ptr<IsoSettings> iso = [] {
        auto s = std::make_shared<IsoSettings>();
        s->isolationMode = IsoSettings::IsolationMode::None;
        return s;
    }();
    std::shared_ptr<DynSettings> dyn = [] {
        auto s = std::make_shared<DynSettings>();
        s->destructionMode = Mode::Remove;
        return s;
    }();

    // An object with a mesh child; `grid` is assigned at once when given.
    template <class T = DynamicVoxelObj>
    T* Make(std::unique_ptr<VoxelData> grid, Transform* parent = nullptr) {
        // The engine owns the object, and the returned pointer is good only until the object is
        // destroyed. Tests that expect destruction keep a Ref to the scene object instead.
        GameObject* g = e.CreateGameObject("obj", parent);
        GameObject* child = e.CreateGameObject("Voxel Mesh", &g->transform());
        T* obj = g->template AddComponent<T>();
        Setup(*obj, *child);
        // Must follow Setup, because the assignment checks the settings. With no grid the caller
        // can still change settings, add colliders or attach listeners first.
        if (grid) obj->AssignVoxelData(std::move(grid), false);
        return obj;
    }
    // Hands out only the settings that the object's type can hold. A dynamic object passes both
    // casts, an isolated one the first, and a plain VoxelObjBase gets just the filter and the mesh
    // settings.
    void Setup(VoxelObjBase& obj, GameObject& child) {
        obj.targetFilter = Ref<MeshFilter>(child.AddComponent<MeshFilter>());
        obj.meshSettings = mesh;
        if (auto* i = dynamic_cast<IsolatedVoxelObj*>(&obj)) i->isoSettings = iso;
        if (auto* d = dynamic_cast<DynamicVoxelObj*>(&obj)) d->dynamicSettings = dyn;
    }

    // Frames are far quicker than a worker wakes up: give the workers a moment between them.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        // Tests the condition before each frame and once more on return, so it must have no side
        // effects. If it already holds, no frame runs.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            e.Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    // Until no stage of the object is pending.
    bool Settle(VoxelObjBase* o) {
        // Reads the object after each frame, so it must not be used when the object may be
        // destroyed on the way. The isolation flags are not part of the check: a test with
        // isolation first waits for its fragments with RunUntil.
        auto* d = dynamic_cast<DynamicVoxelObj*>(o);
        bool ok = RunUntil([&] {
            const bool dynBusy =
                d && (d->destructionActive || d->fragmenterActive || d->fragmentProcessingActive);
            return !o->meshRegenerationActive && !o->meshRegenerationRequested &&
                   !o->colliderBakeActive && !o->colliderBakeRequested && !dynBusy;
        });
        // Prints the flags as digits, so a timeout shows which stage was stuck.
        if (!ok) {
            ADD_FAILURE() << "still busy: regen " << o->meshRegenerationActive
                          << o->meshRegenerationRequested << " bake " << o->colliderBakeActive
                          << o->colliderBakeRequested << " dyn " << (d ? d->destructionActive : 0)
                          << (d ? d->fragmenterActive : 0) << (d ? d->fragmentProcessingActive : 0)
                          << " frame " << e.time().frameCount;
        }
        return ok;
    }
};

TEST_F(ObjWorld, MeshIsBuiltOverFramesAndThePivotIsAppliedOnce) {
    DynamicVoxelObj* obj = Make(Box({1, 3, 1}));
    int meshEvents = 0;
    obj->onMeshGenerated.AddListener([&](std::shared_ptr<Mesh>) { ++meshEvents; });
    EXPECT_TRUE(obj->isValidObject);
    EXPECT_TRUE(obj->isCreated);
    EXPECT_TRUE(obj->meshRegenerationActive);
    EXPECT_FALSE(obj->targetFilter->mesh);  // never inside the call that started it
    ASSERT_TRUE(Settle(obj));

    std::shared_ptr<Mesh> first = obj->targetFilter->mesh;
    ASSERT_TRUE(first);
    EXPECT_EQ(first, obj->cMesh);
    EXPECT_EQ(first->vertexCount(), 24);
    // Default placement centres the mesh on the object's origin.
    EXPECT_EQ(obj->targetFilter->transform().localPosition(), Vector3(0, -1, 0));
    EXPECT_TRUE(obj->pivotInit);

    // Cut the top two cells: the bounds shrink, the mesh child stays put.
    ASSERT_TRUE(obj->AddDestruction_Sphere(obj->VoxelToWorldSpace({0, 2, 0}), 1));
    ASSERT_TRUE(Settle(obj));
    EXPECT_EQ(obj->ActiveVoxelCount(), 1);
    std::shared_ptr<Mesh> second = obj->targetFilter->mesh;
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->bounds.size, Vector3(1, 1, 1));
    EXPECT_EQ(obj->targetFilter->transform().localPosition(), Vector3(0, -1, 0));
    EXPECT_GE(meshEvents, 1);

    // A replaced mesh that is still held elsewhere is left as it was.
    EXPECT_EQ(first->vertexCount(), 24);
    EXPECT_EQ(first->bounds.size, Vector3(1, 3, 1));
}

TEST_F(ObjWorld, ReplacedMeshesAreRebuiltIntoOnceFreeAndOthersReleasedAfterTenSeconds) {
    DynamicVoxelObj* obj = Make(Box({8, 1, 1}));
    ASSERT_TRUE(Settle(obj));
    auto cut = [&](int x) {
        ASSERT_TRUE(obj->AddDestruction_Sphere(obj->VoxelToWorldSpace({float(x), 0, 0}), 1));
        ASSERT_TRUE(Settle(obj));
    };
    std::weak_ptr<Mesh> first = obj->targetFilter->mesh;
    cut(7);  // and 6
    const Mesh* second = obj->targetFilter->mesh.get();
    EXPECT_NE(second, first.lock().get());
    // Nobody holds the first mesh any more: the next rebuild writes into it.
    ASSERT_FALSE(first.expired());
    cut(5);  // and 4
    EXPECT_EQ(obj->targetFilter->mesh, first.lock());
    EXPECT_EQ(obj->targetFilter->mesh->bounds.size, Vector3(4, 1, 1));
    // A new grid comes with a new mesher: the mesh shown until then is released 10 s later.
    std::weak_ptr<Mesh> old = obj->targetFilter->mesh;
    obj->AssignVoxelData(Box({2, 2, 2}), false);
    ASSERT_TRUE(Settle(obj));
    EXPECT_NE(obj->targetFilter->mesh, old.lock());
    e.Frame(kFrame);
    EXPECT_FALSE(old.expired());
    for (int i = 0; i < 40; ++i) e.Frame(0.3f);
    EXPECT_TRUE(old.expired());
}

TEST_F(ObjWorld, OneRequestAtATimeAndRangeBelowOneRefused) {
    // An object without a grid has nothing to cut and refuses the request.
    DynamicVoxelObj* unassigned = Make(nullptr);
    EXPECT_FALSE(unassigned->AddDestruction_Sphere({0, 0, 0}, 2));

    DynamicVoxelObj* obj = Make(Box({3, 3, 3}));
    obj->transform().setPosition({5, 0, 0});
    ASSERT_TRUE(Settle(obj));
    std::vector<int> removed;
    obj->onVoxelsRemoved.AddListener(
        [&](std::span<const int> list) { removed.assign(list.begin(), list.end()); });

    // Taken after Settle, because the first build moves the mesh child and with it the conversion.
    // Cell (1, 1, 1) is the middle of the grid, so it lands on the object's own position.
    const Vector3 centre = obj->VoxelToWorldSpace({1, 1, 1});
    EXPECT_NEAR(centre.x, 5, 1e-5f);
    EXPECT_FALSE(obj->AddDestruction_Sphere(centre, 0.5f));
    // A refused request must not leave the object marked busy, or the valid one below would be
    // refused too.
    EXPECT_FALSE(obj->destructionActive);
    EXPECT_TRUE(obj->AddDestruction_Sphere(centre, 1.0f));
    EXPECT_TRUE(obj->destructionActive);
    // Both isolation locks are held for as long as the search reads the grid, and are released
    // together with the busy flag.
    EXPECT_TRUE(obj->lockIsolatorRun && obj->lockIsolatorRebuild);
    EXPECT_EQ(obj->lastDestructionPoint, centre);
    // Busy until the search has come back, at the earliest next frame.
    EXPECT_FALSE(obj->AddDestruction_Sphere(centre, 2.0f));
    EXPECT_FALSE(obj->AddDestruction_Cube(centre, 1.0f));
    // Accepting a request does not cut anything yet.
    EXPECT_EQ(obj->ActiveVoxelCount(), 27);

    ASSERT_TRUE(RunUntil([&] { return !obj->destructionActive; }));
    EXPECT_FALSE(obj->lockIsolatorRun || obj->lockIsolatorRebuild);
    // The centre is 1 + 1 * 3 + 1 * 9 = 13. Its neighbours are 1 away in x, 3 in y and 9 in z, and
    // the list comes in ascending order.
    EXPECT_EQ(removed, (std::vector<int>{4, 10, 12, 13, 14, 16, 22}));
    EXPECT_EQ(obj->ActiveVoxelCount(), 20);
    EXPECT_TRUE(obj->meshRegenerationRequested || obj->meshRegenerationActive);
    // Free again as soon as the cells are gone, even while the rebuild runs.
    EXPECT_TRUE(obj->AddDestruction_Line(obj->VoxelToWorldSpace({0, 0, 0}),
                                         obj->VoxelToWorldSpace({2, 0, 0}), 1.0f));
    ASSERT_TRUE(Settle(obj));
    // Nine cells lie within one voxel of the row; two of them were already gone.
    EXPECT_EQ(obj->ActiveVoxelCount(), 13);
}

TEST_F(ObjWorld, MeshOverTheVertexBudgetIsLoggedAndSkipped) {
    mesh->maxVertices = 50;
    LogCapture log;
    // Three cells apart need 72 vertices.
    DynamicVoxelObj* obj = Make(Box({5, 1, 1}, {{1, 0, 0}, {3, 0, 0}}));
    ASSERT_TRUE(Settle(obj));
    EXPECT_TRUE(log.Contains("The mesh of obj needs more than 50 vertices"));
    EXPECT_FALSE(obj->targetFilter->mesh);
    EXPECT_FALSE(obj->objectDestructionRequested);
    EXPECT_TRUE(obj->isValidObject);
    const size_t refusals = log.Count("needs more than");

    // Within budget again after a cut: the next rebuild goes through.
    ASSERT_TRUE(obj->AddDestruction_Sphere(obj->VoxelToWorldSpace({4, 0, 0}), 1));
    ASSERT_TRUE(Settle(obj));
    EXPECT_EQ(obj->ActiveVoxelCount(), 2);
    ASSERT_TRUE(obj->targetFilter->mesh);
    EXPECT_EQ(obj->targetFilter->mesh->vertexCount(), 48);
    EXPECT_EQ(log.Count("needs more than"), refusals);
}

TEST_F(ObjWorld, VetoingListenerLeavesEverythingAsItWas) {
    DynamicVoxelObj* obj = Make(Box({3, 3, 3}));
    ASSERT_TRUE(Settle(obj));
    DynamicVoxelObj* sender = nullptr;
    float seenRange = 0;
    // The event runs inside the AddDestruction call and passes its arguments by reference, so the
    // flag set here decides the return value of that same call.
    obj->onVoxelDestruction.AddListener([&](DynamicVoxelObj* s, VoxDestructionEventArgs& args) {
        sender = s;
        seenRange = args.DestructionDate->range;
        args.BlockDestruction = true;
    });
    EXPECT_FALSE(obj->AddDestruction_Sphere(obj->VoxelToWorldSpace({1, 1, 1}), 2));
    EXPECT_EQ(sender, obj);
    EXPECT_EQ(seenRange, 2);
    EXPECT_FALSE(obj->destructionActive || obj->lockIsolatorRun);
    EXPECT_EQ(obj->lastDestructionPoint, Vector3(0, 0, 0));
    // A few frames go by to show that the blocked request was not queued for later.
    for (int i = 0; i < 5; ++i) e.Frame(kFrame);
    EXPECT_EQ(obj->ActiveVoxelCount(), 27);
    EXPECT_FALSE(obj->meshRegenerationRequested || obj->meshRegenerationActive);
}

TEST_F(ObjWorld, RemoveModeEmptyingAppliesEmptyAction) {
    for (EmptyAction action : {EmptyAction::Destroy, EmptyAction::Deactive, EmptyAction::None}) {
        auto settings = std::make_shared<MeshSettingsObj>(*mesh);
        settings->emptyAction = action;
        DynamicVoxelObj* obj = Make(nullptr);
        obj->meshSettings = settings;
        obj->AssignVoxelData(Box({1, 3, 1}), false);
        ASSERT_TRUE(Settle(obj));
        int solidAtDestroy = -1;
        obj->onVoxelDestroy.AddListener([&] { solidAtDestroy = obj->ActiveVoxelCount(); });
        Ref<GameObject> g(&obj->gameObject());

        // Lists exactly as many cells as are solid: the object goes, the grid is not cut.
        ASSERT_TRUE(obj->AddDestruction_Sphere(obj->VoxelToWorldSpace({0, 1, 0}), 1));
        ASSERT_TRUE(RunUntil([&] { return solidAtDestroy >= 0; })) << int(action);
        EXPECT_EQ(solidAtDestroy, 3);
        e.Frame(kFrame);
        switch (action) {
            case EmptyAction::Destroy:
                EXPECT_FALSE(g);
                break;
            case EmptyAction::Deactive:
                ASSERT_TRUE(g);
                EXPECT_FALSE(g->activeSelf());
                break;
            case EmptyAction::None:
                ASSERT_TRUE(g);
                EXPECT_TRUE(g->activeInHierarchy());
                EXPECT_FALSE(obj->isValidObject);
                EXPECT_FALSE(obj->CurrentVoxelData());
                EXPECT_FALSE(obj->targetFilter->mesh);
                EXPECT_FALSE(obj->AddDestruction_Sphere({0, 0, 0}, 5));
                break;
        }
    }

    // One solid cell more than listed: the object keeps the rest.
    DynamicVoxelObj* kept = Make(Box({1, 4, 1}));
    ASSERT_TRUE(Settle(kept));
    ASSERT_TRUE(kept->AddDestruction_Sphere(kept->VoxelToWorldSpace({0, 1, 0}), 1));
    ASSERT_TRUE(Settle(kept));
    EXPECT_TRUE(kept->isValidObject);
    EXPECT_EQ(kept->ActiveVoxelCount(), 1);
    EXPECT_TRUE(kept->targetFilter->mesh);
}

// Fixes the order of the checks. The first four cases each break two things that are checked one
// after the other, and the earlier one must be reported.
TEST_F(ObjWorld, AssertNamesTheFirstMissingPiece) {
    struct Case {
        std::function<void(DynamicVoxelObj&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {[](DynamicVoxelObj& o) {
             o.dynamicSettings = nullptr;
             o.isoSettings = nullptr;
         },
         "No dynamic Voxel object settings assigned!"},
        {[](DynamicVoxelObj& o) {
             o.isoSettings = nullptr;
             o.objectScale = 0;
         },
         "No isolation settings assigned!"},
        {[](DynamicVoxelObj& o) {
             o.objectScale = 0;
             o.targetFilter = nullptr;
         },
         "Object scale can not be zero!"},
        {[](DynamicVoxelObj& o) {
             o.targetFilter = nullptr;
             o.meshSettings = nullptr;
         },
         "Target filter is null!"},
        {[](DynamicVoxelObj& o) { o.meshSettings = nullptr; }, "Mesh settings not assigned!"},
        {[](DynamicVoxelObj& o) {
             // Puts the filter on the object itself while setPivot is still on. Moving such a
             // filter for the pivot would move the whole object.
             o.targetFilter = Ref<MeshFilter>(o.gameObject().AddComponent<MeshFilter>());
         },
         "If setPivot is enabled the targetFilter needs to be on a child of the object!"},
    };
    for (const Case& c : cases) {
        DynamicVoxelObj* obj = Make(nullptr);
        c.breakIt(*obj);
        // Starts after Make, so it holds just the lines written by the assignment.
        LogCapture cap;
        obj->AssignVoxelData(Box({2, 2, 2}), false);
        EXPECT_TRUE(cap.Contains(c.message)) << c.message;
        // Exactly one line: checking stops at the first problem.
        EXPECT_EQ(cap.Lines().size(), 1u) << c.message;
        EXPECT_FALSE(obj->isValidObject) << c.message;
        EXPECT_FALSE(obj->isCreated) << c.message;
        // The refused grid must not start a build in a later frame either.
        e.Frame(kFrame);
        EXPECT_FALSE(obj->meshRegenerationActive) << c.message;
    }
    // A pivot-free object may show its mesh on its own scene object.
    DynamicVoxelObj* flat = Make(nullptr);
    flat->setPivot = false;
    flat->targetFilter = Ref<MeshFilter>(flat->gameObject().AddComponent<MeshFilter>());
    flat->AssignVoxelData(Box({2, 2, 2}), false);
    EXPECT_TRUE(flat->isValidObject);
}

TEST_F(ObjWorld, AssignVoxelDataRules) {
    DynamicVoxelObj* obj = Make(nullptr);
    // Turns on the two counters read below. It has to be set before the grid arrives.
    obj->calculateVoxelCount = true;
    {
        LogCapture cap;
        obj->AssignVoxelData(nullptr, false);
        EXPECT_TRUE(cap.Contains("AssignVoxelData without valid voxeldata called!"));
        EXPECT_FALSE(obj->isValidObject);
    }
    VoxelData* seen = nullptr;
    obj->onVoxeldataChanged.AddListener([&](VoxelData* d) { seen = d; });
    obj->AssignVoxelData(Box({2, 2, 2}, {{0, 0, 0}}), false);
    EXPECT_EQ(seen, obj->CurrentVoxelData());
    // 2 * 2 * 2 = 8 cells less the hole: empty cells are not counted.
    EXPECT_EQ(obj->startVoxelCount, 7);
    EXPECT_EQ(obj->currentVoxelCount, 7);
    ASSERT_TRUE(obj->meshRegenerationActive);

    // Offered during a rebuild: refused, and the grid stays with the caller.
    auto offered = Box({4, 4, 4});
    obj->AssignVoxelData(std::move(offered), false);
    // std::move is only a cast, so a refused grid is still in the caller's pointer. The test
    // offers the same one again below.
    ASSERT_TRUE(offered);
    EXPECT_EQ(obj->VoxelDataLength(), Vector3Int(2, 2, 2));

    ASSERT_TRUE(Settle(obj));
    obj->AssignVoxelData(std::move(offered), false);
    // This time the object has taken ownership, which leaves the caller's pointer null.
    EXPECT_FALSE(offered);
    EXPECT_EQ(obj->VoxelDataLength(), Vector3Int(4, 4, 4));
    EXPECT_EQ(obj->startVoxelCount, 64);
    ASSERT_TRUE(Settle(obj));
    EXPECT_EQ(obj->targetFilter->mesh->bounds.size, Vector3(4, 4, 4));

    ASSERT_TRUE(obj->AddDestruction_Cube(obj->VoxelToWorldSpace({0, 0, 0}), 1));
    ASSERT_TRUE(Settle(obj));
    // The start count belongs to the assigned grid and ignores cuts, while the current count
    // follows them. A cube of range 1 at the corner covers 2 * 2 * 2 cells, so 64 - 8 = 56.
    EXPECT_EQ(obj->startVoxelCount, 64);
    EXPECT_EQ(obj->currentVoxelCount, 56);
}

TEST_F(ObjWorld, DeactivationMidWayResumesLater) {
    DynamicVoxelObj* obj = Make(Box({3, 3, 3}));
    ASSERT_TRUE(obj->meshRegenerationActive);
    obj->gameObject().SetActive(false);
    // Deactivation stops the running rebuild and turns it back into a request, which is picked up
    // once the object is active again.
    EXPECT_FALSE(obj->meshRegenerationActive);
    EXPECT_TRUE(obj->meshRegenerationRequested);
    obj->gameObject().SetActive(true);
    ASSERT_TRUE(Settle(obj));
    EXPECT_TRUE(obj->targetFilter->mesh);

    ASSERT_TRUE(obj->AddDestruction_Sphere(obj->VoxelToWorldSpace({1, 1, 1}), 1));
    obj->gameObject().SetActive(false);
    // A running hit is dropped, unlike a rebuild. The busy flag and the lock must be cleared, or
    // the object would refuse hits after it returns.
    EXPECT_FALSE(obj->destructionActive || obj->lockIsolatorRun);
    obj->gameObject().SetActive(true);
    // Nothing was cut by the dropped hit. The repeated one removes the centre and its six
    // neighbours: 27 - 7 = 20.
    EXPECT_EQ(obj->ActiveVoxelCount(), 27);
    EXPECT_TRUE(obj->AddDestruction_Sphere(obj->VoxelToWorldSpace({1, 1, 1}), 1));
    ASSERT_TRUE(Settle(obj));
    EXPECT_EQ(obj->ActiveVoxelCount(), 20);
}

TEST_F(ObjWorld, VoxelSizeAndSpaceConversion) {
    DynamicVoxelObj* obj = Make(Box({3, 4, 12}));
    obj->scaleType = VoxelObjBase::ScaleType::Units;
    obj->objectScale = 10;
    // In Units mode the scale is the length of the grid's diagonal: sqrt(9 + 16 + 144) = 13 voxels
    // share 10 units.
    EXPECT_FLOAT_EQ(obj->GetSingleVoxelSize(), 10.0f / 13.0f);

    obj->scaleType = VoxelObjBase::ScaleType::Voxel;
    obj->objectScale = 0.5f;
    obj->transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler({0, 90, 0}));
    // The position set by hand holds because this test runs no frame, so the first build has not
    // placed the mesh child yet.
    obj->targetFilter->transform().setLocalPosition({-1, 0, 0});
    const Vector3 v{2, 1, 5};
    const Vector3 w = obj->VoxelToWorldSpace(v);
    // Voxel space hangs on the mesh child, not on the object. The voxel position is scaled by the
    // voxel size first and then goes through the child's transform.
    const Vector3 expected = obj->targetFilter->transform().TransformPoint(v * 0.5f);
    EXPECT_NEAR((w - expected).magnitude(), 0, 1e-5f);
    // The way back has to undo the same steps. Its tolerance is wider because the rounding errors
    // of both directions add up.
    EXPECT_NEAR((obj->WorldToVoxelSpace(w) - v).magnitude(), 0, 1e-4f);
}

TEST_F(ObjWorld, BoxColliderTakesTheMeshBounds) {
    DynamicVoxelObj* obj = Make(nullptr);
    // Keeps the mesh child in place, so the bounds are those of the plain grid.
    obj->setPivot = false;
    auto* box = obj->targetFilter->gameObject().AddComponent<BoxCollider>();
    obj->targetCollider = Ref<Collider>(box);
    obj->AssignVoxelData(Box({2, 3, 4}), false);
    ASSERT_TRUE(Settle(obj));
    // Cell centres sit on whole numbers, so a side of n cells runs from -0.5 to n - 0.5 and is
    // centred on (n - 1) / 2: 0.5, 1 and 1.5 for 2, 3 and 4 cells.
    EXPECT_EQ(box->center(), Vector3(0.5f, 1, 1.5f));
    EXPECT_EQ(box->size(), Vector3(2, 3, 4));
    obj->Clear();
    // Clearing shrinks the collider to nothing but leaves the component on the object.
    EXPECT_EQ(box->size(), Vector3(0, 0, 0));
    EXPECT_FALSE(obj->targetFilter->mesh);
    EXPECT_FALSE(obj->isCreated || obj->isValidObject);
}

TEST_F(ObjWorld, MeshColliderDirectOrBakedOnAWorker) {
    // ObjWorld does not set up physics itself, so it is done here before the bodies and colliders
    // are added.
    PhysicsWorld::Get(e);
    for (bool threaded : {false, true}) {
        // Each round gets its own settings, because the shared ones are also used by the object of
        // the round before.
        auto settings = std::make_shared<MeshSettingsObj>(*mesh);
        settings->useThreadedCollisionBaking = threaded;
        DynamicVoxelObj* obj = Make(nullptr);
        obj->meshSettings = settings;
        auto* rb = obj->gameObject().AddComponent<Rigidbody>();
        auto* mc = obj->targetFilter->gameObject().AddComponent<MeshCollider>();
        mc->setConvex(true);
        obj->targetCollider = Ref<Collider>(mc);
        obj->AssignVoxelData(Box({2, 2, 2}), false);
        e.Frame(kFrame);  // Start: a fresh object waiting for its first bake is held still
        EXPECT_EQ(rb->isKinematic(), threaded) << threaded;

        ASSERT_TRUE(RunUntil([&] { return obj->targetFilter->mesh != nullptr; }));
        if (!threaded) {
            ASSERT_TRUE(mc->sharedMesh());  // same frame as the visible mesh
            EXPECT_EQ(mc->sharedMesh()->vertices.size(), 24u);
            // Direct assignment needs no baker, so none is created.
            EXPECT_FALSE(obj->colliderBaker);
            continue;
        }
        // The visible mesh comes first and its bake is requested in that same frame, so picture
        // and collider differ for a while.
        EXPECT_TRUE(obj->colliderBakeRequested);
        EXPECT_FALSE(mc->sharedMesh());  // keeps its old shape until the bake is done
        ASSERT_TRUE(Settle(obj));
        ASSERT_TRUE(mc->bakedMesh());
        EXPECT_EQ(mc->bakedMesh()->triangleCount(), 12);
        // The body was held still because it had no shape yet. It is released once the first bake
        // is in place.
        EXPECT_FALSE(rb->isKinematic());

        obj->Clear();
        EXPECT_FALSE(mc->sharedMesh());
    }
}

// Stands in for the scene's particle effect. It keeps the colours of each call, so a test can
// check both how often it was called and with what.
struct ParticleRecorder : Behaviour<ParticleRecorder, VoxelParticleSink> {
    std::vector<std::vector<Color>> calls;
    Transform* lastParent = nullptr;
    void SpawnParticle(const std::vector<Color>& colors, Transform* parent) override {
        calls.push_back(colors);
        lastParent = parent;
    }
};

TEST_F(ObjWorld, RemoveModeHandsTheDistinctColoursToTheSceneEffect) {
    // The recorder is not handed to the voxel object, which has to find it in the scene.
    auto* sink = e.CreateGameObject("VoxelCollision")->AddComponent<ParticleRecorder>();
    GameObject* effectParent = e.CreateGameObject("hit");
    // Row of 6: empty, blue, red, blue, red, red; palette red = 0, blue = 1. The request
    // lists the first four.
    auto grid = Box({6, 1, 1}, {{0, 0, 0}});
    // Painted before the move, as the grid belongs to the object afterwards.
    grid->voxels[1].color = 1;
    grid->voxels[3].color = 1;
    DynamicVoxelObj* obj = Make(std::move(grid));
    ASSERT_TRUE(Settle(obj));
    // The line ends at x = 2 and its range of 1 reaches one cell further, which gives the cells 0
    // to 3. The test keeps a shared pointer to the request so that it can read it again
    // afterwards.
    auto data = std::make_shared<DestructionData>(DestructionData::DestructionType::Line,
                                                  obj->VoxelToWorldSpace({0, 0, 0}),
                                                  obj->VoxelToWorldSpace({2, 0, 0}), 1);
    ASSERT_TRUE(obj->AddDestruction(data, {}, &effectParent->transform()));
    ASSERT_TRUE(Settle(obj));
    // One call for the whole request, not one for each removed cell.
    ASSERT_EQ(sink->calls.size(), 1u);
    // The empty cell counts as palette entry 0.
    EXPECT_EQ(sink->calls[0], (std::vector<Color>{Color(1, 0, 0, 1), Color(0, 0, 1, 1)}));
    EXPECT_EQ(sink->lastParent, &effectParent->transform());
    // Five cells were solid and three of the four listed ones were among them.
    EXPECT_EQ(obj->ActiveVoxelCount(), 2);
    // The request was rewritten into voxel space.
    EXPECT_NEAR((data->end - Vector3(2, 0, 0)).magnitude(), 0, 1e-5f);
}

// Fragmenter stand-in: `count` one-cell grids at (i, 0, 0), or voxel debris positions.
class FakeFragmenter : public IFragmenter {
public:
    FakeFragmenter(int count_, bool debris_) : count(count_), debris(debris_) {}
    // Does no work and keeps copies of what it was given, since the span need not outlive the
    // call.
    void StartFragmenting(const VoxelData&, std::span<const int> removedVoxels,
                          const FragmenterSettings& s) override {
        removed.assign(removedVoxels.begin(), removedVoxels.end());
        settings = s;
    }
    // Done at once, so the object can go on without waiting for a worker.
    bool IsFinished() override { return true; }
    std::vector<std::unique_ptr<VoxelData>> CreateFragments(
        const VoxelData& data, std::vector<Vector3>& positions) override {
        std::vector<std::unique_ptr<VoxelData>> out;
        for (int i = 0; i < count; ++i) {
            // One position is added for each piece in both modes. With grids, positions[i] belongs
            // to out[i]; with debris the returned list stays empty and the positions alone say how
            // many pieces to spawn.
            positions.push_back({float(i), 0, 0});
            const Voxel cell[1] = {Voxel(0, 1)};
            if (!debris)
                out.push_back(std::make_unique<VoxelData>(cell, data.palette, Vector3Int(1, 1, 1)));
        }
        return out;
    }
    bool UseVoxelFragments() override { return debris; }
    void Dispose() override {}

    int count;
    bool debris;
    std::vector<int> removed;
    FragmenterSettings settings;
};

// Replaces the real fragmenter with the fake. The two inputs are read when the fragmenter is made,
// so they must be set before the grid is assigned.
class FragmentingObj : public Behaviour<FragmentingObj, DynamicVoxelObj> {
public:
    int fragments = 0;
    bool debris = false;
    // Borrowed: the object owns the fragmenter, so this must not be used once the object or its
    // fragmenter is gone.
    FakeFragmenter* made = nullptr;

protected:
    std::unique_ptr<IFragmenter> MakeFragmenter(Mode, const VoxelData&) override {
        auto f = std::make_unique<FakeFragmenter>(fragments, debris);
        made = f.get();
        return f;
    }
};

struct FragmentWorld : ObjWorld {
    GameObject* fragmentTemplate = nullptr;
    GameObject* voxelTemplate = nullptr;

    // The fragment template needs its own mesh child and settings, because each copy is given a
    // grid and builds a mesh. The voxel template stays bare, as debris is only placed and scaled.
    void SetUp() override {
        fragmentTemplate = e.templates().Create("Fragment");
        GameObject* child = e.CreateGameObject("Voxel Mesh", &fragmentTemplate->transform());
        auto* piece = fragmentTemplate->AddComponent<VoxelObjBase>();
        Setup(*piece, *child);
        voxelTemplate = e.templates().Create("Voxel");
        dyn->fragmentTemplate = Ref<GameObject>(fragmentTemplate);
        dyn->voxelTemplate = Ref<GameObject>(voxelTemplate);
    }
    FragmentingObj* MakeFragmenting(Mode mode, std::unique_ptr<VoxelData> grid, int fragments,
                                    bool debris = false, float voxelSize = 1) {
        // Changes the settings shared by the fixture, so objects made earlier in the same test
        // switch mode as well.
        dyn->destructionMode = mode;
        // Made without a grid, so that the fake's inputs and the scale are set before the
        // assignment starts any work.
        FragmentingObj* obj = Make<FragmentingObj>(nullptr);
        obj->fragments = fragments;
        obj->debris = debris;
        obj->objectScale = voxelSize;
        obj->AssignVoxelData(std::move(grid), false);
        return obj;
    }
};

TEST_F(FragmentWorld, FragmentsAreSpreadOverFramesAndDrawnFromThePool) {
    GameObject* managerObj = e.CreateGameObject("Voxels");
    // Inactive while it is filled in, so that the manager has its pool list by the time it becomes
    // active.
    managerObj->SetActive(false);
    auto* manager = managerObj->AddComponent<VoxelManager>();
    manager->fragmentPools = {{Ref<GameObject>(fragmentTemplate), 5}};
    managerObj->SetActive(true);
    GameObject* debrisRoot = e.CreateGameObject("Debris");

    dyn->maxFragmentsPerFrame = 20;
    FragmentingObj* obj = MakeFragmenting(Mode::SingleFragment, Box({4, 4, 4}), 45, false, 0.25f);
    obj->fragmentParent = Ref<Transform>(&debrisRoot->transform());
    ASSERT_TRUE(Settle(obj));
    ASSERT_TRUE(obj->made);

    std::map<int, int> perFrame;
    std::vector<GameObject*> spawned;
    int pooledAfterFirst = -1;
    // Notes the frame of each spawn, and how full the pool is right after the first one.
    obj->onFragmentSpawned.AddListener([&](GameObject* g) {
        ++perFrame[e.time().frameCount];
        spawned.push_back(g);
        if (spawned.size() == 1) pooledAfterFirst = manager->PooledCount(*fragmentTemplate);
    });
    ASSERT_TRUE(obj->AddDestruction_Sphere(obj->VoxelToWorldSpace({0, 0, 0}), 1));
    ASSERT_TRUE(Settle(obj));
    // Radius 1 at the corner takes the corner cell and its neighbours in x, y and z: 0, 1, 4 and 4
    // * 4 = 16.
    EXPECT_EQ(obj->made->removed, (std::vector<int>{0, 1, 4, 16}));
    // The hit was made without fragmenter settings, and the fragmenter sees just that.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(obj->made->settings));

    ASSERT_EQ(spawned.size(), 45u);
    std::vector<int> counts;
    int previous = -1;
    // The map is sorted by frame number, so this walks the frames in time order and finds any gap
    // between batches.
    for (auto [frame, n] : perFrame) {
        if (previous >= 0) {
            EXPECT_EQ(frame, previous + 1);
        }
        previous = frame;
        counts.push_back(n);
    }
    // 21 + 20 + 4 = 45. The first batch holds one piece more than maxFragmentsPerFrame.
    EXPECT_EQ(counts, (std::vector<int>{21, 20, 4}));
    // The first fragment came out of the pool of 5 and was not created anew.
    EXPECT_EQ(pooledAfterFirst, 4);

    GameObject* f3 = spawned[3];
    EXPECT_EQ(f3->parentObject(), debrisRoot);
    auto* piece = f3->GetComponent<VoxelObjBase>();
    ASSERT_TRUE(piece);
    // A fragment takes over the voxel size of the object it broke from, otherwise its cells would
    // not match.
    EXPECT_EQ(piece->objectScale, 0.25f);
    ASSERT_TRUE(piece->CurrentVoxelData());
    EXPECT_EQ(piece->VoxelDataLength(), Vector3Int(1, 1, 1));
    // Fragment 3 was reported at voxel (3, 0, 0), which must be converted to world space through
    // the source object.
    const Vector3 at = obj->VoxelToWorldSpace({3, 0, 0});
    EXPECT_NEAR((f3->transform().position() - at).magnitude(), 0, 1e-5f);

    for (int i = 0; i < 8; ++i) e.Frame(kFrame);
    // 45 fragments are far more than the pool held, and a few frames later it is full again.
    EXPECT_EQ(manager->PooledCount(*fragmentTemplate), 5);
}

TEST_F(FragmentWorld, VoxelDebrisIsScaledToOneVoxel) {
    FragmentingObj* obj =
        MakeFragmenting(Mode::VoxelFragment, Box({3, 3, 3}), 3, /*debris=*/true, 0.5f);
    ASSERT_TRUE(Settle(obj));
    std::vector<GameObject*> spawned;
    obj->onFragmentSpawned.AddListener([&](GameObject* g) { spawned.push_back(g); });
    ASSERT_TRUE(obj->AddDestruction_Sphere(obj->VoxelToWorldSpace({1, 1, 1}), 1,
                                           VoxelFragmenterData{0.25f}));
    ASSERT_TRUE(Settle(obj));
    ASSERT_EQ(spawned.size(), 3u);
    // The source object's voxels are 0.5 wide, so a unit-sized template is scaled by 0.5.
    for (GameObject* g : spawned) EXPECT_EQ(g->transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
    ASSERT_TRUE(std::holds_alternative<VoxelFragmenterData>(obj->made->settings));
    // The settings passed with the hit must reach the fragmenter unchanged.
    EXPECT_EQ(std::get<VoxelFragmenterData>(obj->made->settings).cover, 0.25f);
}

TEST_F(FragmentWorld, SphereModeDestroysSmallObjectsInsteadOfCuttingThem) {
    struct Case {
        Vector3Int size;
        std::vector<Vector3Int> holes;
        bool cut;
    };
    // minSphereRadius 5; every request lists all cells of its grid.
    const Case cases[] = {
        {{1, 6, 1}, {{0, 5, 0}}, false},  // 5 solid, 6 listed: goes whole
        {{1, 5, 1}, {}, true},            // 5 solid, 5 listed: cut into fragments
        {{1, 6, 1}, {}, true},            // 6 solid, 6 listed
    };
    for (const Case& c : cases) {
        FragmentingObj* obj = MakeFragmenting(Mode::SphereBasedFragments, Box(c.size, c.holes), 0);
        ASSERT_TRUE(Settle(obj));
        // Used to see the object go, since each of the three cases ends with its destruction.
        Ref<GameObject> g(&obj->gameObject());
        int cut = -1, solidAtDestroy = -1;
        FragmenterSettings handed;
        obj->onVoxelsRemoved.AddListener([&](std::span<const int> list) {
            cut = int(list.size());
            // Copied here because the fragmenter is destroyed along with the object, before the
            // checks below run.
            handed = obj->made->settings;
        });
        obj->onVoxelDestroy.AddListener([&] { solidAtDestroy = obj->ActiveVoxelCount(); });
        // The middle of the column: for 6 cells it is 2.5, so the end cells are 2.5 away and
        // radius 3 covers them all.
        const float mid = (c.size.y - 1) * 0.5f;
        ASSERT_TRUE(obj->AddDestruction_Sphere(obj->VoxelToWorldSpace({0, mid, 0}), 3));
        // Either way the object ends up empty and goes.
        ASSERT_TRUE(RunUntil([&] { return !g; })) << c.size.y;
        if (!c.cut) {
            // Still -1, so no cells were reported as removed.
            EXPECT_EQ(cut, -1);
            EXPECT_EQ(solidAtDestroy, 5);  // the grid was left as it was
            continue;
        }
        // The count is of listed cells, and in these two cases each listed cell is solid.
        EXPECT_EQ(cut, c.size.y);
        EXPECT_EQ(solidAtDestroy, 0);
        ASSERT_TRUE(std::holds_alternative<SphereFragmenterData>(handed));
        EXPECT_EQ(std::get<SphereFragmenterData>(handed).minSphereRadius, 5);
    }
}

TEST_F(FragmentWorld, CutTakingEveryCellSpawnsThePiecesBeforeTheObjectGoes) {
    // The real sphere fragmenter: a 6^3 block cut whole still breaks into chunks.
    dyn->destructionMode = Mode::SphereBasedFragments;
    DynamicVoxelObj* obj = Make(Box({6, 6, 6}));
    ASSERT_TRUE(Settle(obj));
    Ref<GameObject> g(&obj->gameObject());
    std::vector<std::string> events;
    std::vector<GameObject*> pieces;
    obj->onFragmentSpawned.AddListener([&](GameObject* f) {
        events.push_back("piece");
        pieces.push_back(f);
    });
    obj->onVoxelDestroy.AddListener([&] { events.push_back("gone"); });
    ASSERT_TRUE(obj->AddDestruction_Sphere(obj->VoxelToWorldSpace({2.5f, 2.5f, 2.5f}), 6));
    ASSERT_TRUE(RunUntil([&] { return !g; }));

    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back(), "gone");
    EXPECT_EQ(std::count(events.begin(), events.end(), "gone"), 1);
    int cells = 0;
    for (GameObject* f : pieces) {
        auto* piece = f->GetComponent<VoxelObjBase>();
        ASSERT_TRUE(piece && piece->CurrentVoxelData());
        cells += piece->ActiveVoxelCount();
    }
    EXPECT_GT(cells, 0);
}

// Isolation stand-ins: fixed labels, and a processor handing back fixed grids.
class FakeIsolator : public IVoxIsolation {
public:
    explicit FakeIsolator(std::vector<uint16_t> l) : labels(NativeArray<uint16_t>::FromSpan(l)) {}
    // The labels are freed here and not in Dispose, so they stay readable for as long as the fake
    // exists.
    ~FakeIsolator() override { labels.Dispose(); }
    // Ignores the grid and just counts, which lets the test see that isolation ran once.
    void Begin(const VoxelData&) override { ++runs; }
    bool IsFinished() override { return true; }
    const NativeArray<uint16_t>& GetResults() override { return labels; }
    void Dispose() override {}
    NativeArray<uint16_t> labels;
    int runs = 0;
};

class FakeProcessor : public IIsolationProcessor {
public:
    void ProcessIsolationData(const NativeArray<uint16_t>& labels) override {
        got = labels.Length();
    }
    bool ProcessorCompleted() override { return true; }
    // Returns one grid for each loose label of the fake isolator: cells 2 to 4 carry label 2 and
    // cells 5 to 8 carry label 3. The positions are the lowest cell of each piece, in the same
    // order as the grids.
    std::vector<std::unique_ptr<VoxelData>> CreateFragments(
        const VoxelData&, std::vector<Vector3>& positions) override {
        std::vector<std::unique_ptr<VoxelData>> out;
        out.push_back(Box({1, 3, 1}));  // 3 solid cells
        out.push_back(Box({1, 4, 1}));  // 4
        positions = {{0, 2, 0}, {0, 5, 0}};
        return out;
    }
    void Dispose() override {}
    int got = 0;
};

// Uses both fakes through the factory methods. It derives from the isolated type, so it needs no
// destruction settings.
class IsolatingObj : public Behaviour<IsolatingObj, IsolatedVoxelObj> {
public:
    // Both pointers are borrowed from the object, which owns the fakes.
    FakeIsolator* isolatorMade = nullptr;
    FakeProcessor* processorMade = nullptr;

protected:
    std::unique_ptr<IVoxIsolation> MakeIsolator(IsoSettings::IsolationOrigin,
                                                const VoxelData&) override {
        // Column of 9: the bottom two anchored, the rest cut away.
        auto f = std::make_unique<FakeIsolator>(std::vector<uint16_t>{1, 1, 2, 2, 2, 3, 3, 3, 3});
        // The fake returns nine labels whatever grid it is given, so it fits only a grid of nine
        // cells. Label 1 stays, and higher labels are cut.
        isolatorMade = f.get();
        return f;
    }
    std::unique_ptr<IIsolationProcessor> MakeIsolationProcessor(const VoxelData&) override {
        auto f = std::make_unique<FakeProcessor>();
        processorMade = f.get();
        return f;
    }
};

TEST_F(FragmentWorld, IsolationCutsLooseCellsAndSpawnsLargeEnoughFragments) {
    iso->isolationMode = IsoSettings::IsolationMode::Fragment;
    // A piece has to have more cells than this: the one with 3 is dropped and the one with 4 is
    // spawned.
    iso->minVoxelCount = 3;
    iso->isolationFragmentTemplate = Ref<GameObject>(fragmentTemplate);
    GameObject* debrisRoot = e.CreateGameObject("Debris");
    IsolatingObj* obj = Make<IsolatingObj>(nullptr);
    obj->objectScale = 0.5f;
    obj->fragmentParent = Ref<Transform>(&debrisRoot->transform());
    int labelCount = -1;
    std::vector<GameObject*> spawned;
    obj->onIsolationDataReturned.AddListener(
        [&](const NativeArray<uint16_t>& labels) { labelCount = labels.Length(); });
    Vector3 expectedAt;  // the mesh child may move later, when the pivot is applied
    obj->onIsolationFragmentCreated.AddListener([&](GameObject* g) {
        spawned.push_back(g);
        expectedAt = obj->VoxelToWorldSpace({0, 5, 0});
    });
    // Comes after the listeners, because isolation starts by itself and runs just once here.
    obj->AssignVoxelData(Box({1, 9, 1}), false);

    // Runs once on start, without any request.
    ASSERT_TRUE(RunUntil([&] { return !spawned.empty(); }));
    // Isolation has cut the grid by now, so this waits for the mesh without the loose cells.
    ASSERT_TRUE(Settle(obj));
    EXPECT_EQ(obj->isolatorMade->runs, 1);
    EXPECT_EQ(labelCount, 9);
    EXPECT_EQ(obj->processorMade->got, 9);
    // 9 cells less the 3 + 4 loose ones. The dropped fragment's cells are gone from the object
    // too.
    EXPECT_EQ(obj->ActiveVoxelCount(), 2);
    // Two cells of 0.5 make the mesh 1 high.
    EXPECT_EQ(obj->targetFilter->mesh->bounds.size, Vector3(0.5f, 1, 0.5f));

    ASSERT_EQ(spawned.size(), 1u);  // the 3-cell fragment is dropped
    auto* piece = spawned[0]->GetComponent<VoxelObjBase>();
    ASSERT_TRUE(piece && piece->CurrentVoxelData());
    EXPECT_EQ(piece->ActiveVoxelCount(), 4);
    // The spawn position is that of the piece's first cell, so the piece must not centre itself,
    // or it would jump away from where it broke off.
    EXPECT_FALSE(piece->setPivot);
    EXPECT_EQ(piece->objectScale, 0.5f);
    EXPECT_EQ(spawned[0]->parentObject(), debrisRoot);
    EXPECT_NEAR((spawned[0]->transform().position() - expectedAt).magnitude(), 0, 1e-5f);
    EXPECT_FALSE(obj->isolatorActive || obj->isolationProcessorActive || obj->isolatorRequested);
}

TEST_F(ObjWorld, QuickSetupBuildsTheMeshChildFromTheManager) {
    GameObject* g = e.CreateGameObject("prop");
    auto* obj = g->AddComponent<DynamicVoxelObj>();
    {
        LogCapture cap;
        // At this point the scene has no manager either, so there is nothing to take the standard
        // values from.
        obj->QuickSetup(nullptr);
        EXPECT_TRUE(
            cap.Contains("Add a Voxel Manager to the scene, if you want to use quick setup"));
    }
    GameObject* mg = e.CreateGameObject("Voxels");
    auto* manager = mg->AddComponent<VoxelManager>();
    // Convex asks for a mesh collider with its convex flag set, not for a separate collider type.
    manager->standardCollider = ColliderType::Convex;
    manager->standardMeshSettings = mesh;
    manager->standardIsolationSettings = iso;
    manager->standardDynamicSettings = dyn;
    manager->standardMaterial.color = Color(0, 1, 0, 1);
    obj->QuickSetup(manager);
    ASSERT_TRUE(obj->targetFilter);
    GameObject& child = obj->targetFilter->gameObject();
    EXPECT_EQ(child.name, "Voxel Mesh");
    EXPECT_EQ(child.parentObject(), g);
    auto* mc = dynamic_cast<MeshCollider*>(obj->targetCollider.get());
    ASSERT_TRUE(mc);
    EXPECT_TRUE(mc->convex());
    ASSERT_TRUE(child.GetComponent<MeshRenderer>());
    EXPECT_EQ(child.GetComponent<MeshRenderer>()->material.color, Color(0, 1, 0, 1));
    // The same settings instances as the manager's, not copies, so a later change there also
    // reaches this object.
    EXPECT_EQ(obj->meshSettings, mesh);
    EXPECT_EQ(obj->isoSettings, iso);
    EXPECT_EQ(obj->dynamicSettings, dyn);
    {
        LogCapture cap;
        // A second set-up is refused, as it would add another mesh child beside the one in use.
        obj->QuickSetup(manager);
        EXPECT_TRUE(cap.Contains("Can not create a new target Filter, already exists!"));
    }
    // The quick set-up alone is enough to pass all the checks made when a grid is assigned.
    obj->AssignVoxelData(Box({2, 2, 2}), false);
    EXPECT_TRUE(obj->isValidObject);
}

}  // namespace
}  // namespace ty
