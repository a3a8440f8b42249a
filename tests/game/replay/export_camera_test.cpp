#include <gtest/gtest.h>

#include <cmath>

#include "game/replay/ExportCamera.h"

namespace ty::replay {
namespace {

constexpr float kStep = 1.0f / 30.0f;

// How squarely the camera looks at the point (1 = dead centre).
float Aim(const CameraPlacement& c, Vector3 target) {
    return Vector3::Dot(c.rotation * Vector3::forward(), (target - c.position).normalized());
}

TEST(ExportCamera, ModesAreNamed) {
    EXPECT_EQ(ExportCameraModeNamed("follow"), ExportCameraMode::Follow);
    EXPECT_EQ(ExportCameraModeNamed("orbit"), ExportCameraMode::Orbit);
    for (const char* bad : {"", "Follow", "free", "orbit "})
        EXPECT_FALSE(ExportCameraModeNamed(bad)) << bad;
}

TEST(ExportCamera, FollowRidesBehindAndAboveTheWayThePelvisTravels) {
    // Launched along -X after starting out facing +Z: the camera must swing round behind.
    ExportCameraRig rig(ExportCameraMode::Follow);
    Vector3 pelvis{0, 1, 0};
    CameraPlacement c = rig.Place(pelvis, 0.0f);
    for (int i = 0; i < 90; ++i) {
        pelvis += Vector3{-8.0f * kStep, 0, 0};
        c = rig.Place(pelvis, kStep);
    }
    EXPECT_GT(c.position.x, pelvis.x + 0.8f * ExportCameraRig::kFollowDistance);
    EXPECT_NEAR(c.position.z, pelvis.z, 1.0f);
    EXPECT_GT(c.position.y, pelvis.y + 1.0f);
    EXPECT_GT(Aim(c, pelvis), 0.97f);
}

TEST(ExportCamera, FollowHoldsItsSideWhileThePelvisTumblesInPlace) {
    ExportCameraRig rig(ExportCameraMode::Follow);
    Vector3 pelvis{0, 1, 0};
    rig.Place(pelvis, 0.0f);
    for (int i = 0; i < 60; ++i) rig.Place(pelvis += Vector3{0, 0, 6.0f * kStep}, kStep);
    for (int i = 0; i < 60; ++i) rig.Place(pelvis, kStep);  // come to rest behind it
    const CameraPlacement before = rig.Place(pelvis, kStep);
    // Small back-and-forth jitter, as a body rocking on the ground.
    CameraPlacement after = before;
    for (int i = 0; i < 120; ++i) {
        const Vector3 wobble{0.004f * ((i % 2) ? 1.0f : -1.0f), 0, 0.004f * ((i % 3) - 1.0f)};
        after = rig.Place(pelvis + wobble, kStep);
    }
    EXPECT_LT(Vector3::Distance(before.position, after.position), 0.5f);
    EXPECT_LT(after.position.z, pelvis.z - 0.8f * ExportCameraRig::kFollowDistance);
}

TEST(ExportCamera, FollowStaysAboveTheSlopeADropLeavesBehind) {
    // Down a slide: 9 m lower over 1.5 s. The camera must not sink with the pelvis into the
    // slope behind it, yet must come down once the pelvis stays low.
    ExportCameraRig rig(ExportCameraMode::Follow);
    Vector3 pelvis{0, 1, 0};
    rig.Place(pelvis, 0.0f);
    CameraPlacement c{};
    for (int i = 0; i < 45; ++i) c = rig.Place(pelvis += Vector3{0, -0.2f, 0.2f}, kStep);
    EXPECT_GT(c.position.y, pelvis.y + ExportCameraRig::kFollowHeight + 5.0f);
    EXPECT_GT(Aim(c, pelvis), 0.9f);
    for (int i = 0; i < 300; ++i) c = rig.Place(pelvis, kStep);
    EXPECT_NEAR(c.position.y, pelvis.y + ExportCameraRig::kFollowHeight, 0.1f);
}

TEST(ExportCamera, OrbitCirclesAtItsDistanceAndKeepsThePelvisInView) {
    ExportCameraRig rig(ExportCameraMode::Orbit);
    const Vector3 pelvis{3, 0.5f, -2};
    float turned = 0.0f;
    Vector3 last = rig.Place(pelvis, 0.0f).position - pelvis;
    for (int i = 0; i < 60; ++i) {
        const CameraPlacement c = rig.Place(pelvis, kStep * 2.0f);
        const Vector3 off = c.position - pelvis;
        EXPECT_NEAR(std::hypot(off.x, off.z), ExportCameraRig::kOrbitRadius, 1e-3f);
        EXPECT_NEAR(off.y, ExportCameraRig::kOrbitHeight, 1e-4f);
        EXPECT_GT(Aim(c, pelvis), 0.999f);
        turned += Vector3::SignedAngle(Vector3{last.x, 0, last.z}, Vector3{off.x, 0, off.z},
                                       Vector3::up());
        last = off;
    }
    // Four recorded seconds turn it by that many times its rate.
    EXPECT_NEAR(std::abs(turned), 4.0f * ExportCameraRig::kOrbitTurnsPerSecond * 360.0f, 1.0f);
}

}  // namespace
}  // namespace ty::replay
