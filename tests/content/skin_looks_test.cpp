// Every skin's character: its own voxel body parts, a shape of its own (not a
// recolour), outfits that keep each plain part on its bone's box, and the same
// skeleton for all.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "content/GameLayers.h"
#include "content/Humanoid.h"
#include "content/VoxelKit.h"
#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/io/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "voxel/data/VoxelManager.h"
#include "voxel/data/VoxelParser.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {
namespace {

// Which cells of each part are solid, part by part: the shape, colours aside.
using Shape = std::vector<std::vector<int>>;

struct SkinLooks : ::testing::Test {
    SettingsStore settings;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(13);
    Engine& e = *engine;
    std::vector<GameObject*> characters;

    void SetUp() override {
        VoxelParser::SetPackageDataFolder(e, TY_ASSET_BUILD_DIR);
        e.SetSettings(&settings);
        content::RegisterGameLayers(e.layers());
        e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
        PhysicsWorld::Get(e);
        TweenSystem::Get(e);
        e.RegisterScene("Empty", [](Engine& en) { content::VoxelWorld(en); });
        ASSERT_TRUE(e.LoadSceneNow("Empty"));
        LogCapture cap;
        float x = 0;
        for (GameObject* t : content::CharacterTemplates(e)) {
            characters.push_back(e.Instantiate(*t, Vector3{x, 0, 0}, Quaternion::identity()));
            x += 2;
        }
        for (int i = 0; i < 10; ++i) e.Frame(1.0 / 60.0);  // meshes are built off the main thread
        EXPECT_FALSE(cap.Contains("does not exist")) << "the ty_assets target writes the models";
    }
    void TearDown() override { engine.reset(); }

    static RagdollController& Ragdoll(GameObject* c) {
        return *c->GetComponentInChildren<RagdollController>();
    }
    static Shape ShapeOf(RagdollController& rc) {
        Shape s;
        for (auto& p : rc._CharacterParts) {
            const VoxelData& d = *p->vox->CurrentVoxelData();
            std::vector<int> cells = {d.length.x, d.length.y, d.length.z};
            for (int i = 0; i < d.Volume(); ++i) cells.push_back(d.voxels[i].active != 0);
            s.push_back(std::move(cells));
        }
        return s;
    }
};

TEST_F(SkinLooks, EverySkinWearsItsOwnVoxelShapeOnTheSameSkeleton) {
    const auto& skins = content::Skins();
    ASSERT_GE(skins.size(), 8u);
    ASSERT_EQ(characters.size(), skins.size());
    std::set<std::string> names;
    std::map<Shape, std::string> shapes;
    const RagdollController& first = Ragdoll(characters[0]);
    for (size_t i = 0; i < skins.size(); ++i) {
        SCOPED_TRACE(skins[i].name);
        EXPECT_TRUE(names.insert(skins[i].name).second) << "skin names are unlock keys";
        RagdollController& rc = Ragdoll(characters[i]);
        ASSERT_EQ(rc._CharacterParts.size(), 11u);
        for (size_t b = 0; b < rc._CharacterParts.size(); ++b) {
            CharacterPart& p = *rc._CharacterParts[b];
            SCOPED_TRACE(p.gameObject().name);
            ASSERT_TRUE(p.vox && p.vox->CurrentVoxelData());
            // Same bones, boxes and masses as every other skin.
            const CharacterPart& q = *first._CharacterParts[b];
            EXPECT_EQ(p.gameObject().name, q.gameObject().name);
            EXPECT_EQ(p.transform().localPosition(), q.transform().localPosition());
            EXPECT_EQ(p.GetComponent<BoxCollider>()->size(), q.GetComponent<BoxCollider>()->size());
            EXPECT_EQ(p.GetComponent<Rigidbody>()->mass(), q.GetComponent<Rigidbody>()->mass());
        }
        const auto [at, fresh] = shapes.emplace(ShapeOf(rc), skins[i].name);
        // The three plain skins share the plain body; every outfit has a shape of its own.
        if (skins[i].outfit != content::Outfit::None)
            EXPECT_TRUE(fresh) << "same voxel shape as " << at->second;
    }
    EXPECT_EQ(shapes.size(), skins.size() - 2) << "three plain skins, one shape each outfit";
}

TEST_F(SkinLooks, SkinsOfTheSameShapeDifferInTheirColours) {
    // Plain skins share the body shape, so their voxels must differ by colour.
    std::set<std::vector<uint32_t>> looks;
    for (GameObject* c : characters) {
        std::vector<uint32_t> colours;
        for (auto& p : Ragdoll(c)._CharacterParts) {
            const VoxelData& d = *p->vox->CurrentVoxelData();
            for (int i = 0; i < d.Volume(); ++i)
                if (d.voxels[i].active) {
                    const Color32 k = Color32::FromColor(d.palette[d.voxels[i].color]);
                    colours.push_back(uint32_t(k.r) << 16 | uint32_t(k.g) << 8 | k.b);
                }
        }
        looks.insert(colours);
    }
    EXPECT_EQ(looks.size(), characters.size());
}

TEST_F(SkinLooks, OutfitsKeepEachPlainPartOnItsBonesBox) {
    // A hat or a pack widens the model; the body under it must still fill the box,
    // so damage carves where the body collides.
    const float v = content::kBodyVoxelSize, slack = 1.5f * v;
    for (size_t i = 0; i < characters.size(); ++i) {
        const content::Skin& skin = content::Skins()[i];
        SCOPED_TRACE(skin.name);
        auto& parts = Ragdoll(characters[i])._CharacterParts;
        for (int b = 0; b < static_cast<int>(parts.size()); ++b) {
            CharacterPart& p = *parts[static_cast<size_t>(b)];
            SCOPED_TRACE(p.gameObject().name);
            Transform* mesh = p.vox->gameObject().transform().Find("Voxel Mesh");
            ASSERT_TRUE(mesh);
            // Cell (0,0,0) of the grid starts at the mesh's origin.
            const Vector3 origin =
                mesh->localPosition() + p.vox->gameObject().transform().localPosition();
            const content::OutfitPad pad = content::PadOf(skin.outfit, b);
            const Vector3Int n = p.vox->CurrentVoxelData()->length;
            const Vector3 lo = origin + Vector3(pad.left * v, pad.down * v, pad.back * v);
            const Vector3 hi =
                origin + Vector3((n.x - pad.right) * v, (n.y - pad.up) * v, (n.z - pad.front) * v);
            auto* box = p.GetComponent<BoxCollider>();
            const Vector3 blo = box->center() - box->size() * 0.5f;
            const Vector3 bhi = box->center() + box->size() * 0.5f;
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(lo[k], blo[k], slack) << "axis " << k;
                EXPECT_NEAR(hi[k], bhi[k], slack) << "axis " << k;
            }
        }
    }
}

TEST_F(SkinLooks, HeadgearHidesTheHairAndBareHeadsWearIt) {
    for (size_t i = 0; i < characters.size(); ++i) {
        const content::Skin& s = content::Skins()[i];
        SCOPED_TRACE(s.name);
        RagdollController& rc = Ragdoll(characters[i]);
        Transform& head = rc._Bodies[2]->transform();
        EXPECT_EQ(head.Find("Hair") != nullptr, !content::CoversHead(s.outfit));
        // First-person view hides whatever is on the head.
        EXPECT_EQ(rc.fpsActive.size(), content::CoversHead(s.outfit) ? 1u : 2u);
    }
}

}  // namespace
}  // namespace ty
