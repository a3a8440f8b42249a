#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include "platform/core/Random.h"

using namespace ty;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
// Same rotation, either sign.
void ExpectSameRotation(Quaternion a, Quaternion b) {
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, 1e-5f);
}
}  // namespace

TEST(Math, EulerAppliesZThenXThenYAboutFixedAxes) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw turns forward to the right (left-handed)
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // X then Y: forward points down whatever the yaw
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // Z first: right rolls to up, yaw keeps it up
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // Z then X: right -> up -> forward
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
        Quaternion composed = Quaternion::AngleAxis(c.euler.y, Vector3::up()) *
                              Quaternion::AngleAxis(c.euler.x, Vector3::right()) *
                              Quaternion::AngleAxis(c.euler.z, Vector3::forward());
        ExpectSameRotation(Quaternion::Euler(c.euler), composed);
    }
}

TEST(Math, EulerRoundTripReadsBackInZeroTo360) {
    const Vector3 table[] = {{0, 0, 0},   {10, 20, 30},    {-10, -20, -30}, {45, 270, 359},
                             {89, 10, 5}, {300, 200, 100}, {0, 360, 0},     {30, -90, 180},
                             {90, 45, 0}, {270, 10, 0}};
    for (Vector3 e : table) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectSameRotation(Quaternion::Euler(back), q);
    }
    // Away from the poles the angles themselves come back.
    ExpectNear(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f);
    ExpectNear(Quaternion::Euler(-10, -20, -30).eulerAngles(), {350, 340, 330}, 1e-3f);
}

TEST(Math, LookRotationAndFromTo) {
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::LookRotation({0, 1, 0}) * Vector3::forward(), {0, 1, 0});
    Quaternion q = Quaternion::LookRotation({0, 0, -1}, {0, 1, 0});
    ExpectNear(q * Vector3::up(), {0, 1, 0});
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {0, 0, 1}) * Vector3{1, 0, 0}, {0, 0, 1});
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {-1, 0, 0});
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f,
                1e-3f);
    ExpectSameRotation(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f),
                       Quaternion::Euler(0, 45, 0));
}

TEST(Math, VectorHelpers) {
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    // A zero vector has no direction; the angle must be 0 and not the NaN of a division by zero
    // length.
    EXPECT_EQ(Vector3::Angle({0, 0, 0}, {0, 1, 0}), 0.0f);
    // Left-handed: from forward to right about up is positive.
    EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    // A vector this short normalises to zero, so callers cannot count on a unit result.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    // The step of 3 is longer than the distance of 1, so the point stops on the target.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    // The short way from 350 to 10 crosses zero: +20, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    Vector3 vel;
    Vector3 p{0, 0, 0};
    // vel carries the speed from one call to the next, so the same variable must be passed each
    // time. 200 steps of 0.02 make 4 s, twenty times the smoothing time.
    for (int i = 0; i < 200; ++i) p = Vector3::SmoothDamp(p, {1, 0, 0}, vel, 0.2f, 1e9f, 0.02f);
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
}

TEST(Math, TransformMatrixMatchesPointConversion) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    Vector3 p{0.5f, -1, 4};
    Vector3 w = m.MultiplyPoint3x4(p);
    // Scale acts first, then rotation, then translation. The scale is uniform, so p * 2 stands for
    // it.
    ExpectNear(w, Vector3{1, 2, 3} + Quaternion::Euler(10, 20, 30) * (p * 2.0f));
    ExpectNear(m.inverse().MultiplyPoint3x4(w), p);
}

TEST(Random, SeededAndInRange) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        float va = a.value();
        EXPECT_EQ(va, b.value());
        differs |= va != c.value();
        EXPECT_GE(va, 0.0f);
        EXPECT_LE(va, 1.0f);
        int r = a.Range(3, 7);
        // b repeats each draw of a and drops the result. Leaving one out would put the two
        // sequences out of step and break the equality above.
        b.Range(3, 7);
        EXPECT_GE(r, 3);
        // The upper bound of an integer range is excluded, so 3 to 7 yields 3, 4, 5 or 6.
        EXPECT_LT(r, 7);
        Vector3 s = a.insideUnitSphere();
        b.insideUnitSphere();
        EXPECT_LE(s.sqrMagnitude(), 1.0f);
    }
    EXPECT_TRUE(differs);
    // An empty range returns its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}
