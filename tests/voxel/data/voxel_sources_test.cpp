#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Core.h"
#include "platform/io/TempDir.h"
#include "voxel/data/VoxelManager.h"
#include "voxel/data/VoxelParser.h"
#include "voxel/data/VoxelSource.h"
#include "voxel/objects/VoxelObjBase.h"

namespace ty {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An engine whose package data folder is the test data, with optional manager.
struct SourceWorld : ::testing::Test {
    Engine e;
    void SetUp() override { VoxelParser::SetPackageDataFolder(e, TY_TEST_DATA_DIR); }

    // Fields are set before Awake, as on a scene object.
    VoxelManager* AddManager(std::vector<PooledFragments> pools = {}, const char* name = "Voxels") {
        GameObject* g = e.CreateGameObject(name);
        // While the object is inactive, Awake waits. On an active object it would run inside
        // AddComponent, before the pools are filled in, and no instances would be made.
        g->SetActive(false);
        auto* m = g->AddComponent<VoxelManager>();
        m->fragmentPools = std::move(pools);
        g->SetActive(true);
        return m;
    }

    // Every object from AddObject shares this one instance, so a test that changes it changes the
    // settings of all its objects.
    std::shared_ptr<MeshSettingsObj> meshSettings = [] {
        auto s = std::make_shared<MeshSettingsObj>();
        s->useThreadedCollisionBaking = false;
        return s;
    }();

    // The object starts without voxel data; a source added to the same GameObject supplies it. The
    // mesh goes to the filter on the child.
    VoxelObjBase* AddObject(const char* name) {
        GameObject* g = e.CreateGameObject(name);
        GameObject* child = e.CreateGameObject("Voxel Mesh", &g->transform());
        auto* obj = g->AddComponent<VoxelObjBase>();
        obj->targetFilter = Ref<MeshFilter>(child->AddComponent<MeshFilter>());
        obj->meshSettings = meshSettings;
        return obj;
    }
    // The path is relative to the package data folder and has no .vox ending. The fields are set
    // after AddComponent returns, so they take effect at the first frame or at an explicit Load,
    // not in Awake.
    VoxFileDataProvider* AddFileSource(VoxelObjBase* obj, std::string path, int index,
                                       bool caching = true) {
        auto* src = obj->gameObject().AddComponent<VoxFileDataProvider>();
        src->modelPath = std::move(path);
        src->modelIndex = index;
        src->useModelCaching = caching;
        return src;
    }
};

TEST_F(SourceWorld, CacheParsesOnceAndHandsOutSeparateCopies) {
    // A private copy of the model, deleted after the first load: the second load must
    // come from the cache.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ty_vox_cache_test." + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "vox");
    std::filesystem::copy_file(std::string(TY_TEST_DATA_DIR) + "/vox/two_models.vox",
                               dir / "vox/m.vox",
                               std::filesystem::copy_options::overwrite_existing);
    VoxelParser::SetPackageDataFolder(e, dir.string());
    VoxelManager* m = AddManager();

    auto first = m->LoadAndCacheVoxFile("vox/m", 0);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(first);
    auto second = m->LoadAndCacheVoxFile("vox/m", 0);
    ASSERT_TRUE(second);
    EXPECT_EQ(m->voxelCache.size(), 1u);
    EXPECT_EQ(second->length, Vector3Int(4, 3, 2));
    EXPECT_NE(first->voxels.Data(), second->voxels.Data());

    const int solid = first->GetActiveVoxelCount();
    ASSERT_EQ(solid, 3);
    for (Voxel& v : first->voxels.AsSpan()) v = emptyVoxel;
    first->palette[0] = Color(0, 0, 0, 0);
    EXPECT_EQ(second->GetActiveVoxelCount(), solid);
    auto third = m->LoadAndCacheVoxFile("vox/m", 0);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->GetActiveVoxelCount(), solid);
    EXPECT_EQ(third->palette[0], second->palette[0]);
    EXPECT_EQ(third->palette[0].a, 1.0f);
}

