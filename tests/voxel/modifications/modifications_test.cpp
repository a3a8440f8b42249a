// Modifications beside voxel objects, and the collider of a broken object.
#include "voxel/modifications/Modifications.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "voxel/modifications/VoxelWorldStats.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The caller owns the grid. Each cell is solid and uses palette entry 0, and the first factor is
// widened to size_t so the cell count is multiplied in that type.
std::unique_ptr<VoxelData> Solid(Vector3Int size) {
    std::vector<Voxel> cells(size_t(size.x) * size.y * size.z, Voxel(0, 1));
    const Color palette[1] = {Color(0.8f, 0.4f, 0.2f, 1)};
    return std::make_unique<VoxelData>(cells, palette, size);
}

// Isolation is None and destruction is Remove, so a hit cuts cells without producing fragments of
// its own. The settings are shared pointers handed to each object from Make, so changing one in a
// test reaches all objects of that test. The engine is declared first and is therefore destroyed
// after the fixture's own settings pointers.
struct ModWorld : ::testing::Test {
    Engine e{3};
    std::shared_ptr<MeshSettingsObj> mesh = std::make_shared<MeshSettingsObj>();
    std::shared_ptr<IsoSettings> iso = [] {
        auto s = std::make_shared<IsoSettings>();
        s->isolationMode = IsoSettings::IsolationMode::None;
        return s;
    }();
    std::shared_ptr<DynSettings> dyn = [] {
        auto s = std::make_shared<DynSettings>();
        s->destructionMode = DynSettings::DestructionMode::Remove;
        return s;
    }();

    void SetUp() override {
        PhysicsWorld::Get(e);
        // With this off the collider needs no worker. The two tests about baking turn it back on
        // before they assign a grid.
        mesh->useThreadedCollisionBaking = false;
    }

    // A voxel object with a mesh child; `before` adds components ahead of the object.
    DynamicVoxelObj* Make(std::unique_ptr<VoxelData> grid,
                          const std::function<void(GameObject&)>& before = {}) {
        GameObject* g = e.CreateGameObject("obj");
        // Runs before the voxel component exists, so a Rigidbody added here is already on the
        // object when that component arrives.
        if (before) before(*g);
        GameObject* child = e.CreateGameObject("Voxel Mesh", &g->transform());
        auto* obj = g->AddComponent<DynamicVoxelObj>();
        // The filter sits on the child because an object with setPivot enabled refuses a filter on
        // its own scene object.
        obj->targetFilter = Ref<MeshFilter>(child->AddComponent<MeshFilter>());
        obj->meshSettings = mesh;
        obj->isoSettings = iso;
        obj->dynamicSettings = dyn;
        // Comes last, since assigning a grid checks the filter and the settings. Without a grid
        // the caller can still add modifications or colliders and assign one later.
        if (grid) obj->AssignVoxelData(std::move(grid), false);
        return obj;
    }
    // The condition is tested before each frame and once more at the end, so it must be free of
    // side effects, and one that already holds runs no frame. The sleep gives worker threads time
    // to finish between the very short frames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            e.Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
};

TEST(VoxColliderRange, ImpactSpeedAndScaleSetTheRadius) {
    struct Case {
        bool relative, objScale;
        float speed, voxelSize, range;
    };
    // With relative velocity the range is the speed, otherwise a fixed 10 whatever the speed.
    // Object scale then divides by the voxel size: 5 / 0.1 = 50 and 10 / 0.5 = 20. An impact that
    // is too slow yields -1.
    const Case cases[] = {
        {true, false, 0.5f, 1.0f, -1.0f},  // slower than minCollisionRelative 1
        {true, false, 5.0f, 1.0f, 5.0f},   {true, true, 5.0f, 0.1f, 50.0f},
        {false, false, 5.0f, 1.0f, 10.0f}, {false, true, 1.0f, 0.5f, 20.0f},
    };
    for (const Case& c : cases) {
        VoxCollider v;
        v.useRelativeVelocity = c.relative;
        v.useObjScale = c.objScale;
        EXPECT_NEAR(v.RangeFor(c.speed, c.voxelSize), c.range, 1e-4f)
            << c.relative << c.objScale << " " << c.speed;
    }
}

