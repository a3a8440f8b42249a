#include "platform/physics/PhysicsFixture.h"

using namespace ty;
using namespace ty::test;

namespace {

struct PhysicsQueries : PhysicsFixture {
    GameObject* near_ = nullptr;
    GameObject* far_ = nullptr;
    GameObject* zone_ = nullptr;
    Rigidbody* body_ = nullptr;
    Collider* childCollider_ = nullptr;

    // Along z the zone spans 1.5 to 2.5, near 4 to 6 and far 9 to 11, all centred on the axis. The
    // sphere on the child is centred at (5, 2, 5), clear of rays along that axis. Changing these
    // places changes the numbers expected in the tests.
    void SetUp() override {
        near_ = StaticBox("near", {0, 0, 5}, {2, 2, 2});
        far_ = StaticBox("far", {0, 0, 10}, {2, 2, 2});
        zone_ = StaticBox("zone", {0, 0, 2}, {1, 1, 1});
        zone_->GetComponent<BoxCollider>()->setIsTrigger(true);
        // A body off the ray's line whose only collider sits on a child.
        GameObject* root = engine.CreateGameObject("body");
        root->transform().setPosition({5, 0, 5});
        body_ = root->AddComponent<Rigidbody>();
        body_->setIsKinematic(true);
        GameObject* part = engine.CreateGameObject("part", &root->transform());
        part->transform().setLocalPosition({0, 2, 0});
        childCollider_ = part->AddComponent<SphereCollider>();
    }
};

TEST_F(PhysicsQueries, RaycastFindsTheNearestColliderWithPointNormalAndDistance) {
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out as 4, so it is measured in world
    // units and not in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 2}, hit, 100.0f, kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, near_->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &near_->transform());

    // The near face at 4 lies beyond the 3.5 limit. A zero direction, tried next, gives no hit.
    EXPECT_FALSE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit, 3.5f, kDefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 0}, hit));
}

TEST_F(PhysicsQueries, TriggersAreHitOnlyWhenAsked) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit, 100.0f, kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, zone_->GetComponent<BoxCollider>());
    // With no trigger argument the world's queriesHitTriggers decides. It starts out true, so the
    // zone is hit; once it is false the same ray goes on to the near box.
    ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, zone_->GetComponent<BoxCollider>());
    world.queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, near_->GetComponent<BoxCollider>());

    auto inside = Physics::OverlapSphere(world, {0, 0, 2}, 0.2f, LayerMask::Everything(),
                                         QueryTriggerInteraction::Collide);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere(world, {0, 0, 2}, 0.2f, LayerMask::Everything(),
                                       QueryTriggerInteraction::Ignore)
                    .empty());
}

TEST_F(PhysicsQueries, LayerMaskFiltersRaysAndOverlaps) {
    engine.layers().Register(12, "Editor");
    near_->layer = 12;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit, 100.0f,
                                 engine.layers().GetMask({"Default"}),
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, far_->GetComponent<BoxCollider>());
    ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit, 100.0f,
                                 engine.layers().GetMask({"Editor"}),
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, near_->GetComponent<BoxCollider>());
    auto found = Physics::OverlapBox(world, {0, 0, 7.5f}, {1, 1, 3}, Quaternion::identity(),
                                     engine.layers().GetMask({"Editor"}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], near_->GetComponent<BoxCollider>());
}

TEST_F(PhysicsQueries, RaycastAllListsEveryColliderNearestFirst) {
    // Starting at z = -1 adds 1 to each distance: the faces at 1.5, 4 and 9 are met at 2.5, 5 and
    // 10.
    auto hits = Physics::RaycastAll(world, {0, 0, -1}, {0, 0, 1}, 100.0f, kDefaultRaycastLayers,
                                    QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name, "zone");
    EXPECT_EQ(hits[1].collider->gameObject().name, "near");
    EXPECT_EQ(hits[2].collider->gameObject().name, "far");
    EXPECT_NEAR(hits[2].distance, 10.0f, 1e-3f);
}

