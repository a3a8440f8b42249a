// Cuts and breaks of a recorded run happen again in its replay, frame by frame.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "game/GameFixture.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayViewer.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty::testing {
namespace {

struct ReplayVoxelsTest : GameFixture {
    std::shared_ptr<MeshSettingsObj> meshSettings = [] {
        auto s = std::make_shared<MeshSettingsObj>();
        s->useThreadedCollisionBaking = false;
        return s;
    }();
    std::shared_ptr<IsoSettings> iso = std::make_shared<IsoSettings>();
    std::shared_ptr<DynSettings> dyn = std::make_shared<DynSettings>();
    ReplayRecorder* recorder = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        recorder = &ReplayRecorder::Ensure(e);
        GameObject* fragment = e.templates().Create("Fragment");
        fragment->AddComponent<Rigidbody>()->setUseGravity(false);
        Setup(*fragment->AddComponent<VoxelObjBase>(), fragment);
        dyn->fragmentTemplate = Ref<GameObject>(fragment);
        dyn->destructionMode = DynSettings::DestructionMode::SingleFragment;
        iso->isolationFragmentTemplate = Ref<GameObject>(fragment);
    }
    void Setup(VoxelObjBase& obj, GameObject* owner) {
        GameObject* child = e.CreateGameObject("Voxel Mesh", &owner->transform());
        obj.targetFilter = Ref<MeshFilter>(child->AddComponent<MeshFilter>());
        child->AddComponent<MeshRenderer>()->material.color = Color(0.2f, 0.5f, 0.9f, 1);
        obj.meshSettings = meshSettings;
    }
    // A wall of 3 x 6 x 1 cells anchored at its foot.
    DynamicVoxelObj* MakeWall(const char* name = "Wall") {
        GameObject* g = e.CreateGameObject(name);
        g->transform().setPosition({4, 0, 0});
        auto* obj = g->AddComponent<DynamicVoxelObj>();
        Setup(*obj, g);
        obj->isoSettings = iso;
        obj->dynamicSettings = dyn;
        std::vector<Voxel> cells(18, Voxel(0, 1));
        const Color palette[1] = {Color(1, 1, 1, 1)};
        obj->AssignVoxelData(std::make_unique<VoxelData>(cells, palette, Vector3Int(3, 6, 1)),
                             false);
        return obj;
    }
    bool Idle(DynamicVoxelObj* o) {
        for (int i = 0; i < 2000; ++i) {
            if (!o->meshRegenerationActive && !o->meshRegenerationRequested &&
                !o->destructionActive && !o->fragmenterActive && !o->fragmentProcessingActive &&
                !o->isolatorRequested && !o->isolatorActive && !o->isolationProcessorActive)
                return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    // Cuts the row at `y` right through.
    void CutRow(DynamicVoxelObj* wall, float y) {
        ASSERT_TRUE(wall->AddDestruction_Line(wall->VoxelToWorldSpace({-1, y, 0.8f}),
                                              wall->VoxelToWorldSpace({3, y, 0.8f}), 1));
        ASSERT_TRUE(Idle(wall));
        Frames(3);
    }
};

uint32_t BodyNamed(const replay::Recording& r, const std::string& name) {
    for (uint32_t b = 0; b < r.bodies.size(); ++b)
        if (r.bodies[b].name == name) return b;
    return replay::kNoBody;
}

float MeshHeight(const DynamicVoxelObj* o) {
    const auto& m = o->targetFilter->mesh;
    return m ? m->bounds.size.y : 0.0f;
}

TEST_F(ReplayVoxelsTest, CutsAndFragmentsFollowTheFrameShownAndLeavingRestoresTheRunsEnd) {
    DynamicVoxelObj* wall = MakeWall();
    DynamicVoxelObj* untouched = MakeWall("Untouched");
    ASSERT_TRUE(Idle(wall));
    ASSERT_TRUE(Idle(untouched));
    gm->ActiveRagdoll();
    SetPelvisSpeed(3.0f);
    Frames(5);
    CutRow(wall, 2);  // the row goes, and the three rows above it fall away
    CutRow(wall, 1);
    ASSERT_TRUE(recorder->recording());
    ASSERT_EQ(wall->ActiveVoxelCount(), 3);
    const float endHeight = MeshHeight(wall);
    const std::shared_ptr<Mesh> endMesh = wall->targetFilter->mesh;

    const replay::Recording& r = *recorder->current();
    const uint32_t wallId = BodyNamed(r, "Wall");
    ASSERT_NE(wallId, replay::kNoBody);
    std::vector<uint32_t> cutFrames;
    uint32_t isolatedFrame = 0;
    struct Spawn {
        uint32_t body, frame;
        size_t cells;
    };
    std::vector<Spawn> spawns;
    for (const replay::Event& ev : r.events) {
        if (ev.kind == replay::EventKind::CellsRemoved && ev.subject == wallId)
            cutFrames.push_back(ev.frame);
        if (ev.kind == replay::EventKind::CellsIsolated && ev.subject == wallId)
            isolatedFrame = ev.frame;
        if (ev.kind == replay::EventKind::FragmentSpawned)
            spawns.push_back({static_cast<uint32_t>(ev.a), ev.frame, ev.grid.cells.size()});
    }
    // Only what changed keeps its cells from before the run, once, as they were then.
    ASSERT_EQ(r.startCells.size(), 1u);
    EXPECT_EQ(r.startCells[0].body, wallId);
    EXPECT_EQ(r.startCells[0].cells.cells.size(), 18u);
    EXPECT_EQ(BodyNamed(r, "Untouched"), replay::kNoBody);
    ASSERT_EQ(cutFrames.size(), 2u);
    ASSERT_GT(cutFrames[0], 0u);
    ASSERT_GE(isolatedFrame, cutFrames[0]);
    ASSERT_LT(isolatedFrame, cutFrames[1]);
    // Two cut rows of three, and the nine cells that fell away.
    ASSERT_EQ(spawns.size(), 3u);
    size_t spawnedCells = 0;
    for (const Spawn& s : spawns) spawnedCells += s.cells;
    EXPECT_EQ(spawnedCells, 15u);

    auto* viewer = e.CreateGameObject("Replay")->AddComponent<ReplayViewer>();
    std::string why;
    ASSERT_TRUE(viewer->PlayLast(why)) << why;
    const replay::VoxelPlayback* voxels = viewer->voxels();
    ASSERT_TRUE(voxels);
    EXPECT_EQ(voxels->boundObjects(), 1);
    const std::shared_ptr<Mesh> untouchedMesh = untouched->targetFilter->mesh;
    const uint32_t end = viewer->frameCount();
    // A frame's changes show once the frame is shown; seeking back brings every cell back.
    const struct {
        uint32_t frame;
        int cells;
    } walk[] = {
        {1, 18},
        {cutFrames[0], 18},
        {cutFrames[0] + 1, isolatedFrame == cutFrames[0] ? 6 : 15},
        {isolatedFrame + 1, 6},
        {cutFrames[1] + 1, 3},
        {end, 3},
        {1, 18},
        {isolatedFrame + 1, 6},
    };
    for (const auto& w : walk) {
        SCOPED_TRACE(w.frame);
        viewer->Seek(w.frame);
        EXPECT_EQ(voxels->ShownCells(wallId), w.cells);
        // The mesh is rebuilt from those cells: the wall stands as tall as its cells reach.
        const float rows = w.cells >= 15 ? 6.0f : w.cells == 6 ? 2.0f : 1.0f;
        EXPECT_NEAR(MeshHeight(wall) / endHeight, rows, 1e-4f);
        for (const Spawn& s : spawns) {
            const bool present = s.frame < w.frame && r.bodies[s.body].firstFrame < w.frame;
            EXPECT_EQ(voxels->ShownCells(s.body), present ? static_cast<int>(s.cells) : -1)
                << r.bodies[s.body].name << " spawned on " << s.frame;
        }
    }
    viewer->Seek(cutFrames[1] + 1);
    viewer->StepBy(-1);  // a step back reads like a seek
    EXPECT_EQ(voxels->ShownCells(wallId), 6);
    viewer->Seek(end);
    EXPECT_EQ(voxels->fragmentsShown(), 3);
    // The scene's own fragments keep out of sight while their stand-ins play.
    std::vector<VoxelObjBase*> live;
    for (VoxelObjBase* v : e.FindObjectsOfType<VoxelObjBase>())
        if (v->gameObject().name == "Fragment") live.push_back(v);
    ASSERT_EQ(live.size(), 3u);
    for (VoxelObjBase* v : live)
        EXPECT_FALSE(v->targetFilter->GetComponent<MeshRenderer>()->enabled());

    EXPECT_EQ(untouched->targetFilter->mesh, untouchedMesh);
    viewer->Exit();
    EXPECT_EQ(wall->targetFilter->mesh, endMesh);
    for (VoxelObjBase* v : live)
        EXPECT_TRUE(v->targetFilter->GetComponent<MeshRenderer>()->enabled());
    Frames(1);
    int standIns = 0;
    for (GameObject* g : e.FindObjectsOfType<GameObject>(true))
        standIns += g->name.find("(replay)") != std::string::npos;
    EXPECT_EQ(standIns, 0);
}

}  // namespace
}  // namespace ty::testing
