// The traps and combat props wear voxel models sized and placed on the colliders
// they work with, so what is seen is what a ragdoll hits.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "FlatYard.h"
#include "content/EditorCatalogue.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty::testing {
namespace {

using TrapLooks = FlatYard;

struct Box3 {
    Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max()};
    Vector3 hi = -lo;
    void Add(Vector3 p) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    bool Inside(const Box3& o, float margin) const {
        const Vector3 m{margin, margin, margin};
        return Vector3::Min(lo, o.lo - m) == o.lo - m && Vector3::Max(hi, o.hi + m) == o.hi + m;
    }
    std::string Text() const {
        char s[160];
        std::snprintf(s, sizeof s, "(%.2f %.2f %.2f)..(%.2f %.2f %.2f)", lo.x, lo.y, lo.z, hi.x,
                      hi.y, hi.z);
        return s;
    }
};

Box3 MeshBox(const DynamicVoxelObj& obj) {
    Box3 b;
    const MeshFilter& f = *obj.targetFilter;
    for (const Vector3& v : f.mesh->vertices) b.Add(f.transform().TransformPoint(v));
    return b;
}

// The solid colliders under `owner`, trigger volumes left out.
Box3 SolidBox(const GameObject& owner) {
    Box3 b;
    for (Collider* c : owner.GetComponentsInChildren<Collider>()) {
        if (c->isTrigger()) continue;
        b.Add(c->bounds().min());
        b.Add(c->bounds().max());
    }
    return b;
}

TEST_F(TrapLooks, EachLookLoadsItsModelAndCoversTheCollidersItDresses) {
    LogCapture cap;
    const auto entries = content::EditorCatalogue(e);
    // name, how many looks it wears
    const std::pair<const char*, size_t> dressed[] = {
        {"Mine", 1},    {"Bounce Pad", 1}, {"Push Belt", 1}, {"Gear", 1},        {"Spider Web", 2},
        {"Gate X2", 1}, {"Domino", 1},     {"Darts", 2},     {"Boxing Glove", 1}};
    std::vector<std::pair<const char*, GameObject*>> placed;
    float x = -12.0f;
    for (const auto& [name, looks] : dressed) {
        const content::CatalogueEntry* entry = nullptr;
        for (const auto& c : entries)
            if (c.name == name) entry = &c;
        ASSERT_TRUE(entry) << name;
        placed.push_back(
            {name, e.Instantiate(*entry->templateObject, {x, 0, 8}, Quaternion::Euler(0, 90, 0))});
        x += 4.0f;
    }
    Frames(60);
    EXPECT_FALSE(cap.Contains("does not exist")) << "the ty_assets target writes the models";
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& [name, g] = placed[i];
        SCOPED_TRACE(name);
        std::vector<DynamicVoxelObj*> looks;
        for (auto* v : g->GetComponentsInChildren<DynamicVoxelObj>())
            if (v->gameObject().name == "Look") looks.push_back(v);
        ASSERT_EQ(looks.size(), dressed[i].second);
        for (DynamicVoxelObj* v : looks) {
            ASSERT_TRUE(v->CurrentVoxelData());
            ASSERT_TRUE(v->targetFilter && v->targetFilter->mesh &&
                        v->targetFilter->mesh->vertexCount() > 0);
            EXPECT_EQ(v->targetCollider.get(), nullptr) << "seen only";
            // A wrong voxel size, pivot or turn puts the model off its colliders by far more
            // (a quarter turn keeps the boxes tight round the round ones).
            const Box3 seen = MeshBox(*v);
            const Box3 solid = SolidBox(v->transform().parent()->gameObject());
            EXPECT_TRUE(seen.Inside(solid, 0.1f))
                << "seen " << seen.Text() << " solid " << solid.Text();
            EXPECT_TRUE(solid.Inside(seen, 0.1f))
                << "seen " << seen.Text() << " solid " << solid.Text();
        }
    }
}

}  // namespace
}  // namespace ty::testing