// For a collider that belongs to a body, the hit's transform is the body's and not that of the
// child holding the collider. Without a body, as in the first test, it is the collider's own. The
// sphere's top is at 2 + 0.5 = 2.5.
TEST_F(PhysicsQueries, HitsOnAChildColliderNameTheBodyAndItsTransform) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {5, 10, 5}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, childCollider_);
    EXPECT_EQ(hit.rigidbody, body_);
    EXPECT_EQ(hit.transform, &body_->transform());
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST_F(PhysicsQueries, SphereCastStopsOneRadiusShortOfTheSurface) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(world, {0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f,
                                    kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, near_->GetComponent<BoxCollider>());
    // The distance is how far the sphere's centre travels, 4 - 0.5 = 3.5, while the point lies on
    // the box's face at 4.
    EXPECT_NEAR(hit.distance, 3.5f, 0.02f);
    EXPECT_NEAR(hit.point.z, 4.0f, 0.02f);
    // Passing beside the boxes at 1.4 m it misses; a wider sphere catches the edge.
    EXPECT_FALSE(Physics::SphereCast(world, {1.4f, 0, 0}, 0.3f, {0, 0, 1}, hit, 100.0f,
                                     kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    // The boxes end at x = 1. A radius of 0.3 around 1.4 reaches in to 1.1 and clears them; 0.5
    // reaches 0.9 and touches.
    EXPECT_TRUE(Physics::SphereCast(world, {1.4f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f,
                                    kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    RaycastHit box;
    ASSERT_TRUE(Physics::BoxCast(world, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, box,
                                 Quaternion::identity(), 100.0f, kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(box.distance, 3.5f, 0.05f);
}

TEST_F(PhysicsQueries, OverlapsFindTouchingCollidersOnce) {
    // The point 7.5 is 1.5 away from both the back of near at 6 and the front of far at 9, so 1.6
    // touches both and 1.4 neither.
    auto a = Physics::OverlapSphere(world, {0, 0, 7.5f}, 1.6f);
    ASSERT_EQ(a.size(), 2u);
    auto b = Physics::OverlapSphere(world, {0, 0, 7.5f}, 1.4f);
    EXPECT_TRUE(b.empty());
    // A thin box turned 90 degrees about y spans x instead of z.
    Quaternion turn = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Physics::OverlapBox(world, {0, 0, 7.5f}, {0.1f, 0.1f, 4}, turn).empty());
    // Unturned, the box spans z from 3.5 to 11.5 and touches both boxes, but not the zone, which
    // ends at 2.5.
    EXPECT_EQ(Physics::OverlapBox(world, {0, 0, 7.5f}, {0.1f, 0.1f, 4}).size(), 2u);
    auto body = Physics::OverlapSphere(world, {5, 2, 5}, 0.1f);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0], childCollider_);
}

TEST_F(PhysicsQueries, NewCollidersAreQueryableBeforeTheFirstStep) {
    StaticBox("fresh", {0, 0, -5}, {2, 2, 2});
    RaycastHit hit;
    // The ray points along -z, away from the rest of the scene, so the new box is the one thing it
    // can meet. No step or sync has run since the box was made.
    ASSERT_TRUE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "fresh");
}

TEST_F(PhysicsQueries, MovedStaticIsSeenAfterSyncOrAStep) {
    // This first sync takes the colliders in at their starting places, so the move that follows
    // changes something the world already holds. Without it the stale result checked below would
    // not be assured.
    world.SyncTransforms();
    near_->transform().setPosition({0, 0, 20});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit, 100.0f, kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "near");  // not synced yet
    // After the sync the near box spans 19 to 21, behind the far one, so the far box becomes the
    // nearest hit.
    world.SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit, 100.0f, kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "far");
}

}  // namespace