TEST_F(ModWorld, DestructionForcePushesFragmentsOnceTheyAreFree) {
    DynamicVoxelObj* obj = Make(Solid({4, 4, 4}));
    auto* force = obj->gameObject().AddComponent<Mod_DestructionForce>();
    e.Frame(kFrame);
    obj->lastDestructionPoint = {0, 0, 0};
    // Stands in for a real break: it builds a body and raises the spawn event by hand. Gravity is
    // off so that the velocities checked below come from the push alone.
    auto fragment = [&](Vector3 at, bool kinematic) {
        GameObject* f = e.CreateGameObject("fragment");
        f->transform().setPosition(at);
        auto* rb = f->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setIsKinematic(kinematic);
        obj->onFragmentSpawned.Invoke(f);
        return rb;
    };
    Rigidbody* free = fragment({0, 3, 4}, false);
    Rigidbody* held = fragment({0, 0, -2}, true);
    Rigidbody* still = fragment({0, 0, 0}, false);  // on the hit point: no direction
    ASSERT_EQ(force->cachedFragments.size(), 3u);
    e.Frame(kFrame);
    // The direction from the hit point is (0, 3, 4) / 5 = (0, 0.6, 0.8), and a speed of 10 gives 6
    // and 8. Distance does not weaken it: the held piece, 2 units away, also gets 10.
    EXPECT_NEAR(free->velocity().y, 6.0f, 1e-3f);
    EXPECT_NEAR(free->velocity().z, 8.0f, 1e-3f);
    EXPECT_EQ(still->velocity(), Vector3(0, 0, 0));
    // The piece on the hit point has left the list as well, although it got no velocity.
    ASSERT_EQ(force->cachedFragments.size(), 1u);  // the kinematic one waits
    held->setIsKinematic(false);
    e.Frame(kFrame);
    EXPECT_NEAR(held->velocity().z, -10.0f, 1e-3f);
    EXPECT_TRUE(force->cachedFragments.empty());
}

TEST_F(ModWorld, DestructionForceNeedsADynamicObject) {
    GameObject* g = e.CreateGameObject("plain");
    g->AddComponent<VoxelObjBase>();
    // Capturing starts before the component is added, so the message is caught whether it comes on
    // adding or in the first frame.
    LogCapture cap;
    g->AddComponent<Mod_DestructionForce>();
    e.Frame(kFrame);
    EXPECT_TRUE(cap.Contains("No dynamicVoxelobject found!"));
}

TEST_F(ModWorld, SmallFragmentVanishesOrIsShovedButNeverLosesVoxels) {
    int gone = 0, pushed = 0;
    // A hit has two possible outcomes, so the test repeats it on fresh objects and asks for each
    // outcome at least once in twelve trials.
    for (int trial = 0; trial < 12; ++trial) {
        DynamicVoxelObj* obj =
            Make(nullptr, [](GameObject& g) { g.AddComponent<Rigidbody>()->setUseGravity(false); });
        auto* small = obj->gameObject().AddComponent<Mod_SmallFragment>();
        obj->AssignVoxelData(Solid({5, 5, 5}), false);  // 125 cells < 150
        ASSERT_TRUE(RunUntil([&] { return obj->targetFilter->mesh != nullptr; }));
        ASSERT_TRUE(small->isSmallFragment);
        // A second hit is tried only if the first did not remove the object. Both must be refused
        // and leave all 125 cells in place.
        for (int hit = 0; hit < 2 && !obj->objectDestructionRequested; ++hit) {
            EXPECT_FALSE(
                obj->AddDestruction_Sphere(obj->transform().position() + Vector3(1, 0, 0), 2));
            EXPECT_EQ(obj->ActiveVoxelCount(), 125);
        }
        auto* rb = obj->gameObject().GetComponent<Rigidbody>();
        // A trial that is shoved by its first hit and removed by its second counts in both totals.
        if (obj->objectDestructionRequested) ++gone;
        if (rb->velocity().magnitude() > 1.0f) ++pushed;
        // The hit lies on the +x side, so a surviving piece has to fly towards -x.
        EXPECT_TRUE(obj->objectDestructionRequested || rb->velocity().x < -9.0f);
        e.Destroy(&obj->gameObject());
    }
    EXPECT_GT(gone, 0);
    EXPECT_GT(pushed, 0);

    // A big object is cut as usual.
    DynamicVoxelObj* big = Make(Solid({6, 6, 6}));
    // Here the modification arrives after the grid. 6 * 6 * 6 = 216 cells is above the limit of
    // 150, so the hit is accepted.
    auto* mod = big->gameObject().AddComponent<Mod_SmallFragment>();
    ASSERT_TRUE(RunUntil([&] { return big->targetFilter->mesh != nullptr; }));
    EXPECT_FALSE(mod->isSmallFragment);
    EXPECT_TRUE(big->AddDestruction_Sphere(big->transform().position(), 2));
}

