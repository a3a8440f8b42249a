#include "game/replay/SceneryProbe.h"
#include "platform/physics/PhysicsFixture.h"

namespace ty::replay {
namespace {

// Along -Z from the origin: a trigger, then a moving body, then a fixed wall whose near
// face is 4.5 m away.
struct SceneryProbeTest : test::PhysicsFixture {
    void SetUp() override {
        StaticBox("zone", {0, 0, -1.5f}, {2, 2, 1})
            ->GetComponent<BoxCollider>()
            ->setIsTrigger(true);
        Box("crate", {0, 0, -3}, {2, 2, 1});
        StaticBox("wall", {0, 0, -5}, {4, 4, 1});
    }
};

TEST_F(SceneryProbeTest, OnlyFixedSolidSceneryHidesTheTarget) {
    const SceneryProbe probe = FixedSceneryProbe(engine);
    const std::optional<float> wall = probe({0, 0, 0}, {0, 0, -1}, 10.0f);
    ASSERT_TRUE(wall);
    EXPECT_NEAR(*wall, 4.5f, 1e-3f);
    // Short of the wall, the trigger and the crate alone leave the way clear.
    EXPECT_FALSE(probe({0, 0, 0}, {0, 0, -1}, 4.0f));

    // A follow camera 8 m behind is shown in front of the wall.
    CameraView v;
    v.position = {0, 0, -8};
    const CameraPose pose = ShownPose(CameraMode::Follow, v, Vector3{}, probe);
    EXPECT_NEAR(pose.position.z, -(4.5f - kSceneryGap), 1e-3f);
}

}  // namespace
}  // namespace ty::replay
