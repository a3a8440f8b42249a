// The fragmenters and the isolation jobs driven by a real voxel object.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Rigidbody.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {
namespace {

// Fixed step for every simulated frame, so a run advances by frame count and not by wall clock.
constexpr float kFrame = 1.0f / 60.0f;
using Mode = DynSettings::DestructionMode;

// Holds the engine and one shared copy of each settings object. Make hands the same pointers to
// every object, so a test can set a mode once and have it apply to all it builds. The engine is
// declared first and is therefore destroyed last.
struct BreakWorld : ::testing::Test {
    Engine e;
    std::shared_ptr<MeshSettingsObj> mesh = [] {
        auto s = std::make_shared<MeshSettingsObj>();
        s->useThreadedCollisionBaking = false;
        return s;
    }();
    std::shared_ptr<IsoSettings> iso = std::make_shared<IsoSettings>();
    std::shared_ptr<DynSettings> dyn = std::make_shared<DynSettings>();
    GameObject* fragmentTemplate = nullptr;

    void SetUp() override {
        fragmentTemplate = e.templates().Create("Fragment");
        GameObject* child = e.CreateGameObject("Voxel Mesh", &fragmentTemplate->transform());
        Setup(*fragmentTemplate->AddComponent<VoxelObjBase>(), *child);
        // The same template serves for destruction fragments here and for isolated pieces below,
        // so tests can tell the two apart only by the event that reports them.
        dyn->fragmentTemplate = Ref<GameObject>(fragmentTemplate);
        dyn->voxelTemplate = Ref<GameObject>(e.templates().Create("Voxel"));
        iso->isolationFragmentTemplate = Ref<GameObject>(fragmentTemplate);
    }
    void Setup(VoxelObjBase& obj, GameObject& child) {
        obj.targetFilter = Ref<MeshFilter>(child.AddComponent<MeshFilter>());
        obj.meshSettings = mesh;
    }
    DynamicVoxelObj* Make(Vector3Int size) {
        GameObject* g = e.CreateGameObject("tower", nullptr);
        GameObject* child = e.CreateGameObject("Voxel Mesh", &g->transform());
        auto* obj = g->AddComponent<DynamicVoxelObj>();
        Setup(*obj, *child);
        obj->isoSettings = iso;
        obj->dynamicSettings = dyn;
        std::vector<Voxel> cells(size_t(size.x) * size.y * size.z, Voxel(0, 1));
        const Color palette[1] = {Color(1, 1, 1, 1)};
        // The data is assigned last, when the mesh filter and both settings objects are already in
        // place.
        obj->AssignVoxelData(std::make_unique<VoxelData>(cells, palette, size), false);
        return obj;
    }
    // Steps the engine until done() holds or the frame budget runs out. The sleep gives worker
    // threads time between frames: 2000 frames wait at least 0.4 s. done() is asked again at the
    // end, so success on the last frame counts, and it must be free of side effects.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            e.Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    // Requested flags are polled beside the active ones, because work that still waits for a later
    // frame would otherwise look idle.
    bool Idle(DynamicVoxelObj* o) {
        return RunUntil([&] {
            return !o->meshRegenerationActive && !o->meshRegenerationRequested &&
                   !o->destructionActive && !o->fragmenterActive && !o->fragmentProcessingActive &&
                   !o->isolatorRequested && !o->isolatorActive && !o->isolationProcessorActive;
        });
    }
};

// Returns -1 when there is no voxel component or no data, which keeps a broken fragment distinct
// from one with 0 solid cells.
int Solid(GameObject* g) {
    auto* v = g->GetComponent<VoxelObjBase>();
    return v && v->CurrentVoxelData() ? v->ActiveVoxelCount() : -1;
}

TEST_F(BreakWorld, CuttingATowerDropsTheRowAndTheTopFallsAway) {
    dyn->destructionMode = Mode::SingleFragment;
    DynamicVoxelObj* tower = Make({3, 6, 1});
    std::vector<GameObject*> pieces, loose;
    tower->onFragmentSpawned.AddListener([&](GameObject* g) { pieces.push_back(g); });
    tower->onIsolationFragmentCreated.AddListener([&](GameObject* g) { loose.push_back(g); });
    ASSERT_TRUE(Idle(tower));
    EXPECT_TRUE(loose.empty());  // the run on start finds everything anchored
    EXPECT_EQ(tower->ActiveVoxelCount(), 18);

    // The line runs 0.8 in front of the z = 0 layer. Row y = 2 is 0.8 away and goes, while rows 1
    // and 3 are sqrt(1 + 0.64) = 1.28 away and stay. At z = 0 they would lie exactly 1 away and be
    // cut too.
    ASSERT_TRUE(tower->AddDestruction_Line(tower->VoxelToWorldSpace({-1, 2, 0.8f}),
                                           tower->VoxelToWorldSpace({3, 2, 0.8f}), 1));
    ASSERT_TRUE(RunUntil([&] { return !loose.empty(); }));
    ASSERT_TRUE(Idle(tower));
    // The 18 cells split into 6 anchored below the cut, 3 in the cut row and 9 above it.
    EXPECT_EQ(tower->ActiveVoxelCount(), 6);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(Solid(pieces[0]), 3);
    EXPECT_EQ(pieces[0]->GetComponent<VoxelObjBase>()->VoxelDataLength(), Vector3Int(3, 1, 1));
    ASSERT_EQ(loose.size(), 1u);
    EXPECT_EQ(Solid(loose[0]), 9);
    EXPECT_EQ(loose[0]->GetComponent<VoxelObjBase>()->VoxelDataLength(), Vector3Int(3, 3, 1));
}

TEST_F(BreakWorld, ChipsPassThroughEachOtherAndSleepSooner) {
    dyn->destructionMode = Mode::SingleFragment;
    fragmentTemplate->AddComponent<Rigidbody>();
    // The cut row is 3 cells; what falls away above it is 3 per row left.
    struct Case {
        int height;
        bool looseIsChip;
    } const cases[] = {{4, true}, {5, true}, {6, false}};
    for (const Case& c : cases) {
        DynamicVoxelObj* tower = Make({3, c.height, 1});
        std::vector<GameObject*> pieces, loose;
        tower->onFragmentSpawned.AddListener([&](GameObject* g) { pieces.push_back(g); });
        tower->onIsolationFragmentCreated.AddListener([&](GameObject* g) { loose.push_back(g); });
        ASSERT_TRUE(Idle(tower));
        ASSERT_TRUE(tower->AddDestruction_Line(tower->VoxelToWorldSpace({-1, 2, 0.8f}),
                                               tower->VoxelToWorldSpace({3, 2, 0.8f}), 1));
        ASSERT_TRUE(Idle(tower));
        ASSERT_EQ(pieces.size(), 1u);
        ASSERT_EQ(loose.size(), 1u);
        ASSERT_EQ(Solid(loose[0]), 3 * (c.height - 3));
        const auto* cut = pieces[0]->GetComponent<Rigidbody>();
        const auto* top = loose[0]->GetComponent<Rigidbody>();
        ASSERT_TRUE(cut && top);
        EXPECT_TRUE(cut->isSmallDebris()) << c.height;
        EXPECT_GT(cut->sleepDelay(), 0.0f) << c.height;
        EXPECT_EQ(top->isSmallDebris(), c.looseIsChip) << c.height;
        EXPECT_EQ(top->sleepDelay() > 0.0f, c.looseIsChip) << c.height;
        e.Destroy(&tower->gameObject());
    }
}

TEST_F(BreakWorld, IsolationFragmentsAtOrBelowMinVoxelCountAreDropped) {
    dyn->destructionMode = Mode::Remove;
    iso->minVoxelCount = 3;
    // Both sides of the limit: a loose row of 3 equals minVoxelCount and is dropped, a row of 4
    // exceeds it and becomes a fragment.
    for (int width : {3, 4}) {
        DynamicVoxelObj* wall = Make({width, 3, 1});
        std::vector<GameObject*> loose;
        wall->onIsolationFragmentCreated.AddListener([&](GameObject* g) { loose.push_back(g); });
        ASSERT_TRUE(Idle(wall));
        ASSERT_TRUE(wall->AddDestruction_Line(wall->VoxelToWorldSpace({-1, 1, 0.8f}),
                                              wall->VoxelToWorldSpace({5, 1, 0.8f}), 1));
        ASSERT_TRUE(Idle(wall));
        EXPECT_EQ(wall->ActiveVoxelCount(), width);  // the top row is cut off either way
        EXPECT_EQ(loose.size(), width == 3 ? 0u : 1u) << width;
    }
}

TEST_F(BreakWorld, VoxelDebrisTakesHalfTheRemovedCells) {
    dyn->destructionMode = Mode::VoxelFragment;
    // With isolation off, the debris events are the only pieces this test has to account for.
    iso->isolationMode = IsoSettings::IsolationMode::None;
    DynamicVoxelObj* wall = Make({7, 2, 1});
    int debris = 0;
    wall->onFragmentSpawned.AddListener([&](GameObject*) { ++debris; });
    ASSERT_TRUE(Idle(wall));
    // Takes the whole upper row of 7 cells and leaves the lower 7.
    ASSERT_TRUE(wall->AddDestruction_Line(wall->VoxelToWorldSpace({-1, 1, 0.8f}),
                                          wall->VoxelToWorldSpace({8, 1, 0.8f}), 1));
    ASSERT_TRUE(Idle(wall));
    EXPECT_EQ(wall->ActiveVoxelCount(), 7);
    EXPECT_EQ(debris, 4);  // 3.5 rounds to 4
}

}  // namespace
}  // namespace ty
