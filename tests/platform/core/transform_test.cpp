/*
 * Checks that a transform converts between local and world space in both directions and that
 * changing the parent keeps either the world pose or the local values. A parent that is moved,
 * turned and scaled at once makes a missing step visible in the expected numbers.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"

using namespace ty;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Transform, WorldAndLocalConversionsBothWays) {
    Engine e;
    GameObject* parent = e.CreateGameObject("p");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* child = e.CreateGameObject("c", &parent->transform());
    child->transform().setLocalPosition({0, 0, 1});
    // Forward of the parent is world +X; scale doubles the offset.
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(parent->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    // TransformVector applies the parent's scale, so the length becomes 2; TransformDirection
    // above only rotates.
    ExpectNear(parent->transform().TransformVector({0, 0, 1}), {2, 0, 0});
    // The point is 4 above the parent, and dividing by the scale of 2 gives a local height of 2.
    child->transform().setPosition({10, 4, 0});
    ExpectNear(child->transform().localPosition(), {0, 2, 0});
    child->transform().setRotation(Quaternion::identity());
    // To cancel the parent's yaw of 90 the child needs -90, which reads back as 270.
    ExpectNear(child->transform().localEulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
    Engine e;
    GameObject* a = e.CreateGameObject("a");
    a->transform().setPosition({5, 0, 0});
    GameObject* b = e.CreateGameObject("b");
    b->transform().setPosition({1, 1, 1});
    // By default the world position is kept, so the local one becomes (1,1,1) - (5,0,0) =
    // (-4,1,1).
    b->transform().SetParent(&a->transform());
    ExpectNear(b->transform().position(), {1, 1, 1});
    ExpectNear(b->transform().localPosition(), {-4, 1, 1});
    EXPECT_EQ(a->transform().childCount(), 1);
    EXPECT_EQ(a->transform().Find("b"), &b->transform());
    // With false the local values are kept instead, so without a parent the object jumps to
    // (-4,1,1) in the world.
    b->transform().SetParent(nullptr, false);
    ExpectNear(b->transform().position(), {-4, 1, 1});
    EXPECT_EQ(a->transform().childCount(), 0);
    EXPECT_EQ(b->transform().parent(), nullptr);
}
