/*
 * Exercises the effect components and the mesh helpers by calling them directly and inspecting
 * their state, with no Renderer involved. Gradient sampling is table driven, while the particle
 * tests share a fixture whose system starts idle, so particles appear only when a test calls Emit
 * or Play. Time moves forward either through Simulate, which steps one system by a chosen amount,
 * or through engine frames. The remaining tests cover copies, line points, triangle winding and
 * world bounds.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Gradient.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"

using namespace ty;

// One sample: the time to evaluate and the colour the shared three-key gradient should give there.
struct GradientCase {
    float t;
    Color expected;
};

class GradientEvaluate : public ::testing::TestWithParam<GradientCase> {};

TEST_P(GradientEvaluate, InterpolatesBetweenSortedKeysAndHoldsTheEnds) {
    // Keys given out of order on purpose.
    Gradient g({{Color(0, 0, 1, 0), 1.0f}, {Color(1, 0, 0, 1), 0.2f}, {Color(0, 1, 0, 1), 0.6f}});
    Color c = g.Evaluate(GetParam().t);
    EXPECT_NEAR(c.r, GetParam().expected.r, 1e-5f);
    EXPECT_NEAR(c.g, GetParam().expected.g, 1e-5f);
    EXPECT_NEAR(c.b, GetParam().expected.b, 1e-5f);
    EXPECT_NEAR(c.a, GetParam().expected.a, 1e-5f);
}

// At 0.4, halfway from red at 0.2 to green at 0.6, the result is (0.5, 0.5, 0). At 0.8, halfway to
// the transparent blue key at 1.0, alpha is blended too and gives 0.5. Times 0.0 and 1.5 lie
// outside the keys and take the nearest end colour.
INSTANTIATE_TEST_SUITE_P(Keys, GradientEvaluate,
                         ::testing::Values(GradientCase{0.0f, Color(1, 0, 0, 1)},
                                           GradientCase{0.2f, Color(1, 0, 0, 1)},
                                           GradientCase{0.4f, Color(0.5f, 0.5f, 0, 1)},
                                           GradientCase{0.6f, Color(0, 1, 0, 1)},
                                           GradientCase{0.8f, Color(0, 0.5f, 0.5f, 0.5f)},
                                           GradientCase{1.5f, Color(0, 0, 1, 0)}));

TEST(Gradient, WithoutKeysIsWhite) { EXPECT_EQ(Gradient().Evaluate(0.3f), Color::white()); }

namespace {
struct ParticleFixture : ::testing::Test {
    Engine e;
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        GameObject* g = e.CreateGameObject("fx");
        g->SetActive(false);  // configure before Awake
        ps = g->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->startLifetime = 1.0f;
        // With no starting speed, movement can come only from gravity.
        ps->startSpeed = 0.0f;
        g->SetActive(true);
    }
};
}  // namespace

TEST_F(ParticleFixture, EmittedParticlesDieAfterTheirLifetimeAndRespectTheCap) {
    ps->maxParticles = 50;
    ps->Emit(80);
    // The 30 particles beyond the cap are dropped, not queued.
    EXPECT_EQ(ps->particleCount(), 50);
    EXPECT_FALSE(ps->isPlaying());
    // Simulate ages particles even though the system is not playing. They are 0.5 s old here and
    // 1.1 s after the next step, past the 1 s lifetime.
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 50);
    ps->Simulate(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleFixture, RateOverTimeEmitsThroughTheEngineAndStopsAfterANonLoopingCycle) {
    ps->rateOverTime = 30.0f;
    ps->looping = false;
    ps->duration = 0.5f;
    // Outlives the one second run, so no particle dies and the live count equals the number
    // emitted: 30 per second x 0.5 s = 15.
    ps->startLifetime = 10.0f;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    for (int i = 0; i < 60; ++i) e.Frame(1.0f / 60.0f);  // one second
    EXPECT_NEAR(ps->particleCount(), 15, 1);             // only the half-second cycle emitted
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // particles still alive
    // Passing true also removes the live particles; with them gone the system no longer counts as
    // playing.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleFixture, GravityColourAndSizeFollowAge) {
    ps->gravityModifier = 1.0f;
    ps->startColor = Color(1, 1, 1, 1);
    ps->colorOverLifetime = Gradient::TwoColor(Color(1, 1, 1, 1), Color(1, 0, 0, 0));
    ps->startSize = 2.0f;
    ps->endSizeMultiplier = 0.0f;
    ps->Emit(1);
    // Copied by value, because the step below moves the particle and the start height is needed
    // afterwards.
    Vector3 start = ps->particles()[0].position;
    ps->Simulate(0.5f);
    const Particle& p = ps->particles()[0];
    // The exact fall, half of 9.81 x 0.25, is about 1.23, so the limit of 1.0 holds for that as
    // well as for a single coarse step.
    EXPECT_LT(p.position.y, start.y - 1.0f);  // fell about 9.81·0.25 m
    EXPECT_NEAR(ps->ColorOf(p).g, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 1e-4f);
    // Halfway through life the multiplier is midway between 1 and 0, so size 2 becomes 1.
    EXPECT_NEAR(ps->SizeOf(p), 1.0f, 1e-4f);
}

TEST(ParticleSystemCopy, AnInstantiatedCopyStartsWithItsOwnParticles) {
    Engine e;
    GameObject* g = e.CreateGameObject("fx");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->Emit(5);
    GameObject* copy = e.Instantiate(*g);
    auto* cps = copy->GetComponent<ParticleSystem>();
    cps->Emit(2);
    EXPECT_EQ(ps->particleCount(), 5);
    // A copy that inherited the source's particles would report 7. No frame runs, so Emit is the
    // only source of particles.
    EXPECT_EQ(cps->particleCount(), 2);
}

TEST(LineRenderer, LocalPointsFollowTheTransformAndBadIndicesAreRefused) {
    Engine e;
    GameObject* g = e.CreateGameObject("line");
    g->transform().setPosition({0, 1, 0});
    auto* lr = g->AddComponent<LineRenderer>();
    lr->SetPositionCount(2);
    lr->SetPosition(1, {2, 0, 0});
    lr->useWorldSpace = false;
    // The local point (2, 0, 0) is shifted by the object's position (0, 1, 0).
    EXPECT_EQ(lr->WorldPositions()[1], Vector3(2, 1, 0));
    LogCapture cap;
    // With two points the valid indices are 0 and 1. Index 2 must be logged and ignored, not grow
    // the list.
    lr->SetPosition(2, {9, 9, 9});
    EXPECT_TRUE(cap.Contains("outside"));
    EXPECT_EQ(lr->positionCount(), 2);
}

TEST(Primitives, TrianglesFaceOutwardsAndBoundsMatch) {
    for (auto mesh : {Primitives::Cube(), Primitives::Sphere(), Primitives::Capsule(),
                      Primitives::Cylinder(), Primitives::Plane()}) {
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            Vector3 a = mesh->vertices[mesh->indices[i]], b = mesh->vertices[mesh->indices[i + 1]],
                    c = mesh->vertices[mesh->indices[i + 2]];
            // The first corner's normal stands in for the whole triangle. On curved shapes it
            // differs from the face normal, so the test asks only for a positive dot product, not
            // for equality.
            Vector3 n = mesh->normals[mesh->indices[i]];
            // Clockwise seen from the front in a left-handed frame: Cross(b-a, c-a) points out.
            EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), n), 0.0f);
        }
    }
    EXPECT_EQ(Primitives::Capsule()->bounds.size.y, 2.0f);
    EXPECT_EQ(Primitives::Plane()->bounds.size.x, 10.0f);
    EXPECT_EQ(Primitives::Cube()->bounds.size, Vector3::one());
}

TEST(MeshRenderer, WorldBoundsFollowScaleAndPosition) {
    Engine e;
    GameObject* g = e.CreateGameObject("box");
    g->transform().setPosition({1, 2, 3});
    g->transform().setLocalScale({2, 4, 6});
    g->AddComponent<MeshFilter>(Primitives::Cube());
    auto* mr = g->AddComponent<MeshRenderer>();
    Bounds b = mr->bounds();
    EXPECT_EQ(b.center, Vector3(1, 2, 3));
    // The unit cube scaled by (2, 4, 6) measures 2 along x and 6 along z.
    EXPECT_NEAR(b.size.x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.size.z, 6.0f, 1e-5f);
}