TEST_F(ModWorld, VoxelMassFollowsEachAssignedGridOnly) {
    DynamicVoxelObj* obj = Make(nullptr, [](GameObject& g) { g.AddComponent<Rigidbody>(); });
    auto* massMod = obj->gameObject().AddComponent<Mod_VoxelMass>();
    obj->AssignVoxelData(Solid({4, 4, 4}), false);
    e.Frame(kFrame);
    auto* rb = obj->gameObject().GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 0.05f * 64);
    ASSERT_TRUE(RunUntil([&] { return obj->targetFilter->mesh != nullptr; }));
    ASSERT_TRUE(obj->AddDestruction_Sphere(obj->VoxelToWorldSpace({0, 0, 0}), 1.5f));
    ASSERT_TRUE(RunUntil([&] { return obj->ActiveVoxelCount() < 64; }));
    // The cut has already lowered the cell count, yet the mass stays at 0.05 * 64 = 3.2.
    EXPECT_FLOAT_EQ(rb->mass(), 0.05f * 64);
    massMod->voxelMass = 0.1f;
    // A grid offered during a rebuild is refused, so the rebuild has to end before the next
    // assignment.
    ASSERT_TRUE(
        RunUntil([&] { return !obj->meshRegenerationActive && !obj->meshRegenerationRequested; }));
    obj->AssignVoxelData(Solid({2, 2, 2}), false);
    // Read without running a frame, so the mass must be updated within the assignment: 0.1 * 8 =
    // 0.8.
    EXPECT_FLOAT_EQ(rb->mass(), 0.1f * 8);
}

TEST_F(ModWorld, StatsCountRequestsCellsAndFragmentsOfEveryObject) {
    VoxelWorldStats& stats = VoxelWorldStats::Ensure(e);
    DynamicVoxelObj* obj = Make(Solid({5, 5, 5}));
    ASSERT_TRUE(RunUntil([&] { return obj->targetFilter->mesh != nullptr; }));
    EXPECT_EQ(VoxelWorldStats::LiveVoxelObjects(e), 1);
    ASSERT_TRUE(obj->AddDestruction_Sphere(obj->VoxelToWorldSpace({2, 2, 2}), 1));
    ASSERT_TRUE(RunUntil([&] { return stats.destructions == 1; }));
    // Radius 1 around an inner cell takes the cell and its six face neighbours.
    EXPECT_EQ(stats.cellsRemoved, 7);
    // A copy of a counted object counts for itself, once.
    GameObject* copy = e.Instantiate(obj->gameObject());
    e.Frame(kFrame);
    copy->GetComponent<DynamicVoxelObj>()->onFragmentSpawned.Invoke(nullptr);
    obj->onFragmentSpawned.Invoke(nullptr);
    // One event from each object gives 2. A copy that was counted twice would make it 3.
    EXPECT_EQ(stats.fragmentsSpawned, 2);
}

