// The editor's prop catalogue: stable ids, and templates that come alive in a
// map scene with their voxel model, settle on the ground and break.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "FlatYard.h"
#include "content/EditorCatalogue.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty::testing {
namespace {

using Catalogue = FlatYard;

// World height of the lowest and highest mesh vertex of a voxel object.
std::pair<Vector3, Vector3> MeshExtremes(const DynamicVoxelObj& obj) {
    Vector3 low{0, std::numeric_limits<float>::max(), 0}, high{0, -low.y, 0};
    const MeshFilter& f = *obj.targetFilter;
    for (const Vector3& v : f.mesh->vertices) {
        const Vector3 w = f.transform().TransformPoint(v);
        if (w.y < low.y) low = w;
        if (w.y > high.y) high = w;
    }
    return {low, high};
}

TEST_F(Catalogue, IdsAreUniqueFromOneWithTheCommonPropsFirst) {
    const auto entries = content::EditorCatalogue(e);
    ASSERT_GE(entries.size(), 10u);
    std::set<std::pair<int, int>> ids;  // kind, id
    std::set<std::string> names;
    for (const auto& c : entries) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(c.id, 1) << "0 is the spawn point";
        EXPECT_TRUE(ids.insert({c.type, c.id}).second) << "duplicate id " << c.id;
        EXPECT_TRUE(names.insert(c.name).second);
        EXPECT_TRUE(c.type == 0 || c.type == 1) << "a prop or an enemy";
        ASSERT_NE(c.templateObject, nullptr);
        EXPECT_TRUE(c.templateObject->isTemplate());
        // Every prop can at least be turned to face another way.
        EXPECT_GT(c.applyRotationAxis.y, 0.0f);
    }
    for (int id = 1; id <= 6; ++id) EXPECT_TRUE(ids.count({0, id})) << id;
    for (int id = 1; id <= 2; ++id) EXPECT_TRUE(ids.count({1, id})) << "enemy " << id;
    // Made once: a second call hands back the same templates.
    const auto again = content::EditorCatalogue(e);
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(again[i].templateObject, entries[i].templateObject);
}

TEST_F(Catalogue, EveryPropLoadsItsModelSettlesOnTheGroundAndBreaks) {
    LogCapture cap;
    const auto entries = content::EditorCatalogue(e);
    struct Placed {
        const content::CatalogueEntry* entry;
        Ref<DynamicVoxelObj> vox;
        Vector3 at;
    };
    std::vector<Placed> placed;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& c = entries[i];
        if (c.type != 0) continue;  // enemies are no props
        // Weapons' and traps' props past the breakable ones need not be voxel models.
        if (!c.templateObject->GetComponent<DynamicVoxelObj>()) {
            EXPECT_GT(c.id, 15) << c.name << " is one of the breakable props";
            continue;
        }
        // Loose props are let go half a metre up; fixed ones are set on the ground.
        const bool loose = c.templateObject->GetComponent<Rigidbody>() != nullptr;
        EXPECT_EQ(c.isConnectToHitPoint, !loose) << c.name;
        const Vector3 at{4.0f * float(i % 5) - 8.0f, loose ? 0.5f : 0.0f,
                         6.0f + 5.0f * float(i / 5)};
        GameObject* g = e.Instantiate(*c.templateObject, at, Quaternion::Euler(0, 30, 0));
        ASSERT_TRUE(g->activeInHierarchy()) << c.name;
        placed.push_back({&c, Ref<DynamicVoxelObj>(g->GetComponent<DynamicVoxelObj>()), at});
    }
    Frames(240);
    EXPECT_FALSE(cap.Contains("does not exist")) << "the ty_assets target writes the models";
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.entry->name);
        ASSERT_TRUE(p.vox);
        DynamicVoxelObj& v = *p.vox;
        ASSERT_TRUE(v.CurrentVoxelData());
        EXPECT_TRUE(v.isValidObject);
        ASSERT_TRUE(v.targetFilter && v.targetFilter->mesh &&
                    v.targetFilter->mesh->vertexCount() > 0);
        const auto [low, high] = MeshExtremes(v);
        EXPECT_NEAR(low.y, 0.0f, 0.06f) << "resting on the ground";
        if (auto* rb = v.GetComponent<Rigidbody>()) {
            EXPECT_LT(rb->velocity().magnitude(), 0.05f) << "still moving";
        } else {
            EXPECT_EQ(v.transform().position(), p.at) << "a fixed prop stays where it was set";
        }
    }
    // A cut at the top of each one takes voxels off it.
    std::vector<int> before;
    for (const Placed& p : placed) {
        before.push_back(p.vox->ActiveVoxelCount());
        EXPECT_TRUE(p.vox->AddDestruction_Sphere(MeshExtremes(*p.vox).second, 3)) << p.entry->name;
    }
    Frames(30);
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(placed[i].entry->name);
        if (placed[i].vox) {
            EXPECT_LT(placed[i].vox->ActiveVoxelCount(), before[i]);
        }
    }
}

}  // namespace
}  // namespace ty::testing