// Each engine reads models from its own folder: one model path gives each engine the
// file in its folder, through the parser and through the sources alike.
TEST_F(SourceWorld, EachEngineHasItsOwnPackageDataFolder) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir.Path() + "/vox");
    std::filesystem::copy_file(std::string(TY_TEST_DATA_DIR) + "/vox/cube3.vox",
                               dir.Path() + "/vox/two_models.vox");
    Engine other, unset;
    VoxelParser::SetPackageDataFolder(other, dir.Path());
    EXPECT_EQ(VoxelParser::PackageDataFolder(e), TY_TEST_DATA_DIR);
    EXPECT_EQ(VoxelParser::PackageDataFolder(other), dir.Path());
    EXPECT_EQ(VoxelParser::PackageDataFolder(unset), "");

    auto mine = VoxelParser(e, "vox/two_models", 0, true).ParseToVoxelData();
    auto theirs = VoxelParser(other, "vox/two_models", 0, true).ParseToVoxelData();
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(mine->length, Vector3Int(4, 3, 2));
    EXPECT_EQ(theirs->length, Vector3Int(3, 3, 3));
    {
        LogCapture cap;
        EXPECT_FALSE(VoxelParser(unset, "vox/two_models", 0, true).ParseToVoxelData());
    }

    // A source reads its own engine's folder.
    VoxelObjBase* obj = AddObject("late");
    VoxFileDataProvider* src = AddFileSource(obj, "vox/two_models", 0, false);
    src->StartCoroutine(src->LoadFileUsingWebRequest());
    e.Frame(kFrame);
    ASSERT_TRUE(obj->CurrentVoxelData());
    EXPECT_EQ(obj->VoxelDataLength(), Vector3Int(4, 3, 2));
}

