#include <gtest/gtest.h>

#include "game/replay/ReplayCamera.h"

namespace ty::replay {
namespace {

constexpr float kDt = 1.0f / 60.0f;

float Flat(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

TEST(ReplayCamera, FollowSettlesBehindAndAboveTheTravel) {
    for (Vector3 velocity : {Vector3{4, 0, 0}, Vector3{0, -3, -5}, Vector3{-2, 1, 2}}) {
        CameraView v;
        v.position = {20, 10, 20};
        Vector3 target{0, 1, 0};
        for (int i = 0; i < 600; ++i) {
            target += velocity * kDt;
            v = StepFollow(v, target, velocity, kDt);
        }
        const Vector3 travel = Vector3{velocity.x, 0, velocity.z}.normalized();
        const Vector3 offset = v.position - target;
        // Behind: the camera sits against the ground travel, a few metres back...
        EXPECT_LT(Vector3::Dot(offset, travel), -kFollowBack * 0.5f) << velocity.x;
        EXPECT_LT(Flat(offset - travel * Vector3::Dot(offset, travel)), 0.5f) << velocity.x;
        // ...above it, and looking at it.
        EXPECT_GT(offset.y, 1.0f) << velocity.x;
        const Vector3 look = PoseOf(v).rotation * Vector3::forward();
        EXPECT_GT(Vector3::Dot(look, (target - v.position).normalized()), 0.999f) << velocity.x;
    }
}

TEST(ReplayCamera, FollowEasesInsteadOfJumpingAndKeepsItsHeadingWhenTheTargetStops) {
    CameraView v;
    v.position = {0, 3, -5};
    v = StepFollow(v, {0, 1, 0}, {0, 0, 5}, kDt);
    const Vector3 heading = v.heading;
    // A sudden turn of the target moves the camera a little on one frame, not all the way.
    const CameraView turned = StepFollow(v, {0, 1, 0}, {5, 0, 0}, kDt);
    EXPECT_LT(Vector3::Distance(turned.position, v.position), 1.0f);
    // Standing still (or falling straight down) says nothing about direction.
    const CameraView still = StepFollow(v, {0, 1, 0}, {0, -4, 0}, kDt);
    EXPECT_NEAR(Vector3::Distance(still.heading, heading), 0.0f, 1e-5f);
}

TEST(ReplayCamera, FollowHoldsItsSideWhileTheTargetRocksInPlace) {
    CameraView v = ViewBehind({0, 1, 0});
    Vector3 target{0, 1, 0};
    for (int i = 0; i < 60; ++i) v = StepFollow(v, target += Vector3{0, 0, 0.1f}, {0, 0, 6}, kDt);
    for (int i = 0; i < 120; ++i) v = StepFollow(v, target, {}, kDt);
    const Vector3 before = v.position;
    // Back-and-forth jitter at a few m/s, as a body rocking on the ground.
    for (int i = 0; i < 240; ++i) {
        const Vector3 jitter{(i % 2) ? 3.0f : -3.0f, 0, ((i % 3) - 1.0f) * 2.0f};
        v = StepFollow(v, target, jitter, kDt);
    }
    EXPECT_LT(Vector3::Distance(before, v.position), 0.5f);
    EXPECT_LT(v.position.z, target.z - 0.8f * kFollowBack);
}

TEST(ReplayCamera, FollowStaysAboveTheSlopeADropLeavesBehindThenComesDown) {
    // Down a slide: 12 m lower in 1.5 s. Sinking with the target would bury the camera in
    // the slope behind it; it must still come down once the target stays low.
    CameraView v = ViewBehind({0, 1, 0});
    Vector3 target{0, 1, 0};
    for (int i = 0; i < 90; ++i) {
        target += Vector3{0, -8, 8} * kDt;
        v = StepFollow(v, target, {0, -8, 8}, kDt);
    }
    EXPECT_GT(v.position.y, target.y + kFollowUp + 5.0f);
    const Vector3 look = PoseOf(v).rotation * Vector3::forward();
    EXPECT_GT(Vector3::Dot(look, (target - v.position).normalized()), 0.999f);
    for (int i = 0; i < 600; ++i) v = StepFollow(v, target, {}, kDt);
    EXPECT_NEAR(v.position.y, target.y + kFollowUp, 0.1f);
    // Switching back to follow later does not remember a drop long past.
    v.peak = target.y + 50.0f;
    EXPECT_NEAR(Switched(v, CameraMode::Follow, target).peak, target.y, 1e-5f);
}

TEST(ReplayCamera, OrbitKeepsItsDistanceAndLooksAtTheTarget) {
    CameraView v;
    v.distance = 7.0f;
    const Vector3 target{3, 2, -4};
    for (Vector2 look : {Vector2{0, 0}, Vector2{90, 10}, Vector2{-400, -200}, Vector2{30, 500}}) {
        v = StepOrbit(v, target, {{}, look, 0.0f, false});
        EXPECT_NEAR(Vector3::Distance(v.position, target), 7.0f, 1e-3f);
        EXPECT_GE(v.pitch, kMinPitch);
        EXPECT_LE(v.pitch, kMaxPitch);
        const Vector3 look3 = PoseOf(v).rotation * Vector3::forward();
        EXPECT_GT(Vector3::Dot(look3, (target - v.position).normalized()), 0.999f);
    }
    // Zoom moves closer within its limits.
    const CameraView closer = StepOrbit(v, target, {{}, {}, 3.0f, false});
    EXPECT_LT(closer.distance, v.distance);
    EXPECT_NEAR(StepOrbit(v, target, {{}, {}, 1000.0f, false}).distance, kMinOrbitDistance, 1e-4f);
    EXPECT_NEAR(StepOrbit(v, target, {{}, {}, -1000.0f, false}).distance, kMaxOrbitDistance, 1e-3f);
}

TEST(ReplayCamera, SwitchingToOrbitKeepsTheViewWhereItWas) {
    const Vector3 target{2, 1, 3};
    const CameraView behind = ViewBehind(target);
    const CameraView orbit = Switched(behind, CameraMode::Orbit, target);
    const CameraView first = StepCamera(CameraMode::Orbit, orbit, target, {}, {}, kDt);
    EXPECT_LT(Vector3::Distance(first.position, behind.position), 1e-3f);
    // Without a target the watching cameras hold still; free flies regardless.
    const CameraInput forward{{0, 0, 1}, {}, 0.0f, false};
    for (CameraMode m : {CameraMode::Follow, CameraMode::Orbit})
        EXPECT_EQ(StepCamera(m, behind, std::nullopt, {}, forward, 1.0f).position, behind.position);
    EXPECT_GT(
        Vector3::Distance(StepCamera(CameraMode::Free, behind, target, {}, forward, 1.0f).position,
                          behind.position),
        1.0f);
}

TEST(ReplayCamera, WatchingCamerasArePulledInFrontOfSceneryButNotCloserThanTheirLimit) {
    CameraView v;
    const Vector3 target{0, 1, 0};
    v.position = {0, 1, -6};  // 6 m straight behind, looking along +Z
    struct Case {
        std::optional<float> wall;  // distance from the target to the scenery
        float expected;             // camera's distance from the target
    };
    for (const Case& c :
         {Case{std::nullopt, 6.0f}, Case{3.0f, 3.0f - kSceneryGap}, Case{0.2f, kMinClearance}}) {
        Vector3 probedFrom, probedDir;
        const SceneryProbe probe = [&](Vector3 from, Vector3 dir, float length) {
            probedFrom = from;
            probedDir = dir;
            return c.wall && *c.wall < length ? c.wall : std::nullopt;
        };
        for (CameraMode m : {CameraMode::Follow, CameraMode::Orbit}) {
            const CameraPose pose = ShownPose(m, v, target, probe);
            EXPECT_NEAR(Vector3::Distance(pose.position, target), c.expected, 1e-4f);
            EXPECT_NEAR(pose.position.x, 0.0f, 1e-5f);  // along the same line
            EXPECT_LT(Vector3::Distance(probedFrom, target), 1e-5f);
            EXPECT_LT(Vector3::Distance(probedDir, {0, 0, -1}), 1e-5f);
        }
        // The free camera is flown through walls at will.
        EXPECT_EQ(ShownPose(CameraMode::Free, v, target, probe).position, v.position);
    }
}

TEST(ReplayCamera, FreeMovesAlongItsFacing) {
    CameraView v;
    v.yaw = 90.0f;  // facing +X
    v.pitch = 0.0f;
    const CameraView ahead = StepFree(v, {{0, 0, 1}, {}, 0.0f, false}, 1.0f);
    EXPECT_NEAR(ahead.position.x, kFreeSpeed, 1e-3f);
    EXPECT_NEAR(ahead.position.z, 0.0f, 1e-3f);
    const CameraView right = StepFree(v, {{1, 0, 0}, {}, 0.0f, false}, 1.0f);
    EXPECT_NEAR(right.position.z, -kFreeSpeed, 1e-3f);  // right of +X is -Z in this frame
    const CameraView up = StepFree(v, {{0, 1, 0}, {}, 0.0f, true}, 0.5f);
    EXPECT_NEAR(up.position.y, kFreeSpeed * kFreeFastFactor * 0.5f, 1e-3f);
    // Looking down, forward goes down too; diagonals are no faster than straight lines.
    v.pitch = 45.0f;
    const CameraView dive = StepFree(v, {{1, 0, 1}, {}, 0.0f, false}, 1.0f);
    EXPECT_LT(dive.position.y, 0.0f);
    EXPECT_NEAR(dive.position.magnitude(), kFreeSpeed, 1e-3f);
}

TEST(ReplayCamera, ModesCycleAndReadByName) {
    CameraMode m = CameraMode::Follow;
    for (int i = 0; i < kCameraModes; ++i) {
        EXPECT_EQ(CameraModeFromName(CameraModeName(m)), m);
        m = NextCameraMode(m);
    }
    EXPECT_EQ(m, CameraMode::Follow);
    for (const char* bad : {"", "sideways", "Follow", "orbit "})
        EXPECT_FALSE(CameraModeFromName(bad)) << bad;
}

}  // namespace
}  // namespace ty::replay
