// Skid marks: the ring of sections, streaks and their quads, the upload once
// a frame, and the wheel that feeds them with smoke and screech.
#include "vehicles/Skidmarks.h"

#include "CarStateFixture.h"
#include "platform/render/ParticleSystem.h"
#include "vehicles/TireSmoke.h"
#include "vehicles/WheelSkid.h"

namespace ty::testing {
namespace {

constexpr Vector3 kUp{0, 1, 0};

struct Skids : CarStateFixture {
    Skidmarks* marks = nullptr;

    Skids() {
        GameObject* g = e.CreateGameObject("Skidmarks");
        g->transform().setPosition({5, 1, 2});
        marks = g->AddComponent<Skidmarks>();
        Frames(1);
    }

    // Marks along +Z from the origin `step` apart, in one streak; the last index.
    int Streak(int count, float step, int last = -1, float z0 = 0.0f) {
        for (int i = 0; i < count; ++i)
            last = marks->AddSkidMark({0, 0, z0 + step * float(i)}, kUp, 1.0f, last);
        return last;
    }
    static bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-5f; }
};

TEST_F(Skids, TheObjectSitsAtTheOriginWithItsMeshBuiltOnce) {
    EXPECT_EQ(marks->transform().position(), Vector3::zero());
    ASSERT_TRUE(marks->mf && marks->mr);
    EXPECT_FALSE(marks->mr->castShadows);
    EXPECT_FALSE(marks->mr->receiveShadows);
    EXPECT_EQ(marks->skidmarks.size(), size_t(Skidmarks::MaxSkidMarks));
    EXPECT_EQ(marks->triangles.size(), size_t(Skidmarks::MaxSkidMarks * 6));
}

TEST_F(Skids, ASpotSkidAddsNothingUntilTheWheelMovesAQuarterMetre) {
    const int first = marks->AddSkidMark({0, 0, 0}, kUp, 1.0f, -1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(marks->AddSkidMark({0, 0, 0}, kUp, 1.0f, first), first);
    EXPECT_EQ(marks->AddSkidMark({0, 0, 0.24f}, kUp, 1.0f, first), first);
    EXPECT_EQ(marks->markIndex, 1) << "nothing written";
    EXPECT_EQ(marks->AddSkidMark({0, 0, 0.26f}, kUp, 1.0f, first), 1);
}

TEST_F(Skids, AJumpPastTheBreakDistanceStartsANewStreak) {
    struct Case {
        float jump;
        bool joined;
    };
    for (const Case c : {Case{0.75f, true}, Case{0.8f, false}, Case{3.0f, false}}) {
        const int a = marks->AddSkidMark({10, 0, 0}, kUp, 1.0f, -1);
        const int b = marks->AddSkidMark({10, 0, c.jump}, kUp, 1.0f, a);
        EXPECT_EQ(marks->skidmarks[size_t(b)].LastIndex, c.joined ? a : -1) << c.jump;
    }
}

TEST_F(Skids, TheFirstQuadIsDrawnWithTheSecondSection) {
    const int a = marks->AddSkidMark({0, 0, 0}, kUp, 1.0f, -1);
    EXPECT_FALSE(marks->meshUpdated) << "a lone section draws nothing";
    for (int k = 0; k < 6; ++k) EXPECT_EQ(marks->triangles[size_t(k)], 0);

    const int b = marks->AddSkidMark({0, 0, 0.5f}, kUp, 1.0f, a);
    ASSERT_EQ(b, 1);
    EXPECT_TRUE(marks->meshUpdated);
    const std::vector<int> tri(marks->triangles.begin() + 6, marks->triangles.begin() + 12);
    EXPECT_EQ(tri, (std::vector<int>{4, 6, 5, 6, 7, 5}));
    // Travel along +Z on flat ground: left is -X; the edges lie half the width out, lifted 2 cm.
    const float h = marks->SkidmarkWidth * 0.5f;
    const SkidMarkSection& cur = marks->skidmarks[1];
    EXPECT_TRUE(Near(cur.Posl, {-h, 0.02f, 0.5f}));
    EXPECT_TRUE(Near(cur.Posr, {h, 0.02f, 0.5f}));
    // The streak's first section borrows the second's edges, so the first quad is a sliver.
    for (int k : {4, 6}) EXPECT_TRUE(Near(marks->vertices[size_t(k)], cur.Posl)) << k;
    for (int k : {5, 7}) EXPECT_TRUE(Near(marks->vertices[size_t(k)], cur.Posr)) << k;
    EXPECT_EQ(marks->colors[4].a, 255);

    // The third section's quad reaches back to the second's own edges.
    marks->AddSkidMark({0, 0, 1.0f}, kUp, 1.0f, b);
    EXPECT_TRUE(Near(marks->vertices[8], cur.Posl));
    EXPECT_TRUE(Near(marks->vertices[10], {-h, 0.02f, 1.0f}));
}

TEST_F(Skids, OpacitySetsTheMarksAlpha) {
    const struct {
        float opacity;
        int alpha;  // -1: no mark
    } cases[] = {{1.0f, 255}, {3.0f, 255}, {0.5f, 127}, {0.0f, -1}, {-0.5f, -1}};
    for (const auto& c : cases) {
        const int start = marks->AddSkidMark({0, 0, 50}, kUp, 1.0f, -1);
        const int i = marks->AddSkidMark({0, 0, 50.5f}, kUp, c.opacity, start);
        if (c.alpha < 0) {
            EXPECT_EQ(i, -1) << c.opacity;
        } else {
            ASSERT_GE(i, 0);
            EXPECT_EQ(marks->skidmarks[size_t(i)].Colour.a, c.alpha) << c.opacity;
        }
    }
}

TEST_F(Skids, AfterTheRingFillsTheOldestQuadsAreOverwrittenInPlace) {
    const Vector3* vertexStore = marks->vertices.data();
    const SkidMarkSection* sectionStore = marks->skidmarks.data();
    const Vector3* meshStore = nullptr;

    int last = Streak(Skidmarks::MaxSkidMarks, 0.3f);
    EXPECT_EQ(last, Skidmarks::MaxSkidMarks - 1);
    EXPECT_EQ(marks->markIndex, 0) << "wrapped";
    Frames(1);
    meshStore = marks->marksMesh->vertices.data();

    // Two more: sections 0 and 1 are rewritten, continuing the streak from the last one.
    const float z = 0.3f * float(Skidmarks::MaxSkidMarks);
    last = marks->AddSkidMark({0, 0, z}, kUp, 1.0f, last);
    last = marks->AddSkidMark({0, 0, z + 0.3f}, kUp, 1.0f, last);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(marks->skidmarks[0].LastIndex, Skidmarks::MaxSkidMarks - 1);
    EXPECT_NEAR(marks->vertices[0].z, z - 0.3f, 1e-3f) << "quad 0 now starts at the old last";
    EXPECT_NEAR(marks->vertices[2].z, z, 1e-3f);
    EXPECT_NEAR(marks->vertices[6].z, z + 0.3f, 1e-3f);
    EXPECT_NEAR(marks->vertices[10].z, 0.6f, 1e-3f) << "quad 2 still the old one";
    Frames(1);

    EXPECT_EQ(marks->vertices.data(), vertexStore);
    EXPECT_EQ(marks->skidmarks.data(), sectionStore);
    EXPECT_EQ(marks->marksMesh->vertices.data(), meshStore)
        << "the upload reuses the mesh's storage";
    EXPECT_EQ(marks->vertices.size(), size_t(Skidmarks::kVertices));
    EXPECT_EQ(marks->marksMesh->vertexCount(), Skidmarks::kVertices);
}

TEST_F(Skids, TheMeshIsUploadedOnceAFrameWithFixedBounds) {
    const int before = marks->uploadCount();
    Streak(5, 0.3f);
    Frames(1);
    EXPECT_EQ(marks->uploadCount(), before + 1);
    EXPECT_EQ(marks->mf->mesh, marks->marksMesh);
    EXPECT_EQ(marks->marksMesh->bounds.size, Vector3::one() * 10000.0f);
    EXPECT_TRUE(Near(marks->marksMesh->vertices[6], marks->vertices[6]));
    Frames(1);
    EXPECT_EQ(marks->uploadCount(), before + 1) << "no new mark, no upload";
}

// Uploads after the first carry only the sections written since; whatever the
// frame wrote (nothing, a few, a run across the ring's end, more than a lap), the
// mesh then holds exactly the streams, colours as floats.
TEST_F(Skids, EachUploadLeavesTheMeshEqualToTheStreams) {
    const auto expectMeshMatches = [&](const char* when) {
        SCOPED_TRACE(when);
        const Mesh& m = *marks->marksMesh;
        ASSERT_EQ(m.vertices.size(), marks->vertices.size());
        ASSERT_EQ(m.indices.size(), marks->triangles.size());
        int bad = 0;
        for (size_t i = 0; i < marks->vertices.size(); ++i)
            bad += !(m.vertices[i] == marks->vertices[i] && m.normals[i] == marks->normals[i] &&
                     m.colors[i] == marks->colors[i].ToColor());
        for (size_t i = 0; i < marks->triangles.size(); ++i)
            bad += m.indices[i] != static_cast<uint32_t>(marks->triangles[i]);
        EXPECT_EQ(bad, 0);
    };
    int last = Streak(10, 0.3f);
    Frames(1);
    expectMeshMatches("first upload");
    const struct {
        const char* when;
        int marks;
    } frames[] = {{"a few", 4},
                  {"up to just short of the end", Skidmarks::MaxSkidMarks - 16},
                  {"across the ring's end", 8},
                  {"more than a whole lap", Skidmarks::MaxSkidMarks + 100}};
    float z = 3.0f;
    for (const auto& f : frames) {
        last = Streak(f.marks, 0.3f, last, z);
        z += 0.3f * float(f.marks);
        Frames(1);
        expectMeshMatches(f.when);
    }
    // A new streak somewhere else rewrites old quads in the middle of the ring.
    last = Streak(3, 0.3f, -1, -50.0f);
    Frames(1);
    expectMeshMatches("a new streak");
}

struct Wheel : Skids {
    WheelSkid* wheel = nullptr;
    TireSmoke* smoke = nullptr;
    AudioSource* screech = nullptr;

    Wheel() {
        GameObject* w = e.CreateGameObject("WheelSkid", &car->transform());
        screech = w->AddComponent<AudioSource>();
        screech->clip = AudioClip::SynthTone(900.0f, 1.0f);
        screech->loop = true;
        GameObject* s = e.CreateGameObject("Smoke", &w->transform());
        s->AddComponent<ParticleSystem>();
        smoke = s->AddComponent<TireSmoke>();
        wheel = w->AddComponent<WheelSkid>();
        wheel->skidmarks = marks;
        wheel->smoke = smoke;
        wheel->normal = kUp;
        Frames(1);
    }
};

TEST_F(Wheel, SmokeAndScreechOnlyAboveTheSmokeThreshold) {
    EXPECT_TRUE(screech->mute) << "quiet until it skids";
    EXPECT_FALSE(smoke->smoke->isEmitting());
    const struct {
        float skid;
        bool marks, smokes;
        float volume;
    } cases[] = {
        {0.3f, true, false, 0},          {0.4f, true, false, 0},  {0.6f, true, true, 0.6f / 3.0f},
        {2.0f, true, true, 1.0f / 3.0f}, {0.0f, false, false, 0}, {0.9f, true, true, 0.3f},
    };
    float z = 0.0f;
    for (const auto& c : cases) {
        wheel->skidTotal = c.skid;
        wheel->skidPoint = {0, 0, z += 0.5f};
        Frames(1);
        EXPECT_EQ(wheel->lastSkid != -1, c.marks) << c.skid;
        EXPECT_EQ(smoke->smoke->isEmitting(), c.smokes) << c.skid;
        EXPECT_EQ(!screech->mute, c.smokes) << c.skid;
        if (c.smokes) {
            EXPECT_FLOAT_EQ(screech->volume, c.volume) << c.skid;
        }
    }
}

}  // namespace
}  // namespace ty::testing
