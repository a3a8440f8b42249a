// The Playground's breakable props and the characters' voxel body parts, read
// from the models tools/voxgen writes at build time.
#include <gtest/gtest.h>

#include <set>

#include "content/Humanoid.h"
#include "content/Scenes.h"
#include "content/VoxelKit.h"
#include "game/editor/Spawner.h"
#include "game/flow/GameManager.h"
#include "game/props/PropVoxel.h"
#include "game/props/VoxelCollision.h"
#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/io/SettingsStore.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "voxel/data/VoxelManager.h"
#include "voxel/data/VoxelParser.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {
namespace {

struct VoxelContent : ::testing::Test {
    SettingsStore settings;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(11);
    Engine& e = *engine;
    void SetUp() override {
        VoxelParser::SetPackageDataFolder(e, TY_ASSET_BUILD_DIR);
        e.SetSettings(&settings);
        e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
        PhysicsWorld::Get(e);
        TweenSystem::Get(e);
        content::RegisterScenes(e);
        LogCapture cap;
        ASSERT_TRUE(e.LoadSceneNow("Playground"));
        for (int i = 0; i < 3; ++i) e.Frame(1.0 / 60.0);
        EXPECT_FALSE(cap.Contains("does not exist")) << "the ty_assets target writes the models";
        EXPECT_FALSE(cap.Contains("AssignVoxelData without valid voxeldata"));
    }
    void TearDown() override { engine.reset(); }
};

TEST_F(VoxelContent, EveryBodyPartWearsItsOwnSkinsVoxelModel) {
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(gm && gm->_playerRagdoll);
    RagdollController& rc = *gm->_playerRagdoll;
    ASSERT_EQ(rc._CharacterParts.size(), 11u);
    for (auto& p : rc._CharacterParts) {
        SCOPED_TRACE(p->gameObject().name);
        ASSERT_TRUE(p->vox);
        DynamicVoxelObj& v = *p->vox;
        ASSERT_TRUE(v.CurrentVoxelData());
        EXPECT_TRUE(v.isValidObject);
        // The model hangs directly under its part, so it moves with that part's body.
        EXPECT_EQ(&v.gameObject().transform().parent()->gameObject(), &p->gameObject());
        EXPECT_FLOAT_EQ(v.GetSingleVoxelSize(), content::kBodyVoxelSize);
        // The model covers the part's box to within a voxel on each side.
        auto* box = p->gameObject().GetComponent<BoxCollider>();
        ASSERT_TRUE(box);
        const Vector3Int n = v.VoxelDataLength();
        // Voxels along each axis times the size of one voxel gives the model's extent: 10 voxels
        // on x are 10 * kBodyVoxelSize metres.
        const Vector3 metres(n.x * content::kBodyVoxelSize, n.y * content::kBodyVoxelSize,
                             n.z * content::kBodyVoxelSize);
        EXPECT_NEAR(metres.x, box->size().x, 0.03f);
        EXPECT_NEAR(metres.y, box->size().y, 0.03f);
        EXPECT_NEAR(metres.z, box->size().z, 0.03f);
        // A surface in two tones over a different core, so holes show.
        std::set<uint8_t> colours;
        const VoxelData& d = *v.CurrentVoxelData();
        // Only active voxels count, since the colour of an empty cell is never seen.
        for (int i = 0; i < d.Volume(); ++i)
            if (d.voxels[i].active) colours.insert(d.voxels[i].color);
        // Two surface tones and one core colour make three.
        EXPECT_GE(colours.size(), 3u);
        ASSERT_EQ(p->_Colliders.size(), 1u);
        // The part's collider list holds the very box measured above, not a second one.
        EXPECT_EQ(p->_Colliders[0].get(), box);
        EXPECT_EQ(p->radius, rc.destructionRadius);
    }
}

TEST_F(VoxelContent, EveryCourseOffTheHilltopHasBreakablesInItsPath) {
    ASSERT_TRUE(VoxelCollision::instance);
    EXPECT_GE(VoxelCollision::instance->propRadius, 1.0f);
    VoxelManager* vm = VoxelManager::Existing();
    ASSERT_TRUE(vm);
    ASSERT_FALSE(vm->objectPool.empty());
    EXPECT_GT(vm->objectPool[0].instances.size(), 0u);  // fragments come from the pool
    ASSERT_TRUE(Spawner::instance);
    EXPECT_EQ(Spawner::instance->transform().position(), Vector3(0, 0, 0));
    EXPECT_EQ(Spawner::instance->transform().forward(), Vector3(0, 0, 1));

    // Launched from the spawn or after a few steps to a side, the body runs along one
    // of these lines: each must hold props to break, the main one a brick wall.
    struct Line {
        Vector3 along;
        int props = 0;
        int bricks = 0;
    };
    Line lines[] = {{{0, 0, 1}}, {{0, 0, -1}}, {{-1, 0, 0}}, {{1, 0, 0}}};
    std::set<std::string> kinds;
    for (DynamicVoxelObj* d : e.FindObjectsOfType<DynamicVoxelObj>()) {
        const std::string& name = d->gameObject().name;
        if (name == "Model") continue;  // body parts
        kinds.insert(name);
        EXPECT_TRUE(d->CurrentVoxelData()) << name;
        EXPECT_TRUE(d->GetComponentInChildren<PropVoxel>() || d->GetComponent<PropVoxel>()) << name;
        ASSERT_TRUE(d->dynamicSettings) << name;
        EXPECT_TRUE(d->dynamicSettings->fragmentTemplate) << name;
        const Vector3 p = d->transform().position();
        for (Line& l : lines) {
            const float ahead = Vector3::Dot(p, l.along);
            const Vector3 side = p - l.along * ahead;
            if (ahead < 10.0f || std::abs(side.x) + std::abs(side.z) > 2.5f) continue;
            ++l.props;
            l.bricks += name == "Bricks";
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"Barrel", "Bricks", "Crate", "Tower", "VoxelWall"}));
    for (const Line& l : lines) {
        SCOPED_TRACE(testing::Message() << "line " << l.along.x << " " << l.along.z);
        EXPECT_GE(l.props, 3);
    }
    EXPECT_GE(lines[0].bricks, 12);
}

}  // namespace
}  // namespace ty