// Threaded baking: a broken object keeps colliding as its old shape until the
// new triangle tree is ready, then swaps it in; a loose piece with a convex
// collider falls and comes to rest on the floor.
TEST_F(ModWorld, ColliderKeepsItsOldShapeUntilTheBakeFinishes) {
    mesh->useThreadedCollisionBaking = true;
    DynamicVoxelObj* obj = Make(nullptr);
    auto* mc = obj->targetFilter->gameObject().AddComponent<MeshCollider>();
    obj->targetCollider = Ref<Collider>(mc);
    obj->AssignVoxelData(Solid({4, 4, 4}), false);
    // One stage requests the next, so all five flags must be clear at the same moment.
    auto idle = [&] {
        return !obj->meshRegenerationActive && !obj->meshRegenerationRequested &&
               !obj->colliderBakeActive && !obj->colliderBakeRequested && !obj->destructionActive;
    };
    ASSERT_TRUE(RunUntil([&] { return mc->bakedMesh() && idle(); }));
    // Holding the old baked mesh and the old visible mesh keeps both alive, so a new one cannot
    // reuse their address and pass for the old one.
    const std::shared_ptr<BakedMesh> before = mc->bakedMesh();
    const std::shared_ptr<Mesh> shown = obj->targetFilter->mesh;
    // Two triangles for each of the six sides: the faces of the 64 cells are merged into large
    // quads.
    EXPECT_EQ(before->triangleCount(), 12);

    ASSERT_TRUE(obj->AddDestruction_Sphere(obj->VoxelToWorldSpace({0, 0, 0}), 1));
    ASSERT_TRUE(RunUntil([&] { return obj->targetFilter->mesh != shown; }));
    EXPECT_EQ(mc->bakedMesh(), before);  // the new mesh shows, the collider is still the old one
    ASSERT_TRUE(RunUntil(idle));
    ASSERT_TRUE(mc->bakedMesh());
    EXPECT_NE(mc->bakedMesh(), before);
    EXPECT_GT(mc->bakedMesh()->triangleCount(), 12);  // the notch at the corner
}

TEST_F(ModWorld, LoosePieceWithAConvexColliderRestsOnTheFloor) {
    mesh->useThreadedCollisionBaking = true;
    GameObject* floor = e.CreateGameObject("floor");
    floor->transform().setPosition({0, -0.5f, 0});
    // One unit high and centred at -0.5, so the top of the floor is at y = 0.
    floor->AddComponent<BoxCollider>()->setSize({20, 1, 20});
    DynamicVoxelObj* obj = Make(nullptr, [](GameObject& g) {
        g.transform().setPosition({0, 2, 0});
        g.AddComponent<Rigidbody>();
    });
    // Without the pivot shift the object's origin stays at the centre of cell (0, 0, 0), which the
    // resting height below relies on.
    obj->setPivot = false;
    auto* mc = obj->targetFilter->gameObject().AddComponent<MeshCollider>();
    mc->setConvex(true);
    obj->targetCollider = Ref<Collider>(mc);
    obj->objectScale = 0.25f;
    LogCapture cap;
    obj->AssignVoxelData(Solid({4, 2, 4}), false);
    auto* rb = obj->gameObject().GetComponent<Rigidbody>();
    e.Frame(kFrame);
    EXPECT_TRUE(rb->isKinematic());  // held until its first bake
    ASSERT_TRUE(RunUntil([&] { return !rb->isKinematic(); }));
    // Three simulated seconds to fall from y = 2 and settle.
    for (int i = 0; i < 180; ++i) e.Frame(kFrame);
    // Resting flat on its base: cell centres sit on whole voxels, so the bottom face is
    // half a voxel (0.125 m) below the origin.
    EXPECT_NEAR(obj->transform().position().y, 0.125f, 0.03f);
    EXPECT_GT(obj->transform().up().y, 0.99f);
    EXPECT_LT(rb->velocity().magnitude(), 0.1f);
    EXPECT_FALSE(cap.Contains("not convex"));
}

}  // namespace
}  // namespace ty
