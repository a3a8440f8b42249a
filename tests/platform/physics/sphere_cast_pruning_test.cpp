// The sphere cast drops objects it would ignore before their narrow phase; over
// many random casts through a cluttered yard it must answer exactly as the cast
// that sends every candidate through.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/QueryReference.h"

using namespace ty;
using namespace ty::test;

namespace {

constexpr int kPropsLayer = 9;

struct SphereCastPruning : PhysicsFixture {
    uint32_t seed = 2024;
    std::vector<const Transform*> ignores{nullptr};
    Collider* floor = nullptr;

    float Unit() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    Vector3 Point() { return {Range(-6, 6), Range(-0.5f, 4), Range(-6, 6)}; }

    // A body of three parts with its wheels on a child, like a car: ignoring the
    // root drops it whole, ignoring the child leaves the chassis in.
    void CarLike(Vector3 at, bool dynamic) {
        GameObject* root = engine.CreateGameObject("car");
        root->transform().SetPositionAndRotation(at, Quaternion::Euler(0, Range(0, 180), 0));
        auto* rb = root->AddComponent<Rigidbody>();
        rb->setIsKinematic(!dynamic);
        root->AddComponent<BoxCollider>()->setSize({1.6f, 0.5f, 3.0f});
        GameObject* wheels = engine.CreateGameObject("wheels", &root->transform());
        for (int i = 0; i < 2; ++i) {
            GameObject* w = engine.CreateGameObject("wheel", &wheels->transform());
            w->transform().setLocalPosition({i ? 0.8f : -0.8f, -0.3f, 1.0f});
            w->AddComponent<SphereCollider>()->setRadius(0.35f);
        }
        ignores.push_back(&root->transform());
        ignores.push_back(&wheels->transform());
    }

    void SetUp() override {
        engine.layers().Register(kPropsLayer, "Props");
        floor = Floor()->GetComponent<BoxCollider>();
        for (int i = 0; i < 40; ++i) {
            GameObject* g = engine.CreateGameObject("prop");
            g->transform().SetPositionAndRotation(
                Point(), Quaternion::Euler(Range(0, 90), Range(0, 180), Range(0, 90)));
            switch (i % 4) {
                case 0:
                    g->AddComponent<BoxCollider>()->setSize({Range(0.2f, 2), 0.4f, 1});
                    break;
                case 1:
                    g->AddComponent<SphereCollider>()->setRadius(Range(0.2f, 1));
                    break;
                case 2:
                    g->AddComponent<CapsuleCollider>();
                    break;
                default:
                    g->AddComponent<BoxCollider>()->setIsTrigger(true);
                    break;
            }
            if (i % 3 == 0) g->layer = kPropsLayer;
            if (i % 5 == 0) ignores.push_back(&g->transform());
        }
        // A one-sided ramp of triangles, which the sweep handles apart from convex shapes.
        auto ramp = std::make_shared<ColliderMesh>();
        ramp->vertices = {{-3, 0, -3}, {3, 0, -3}, {3, 2, 3}, {-3, 2, 3}};
        ramp->indices = {0, 2, 1, 0, 3, 2};
        GameObject* mesh = engine.CreateGameObject("ramp");
        mesh->transform().setPosition({0, 0, 2});
        mesh->AddComponent<MeshCollider>()->setSharedMesh(ramp);
        ignores.push_back(&mesh->transform());
        for (int i = 0; i < 4; ++i) CarLike(Point(), i % 2 == 0);
        Step(3);  // the dynamic ones settle a little, so bodies are mid-motion
    }
};

TEST_F(SphereCastPruning, RandomCastsMatchTheUnprunedCastExactly) {
    const LayerMask masks[] = {LayerMask::Everything(), kDefaultRaycastLayers,
                               engine.layers().GetMask({"Props"})};
    const QueryTriggerInteraction qtis[] = {QueryTriggerInteraction::Ignore,
                                            QueryTriggerInteraction::Collide,
                                            QueryTriggerInteraction::UseGlobal};
    int hits = 0, changedByIgnoring = 0;
    for (int i = 0; i < 3000; ++i) {
        const Transform* ignore = ignores[static_cast<size_t>(Unit() * 1e6f) % ignores.size()];
        // Half the casts start inside what they ignore, as a wheel's does in its car.
        Vector3 origin = Point();
        if (ignore && i % 2 == 0)
            origin = ignore->position() + Vector3{Range(-0.3f, 0.3f), 0.2f, Range(-0.3f, 0.3f)};
        const Vector3 dir{Range(-1, 1), Range(-1, 0.3f), Range(-1, 1)};
        const float radius = Range(0.05f, 0.6f), dist = Range(0.2f, 8);
        const LayerMask mask = masks[i % 3];
        const QueryTriggerInteraction qti = qtis[(i / 3) % 3];
        RaycastHit fast, slow;
        const bool a =
            Physics::SphereCast(world, origin, radius, dir, fast, dist, mask, qti, ignore);
        const bool b = physics_detail::SphereCastUnpruned(world, origin, radius, dir, slow, dist,
                                                          mask, qti, ignore);
        ASSERT_EQ(a, b) << "cast " << i;
        if (a) {
            ++hits;
            // Bit for bit: the same narrow phase ran on the same candidates in the same order.
            EXPECT_EQ(fast.collider, slow.collider) << "cast " << i;
            EXPECT_EQ(fast.rigidbody, slow.rigidbody) << "cast " << i;
            EXPECT_EQ(fast.transform, slow.transform) << "cast " << i;
            EXPECT_EQ(fast.distance, slow.distance) << "cast " << i;
            EXPECT_TRUE(fast.point == slow.point) << "cast " << i;
            EXPECT_TRUE(fast.normal == slow.normal) << "cast " << i;
        }
        RaycastHit plain;
        const bool c = Physics::SphereCast(world, origin, radius, dir, plain, dist, mask, qti);
        if (c != a || (a && plain.collider != fast.collider)) ++changedByIgnoring;
    }
    // The yard is busy enough that the casts hit, and the ignored objects are in their way.
    EXPECT_GT(hits, 300) << changedByIgnoring;
    EXPECT_GT(changedByIgnoring, 50) << hits;
}

TEST_F(SphereCastPruning, IgnoringAPartOfABodyKeepsItsOtherParts) {
    GameObject* root = engine.CreateGameObject("truck");
    root->transform().setPosition({12, 1, 0});
    root->AddComponent<Rigidbody>()->setIsKinematic(true);
    auto* chassis = root->AddComponent<BoxCollider>();
    chassis->setSize({2, 0.5f, 2});
    GameObject* cab = engine.CreateGameObject("cab", &root->transform());
    cab->transform().setLocalPosition({0, 1, 0});
    cab->AddComponent<BoxCollider>()->setSize({1, 0.5f, 1});
    RaycastHit hit;
    // Straight down through the cab onto the chassis: ignoring the cab leaves the chassis.
    ASSERT_TRUE(Physics::SphereCast(world, {12, 3, 0}, 0.1f, Vector3::down(), hit, 5.0f,
                                    LayerMask::Everything(), QueryTriggerInteraction::Ignore,
                                    &cab->transform()));
    EXPECT_EQ(hit.collider, chassis);
    // Ignoring the root drops the whole truck: the floor is next.
    ASSERT_TRUE(Physics::SphereCast(world, {12, 3, 0}, 0.1f, Vector3::down(), hit, 5.0f,
                                    LayerMask::Everything(), QueryTriggerInteraction::Ignore,
                                    &root->transform()));
    EXPECT_EQ(hit.collider, floor);
}

}  // namespace