TEST_F(SourceWorld, CacheKeysByPathAndIndex) {
    VoxelManager* m = AddManager();
    auto a = m->LoadAndCacheVoxFile("vox/two_models", 0);
    // The same path with another index is a separate entry, and the differing lengths show that
    // the two are not mixed up.
    auto b = m->LoadAndCacheVoxFile("vox/two_models", 1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(m->voxelCache.size(), 2u);
    EXPECT_EQ(a->length, Vector3Int(4, 3, 2));
    EXPECT_EQ(b->length, Vector3Int(1, 1, 1));
    {
        LogCapture cap;
        EXPECT_FALSE(m->LoadAndCacheVoxFile("vox/missing", 0));
        EXPECT_TRUE(cap.Contains("The file vox/missing.vox does not exist!"));
    }
    EXPECT_EQ(m->voxelCache.size(), 2u);  // failures are not cached
}

TEST_F(SourceWorld, FileSourceAssignsTheModelBeforeTheFirstFrame) {
    AddManager();
    VoxelObjBase* a = AddObject("a");
    VoxelObjBase* b = AddObject("b");
    AddFileSource(a, "vox/two_models", 0);
    AddFileSource(b, "vox/two_models", 0, /*caching=*/false);
    LogCapture cap;
    // One frame is enough for both routes, with and without the cache, to have their grids in
    // place.
    e.Frame(kFrame);
    ASSERT_TRUE(a->CurrentVoxelData());
    ASSERT_TRUE(b->CurrentVoxelData());
    EXPECT_EQ(a->VoxelDataLength(), Vector3Int(4, 3, 2));
    EXPECT_EQ(a->ActiveVoxelCount(), 3);
    EXPECT_EQ(b->ActiveVoxelCount(), 3);
    EXPECT_EQ(VoxelManager::Existing()->voxelCache.size(), 1u);  // only the caching source
}

TEST_F(SourceWorld, BadSourcesLogAndAssignNothing) {
    struct Case {
        const char* path;
        int index;
        bool caching;
        bool editor;
        const char* message;
    };
    // A path of blanks counts as empty. The file holds two models, so index 2 is the first one out
    // of range. A missing file is reported in different words at run time and in editor mode,
    // which is why it appears twice.
    const Case cases[] = {
        {"   ", 0, true, false, "Model path is empty!"},
        {"", 0, true, false, "Model path is empty!"},
        {"vox/two_models", -1, true, false, "Model index can not be smaller than zero!"},
        {"vox/two_models", 2, true, false,
         "Invalid modelIndex, your index is too high and is not present in the vox file!"},
        {"vox/two_models", 2, false, true,
         "Invalid modelIndex, your index is too high and is not present in the vox file!"},
        {"vox/missing", 0, false, false, "The file vox/missing.vox does not exist!"},
        {"vox/missing", 0, false, true, "Invalid Path, file does not exist"},
        {"vox/truncated", 0, true, false, "truncated"},
    };
    // Without a manager the run-time cases would stop at the missing manager and never reach the
    // errors tested here.
    AddManager();
    for (const Case& c : cases) {
        // A new object for each case, so no earlier assignment can hide or fake a result.
        VoxelObjBase* obj = AddObject("obj");
        VoxFileDataProvider* src = AddFileSource(obj, c.path, c.index, c.caching);
        LogCapture cap;
        src->Load(c.editor);
        EXPECT_TRUE(cap.Contains(c.message)) << c.path << " " << c.index;
        EXPECT_FALSE(obj->CurrentVoxelData()) << c.path << " " << c.index;
    }
}

TEST_F(SourceWorld, WithoutManagerTheSourcesSayWhy) {
    VoxelObjBase* cached = AddObject("cached");
    VoxelObjBase* direct = AddObject("direct");
    VoxFileDataProvider* a = AddFileSource(cached, "vox/cube3", 0, true);
    VoxFileDataProvider* b = AddFileSource(direct, "vox/cube3", 0, false);
    LogCapture cap;
    // The cached route logs twice: the manager is missing, and then the empty result is still
    // passed on to be assigned. The direct route below stops before that step.
    a->Load(false);
    EXPECT_TRUE(cap.Contains("There is no Voxel Manager in the scene!"));
    EXPECT_TRUE(cap.Contains("AssignVoxelData without valid voxeldata called!"));
    // The log must be emptied first, or the check for no AssignVoxelData message would find the
    // one from the cached route.
    cap.Clear();
    b->Load(false);
    EXPECT_TRUE(cap.Contains("There is no Voxel Manger in the scene, can't use PFR!"));
    EXPECT_FALSE(cap.Contains("AssignVoxelData"));
    // Editor mode reads the file system, needs no manager, builds the mesh at once and
    // frees the grid right after.
    b->Load(true);
    ASSERT_TRUE(direct->targetFilter->mesh);
    EXPECT_GT(direct->targetFilter->mesh->vertexCount(), 0);
    EXPECT_FALSE(direct->CurrentVoxelData());
}

TEST_F(SourceWorld, GetModelsListsTheFileOrFailsWithoutLogging) {
    VoxelParser parser(e, "vox/two_models", 0, true);
    auto models = parser.GetModels();
    ASSERT_TRUE(models);
    EXPECT_EQ(models->size(), 2u);
    VoxelParser missing(e, "vox/none", 0, true);
    LogCapture cap;
    std::string error;
    EXPECT_FALSE(missing.GetModels(&error));
    EXPECT_NE(error.find("Invalid Path"), std::string::npos);
    EXPECT_TRUE(cap.Lines().empty());
}

TEST_F(SourceWorld, CubeSourceDefaultsAndReset) {
    VoxelObjBase* obj = AddObject("cube");
    auto* src = obj->gameObject().AddComponent<VoxCubeDataProvider>();
    e.Frame(kFrame);
    ASSERT_TRUE(obj->CurrentVoxelData());
    EXPECT_EQ(obj->VoxelDataLength(), Vector3Int(30, 30, 30));
    // The default edge of 30 gives 30 x 30 x 30 = 27000 solid cells, all using one grey.
    EXPECT_EQ(obj->ActiveVoxelCount(), 27000);
    ASSERT_EQ(obj->CurrentVoxelData()->palette.Length(), 1);
    EXPECT_EQ(obj->CurrentVoxelData()->palette[0], Color(0.5f, 0.5f, 0.5f, 1.0f));

    // Changing the size alone does not touch the grid; the reset rebuilds it with 2 x 2 x 2 = 8
    // cells.
    src->cubeSize = 2;
    src->ResetVoxelObject();
    ASSERT_TRUE(obj->CurrentVoxelData());
    EXPECT_EQ(obj->ActiveVoxelCount(), 8);
    src->Clear();
    EXPECT_FALSE(obj->CurrentVoxelData());
}

TEST_F(SourceWorld, PoolsRefillOneInstancePerTemplatePerFrame) {
    GameObject* shard = e.templates().Create("Shard");
    GameObject* chunk = e.templates().Create("Chunk");
    GameObject* loose = e.templates().Create("Loose");
    VoxelManager* m = AddManager(
        {{Ref<GameObject>(shard), 5}, {Ref<GameObject>(chunk), 2}, {Ref<GameObject>(loose), 0}});
    ASSERT_EQ(m->PooledCount(*shard), 5);
    ASSERT_EQ(m->PooledCount(*chunk), 2);
    EXPECT_EQ(m->objectPool.size(), 2u);  // a count of 0 makes no pool
    // Waiting instances are inactive children of the manager. Spawning detaches them, activates
    // them and puts them in the active scene, as checked below.
    for (auto& child : m->gameObject().children()) EXPECT_FALSE(child->activeSelf());

    std::vector<GameObject*> taken;
    // Three of five shards are taken, leaving 2, and the single chunk taken next leaves 1 of 2.
    for (int i = 0; i < 3; ++i)
        taken.push_back(m->SpawnPooled(*shard, {float(i), 0, 0}, Quaternion::identity()));
    taken.push_back(m->SpawnPooled(*chunk));
    for (GameObject* g : taken) {
        EXPECT_TRUE(g->activeInHierarchy());
        EXPECT_EQ(g->parentObject(), nullptr);
        EXPECT_EQ(g->scene(), &e.activeScene());
    }
    EXPECT_EQ(taken[2]->transform().position(), Vector3(2, 0, 0));
    EXPECT_EQ(m->PooledCount(*shard), 2);
    EXPECT_TRUE(m->poolChanged);

    // Shards climb from 2 by one a frame up to 5, and chunks are full again after one. The third
    // frame adds the last shard but keeps poolChanged set; only the fourth, with nothing left to
    // add, clears it.
    const int expectedShard[] = {3, 4, 5, 5};
    const int expectedChunk[] = {2, 2, 2, 2};
    const bool changedAfter[] = {true, true, true, false};
    for (int frame = 0; frame < 4; ++frame) {
        e.Frame(kFrame);
        EXPECT_EQ(m->PooledCount(*shard), expectedShard[frame]) << frame;
        EXPECT_EQ(m->PooledCount(*chunk), expectedChunk[frame]) << frame;
        EXPECT_EQ(m->poolChanged, changedAfter[frame]) << frame;
    }

    // Not pooled, or pooled instance destroyed while waiting: a fresh copy.
    GameObject* direct = m->SpawnPooled(*loose);
    EXPECT_TRUE(direct->activeInHierarchy());
    EXPECT_EQ(m->PooledCount(*loose), 0);
    for (auto& child : m->gameObject().children()) e.Destroy(child.get());
    // After this frame the waiting instances are gone, so the next spawn must not hand out one of
    // them.
    e.Frame(kFrame);
    GameObject* fresh = m->SpawnPooled(*chunk);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
}

TEST_F(SourceWorld, FirstManagerSurvivesSceneChangesAndLaterOnesGo) {
    e.RegisterScene("Next", [](Engine&) {});
    LogCapture cap;
    // Instance logs an error when there is no manager, besides returning null.
    EXPECT_EQ(VoxelManager::Instance(), nullptr);
    EXPECT_TRUE(cap.Contains("There is no Voxel Manager in the scene!"));
    VoxelManager* first = AddManager({}, "first");
    ASSERT_TRUE(first->LoadAndCacheVoxFile("vox/cube3", 0));
    // The new scene builds nothing, so a manager found afterwards can only be the one carried over
    // from the old scene.
    ASSERT_TRUE(e.LoadSceneNow("Next"));
    e.Frame(kFrame);
    ASSERT_EQ(VoxelManager::Existing(), first);

    // The Ref turns false once its object is destroyed, which shows that the whole second
    // GameObject goes, not just its component. The first keeps its cached model.
    Ref<GameObject> second(&AddManager({}, "second")->gameObject());
    e.Frame(kFrame);
    EXPECT_FALSE(second);
    EXPECT_EQ(VoxelManager::Instance(), first);
    EXPECT_EQ(first->voxelCache.size(), 1u);
}

TEST_F(SourceWorld, ContentModelsLoadThroughTheCache) {
    VoxelParser::SetPackageDataFolder(e, TY_ASSET_BUILD_DIR);
    AddManager();
    VoxelObjBase* crate = AddObject("crate");
    VoxelObjBase* second = AddObject("crate2");
    AddFileSource(crate, "models/crate", 0);
    AddFileSource(second, "models/crate", 0);
    e.Frame(kFrame);
    ASSERT_TRUE(crate->CurrentVoxelData()) << "the ty_assets target writes the models";
    EXPECT_EQ(crate->VoxelDataLength(), Vector3Int(10, 10, 10));
    EXPECT_EQ(second->ActiveVoxelCount(), crate->ActiveVoxelCount());
    EXPECT_EQ(VoxelManager::Existing()->voxelCache.size(), 1u);
}

TEST_F(SourceWorld, AsynchronousLoaderAssignsInALaterFrame) {
    VoxelObjBase* obj = AddObject("late");
    VoxFileDataProvider* src = AddFileSource(obj, "vox/two_models", 1, false);
    // Starting the coroutine assigns nothing yet. No manager is added, and a direct Load assigns
    // nothing without one, so the grid seen after the frame comes from this coroutine.
    src->StartCoroutine(src->LoadFileUsingWebRequest());
    EXPECT_FALSE(obj->CurrentVoxelData());
    e.Frame(kFrame);
    ASSERT_TRUE(obj->CurrentVoxelData());
    EXPECT_EQ(obj->VoxelDataLength(), Vector3Int(1, 1, 1));

    VoxFileDataProvider* bad = AddFileSource(AddObject("bad"), "vox/truncated", 0, false);
    LogCapture cap;
    // A file that cannot be parsed is reported from inside the coroutine, so the message is looked
    // for only after a frame has run.
    bad->StartCoroutine(bad->LoadFileUsingWebRequest());
    e.Frame(kFrame);
    EXPECT_TRUE(cap.Contains("Error reading vox file"));
}

}  // namespace
}  // namespace ty
