#include "platform/movement/MovementFixture.h"

using namespace ty;
using namespace ty::test;

namespace {

// Heading in degrees taken from the forward vector: +Z gives 0, +X gives 90 and -X gives -90.
float Yaw(const Transform& t) {
    Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

struct Turning : MovementFixture {
    Character c;
    Transform* body = nullptr;
    TurnTowardVelocity* turn = nullptr;
    // The body is a child of the character and its walker field is left empty, so the component
    // has to find the walker among its parents.
    void SetUp() override {
        Floor();
        c = MakeCharacter({0, 0, 0});
        GameObject* b = engine.CreateGameObject("Body", &c.root->transform());
        body = &b->transform();
        turn = b->AddComponent<TurnTowardVelocity>();
    }
};

TEST_F(Turning, BodyEndsFacingTheVelocityAndKeepsItAtRest) {
    c.walker->referenceCamera = MakeCamera(90);
    c.input->SetMoveInput({0, 1});
    Seconds(1.0f);
    EXPECT_EQ(turn->walker.get(), c.walker);  // found above at start
    // A dot product above 0.999 means within about 2.6 degrees of +X.
    EXPECT_GT(Vector3::Dot(body->forward(), Vector3(1, 0, 0)), 0.999f);
    EXPECT_NEAR(body->up().y, 1.0f, 1e-4f);

    // A body at rest has no direction of travel, so the last facing must be kept and not fall back
    // to +Z.
    c.input->SetMoveInput({0, 0});
    Seconds(0.5f);
    EXPECT_GT(Vector3::Dot(body->forward(), Vector3(1, 0, 0)), 0.999f);
}

TEST_F(Turning, TurnSpeedLimitsTheTurnAndTakesTheShortWay) {
    turn->turnSpeed = 90.0f;
    c.input->SetMoveInput({-1, 0});  // world -X: 90 degrees to the left
    Seconds(0.5f);
    // About 45 degrees turned (the walk needs a frame or two to reach the threshold speed).
    EXPECT_NEAR(Yaw(*body), -45.0f, 3.0f);
    // At 90 degrees per second the time would allow 135 degrees in all, so this shows the turn
    // stops on its target. Going the long way round would have put the first reading near +45.
    Seconds(1.0f);
    EXPECT_NEAR(Yaw(*body), -90.0f, 0.1f);
}

TEST_F(Turning, FollowsAnotherWalkerAndHonoursItsEnabledFlag) {
    GameObject* clone = engine.CreateGameObject("CloneBody");
    auto* follower = clone->AddComponent<TurnTowardVelocity>();
    // This object has no character above it, so the walker must be given by hand.
    follower->walker = c.walker;
    // The disabled body keeps its starting +Z facing while the follower, fed by the same walker,
    // turns to +X.
    turn->setEnabled(false);
    c.input->SetMoveInput({1, 0});
    Seconds(1.0f);
    EXPECT_GT(Vector3::Dot(clone->transform().forward(), Vector3(1, 0, 0)), 0.999f);
    EXPECT_GT(Vector3::Dot(body->forward(), Vector3(0, 0, 1)), 0.9999f);
}

struct Rigs : MovementFixture {
    GameObject* targetObj = nullptr;
    GameObject* rigObj = nullptr;
    CameraRigController* rig = nullptr;
    CameraInputAdapter* look = nullptr;
    Transform* pitch = nullptr;
    Transform* arm = nullptr;

    // Builds Rig > Pitch > Arm. With a sensitivity of 1 and the devices shut out, one unit of look
    // delta is one degree, so expected angles can be read straight from the deltas. No frame runs
    // here, so tests can change settings first.
    void SetUp() override {
        targetObj = engine.CreateGameObject("Target");
        rigObj = engine.CreateGameObject("Rig");
        look = rigObj->AddComponent<CameraInputAdapter>();
        look->isMobile = true;
        look->mouseFallback = false;
        look->SetSensitivity(1.0f);
        rig = rigObj->AddComponent<CameraRigController>();
        rig->target = &targetObj->transform();
        pitch = &engine.CreateGameObject("Pitch", &rigObj->transform())->transform();
        arm = &engine.CreateGameObject("Arm", pitch)->transform();
        rig->pitchPivot = pitch;
        rig->cameraArm = arm;
    }
    // The delta is applied on each frame it is held, so {5, 20} over 20 frames asks for 100
    // degrees of yaw. It is zeroed afterwards so that later Frames calls do not turn the rig
    // further.
    void Look(Vector2 delta, int frames = 1) {
        look->SetLookDelta(delta);
        Frames(frames);
        look->SetLookDelta({0, 0});
    }
};

// One look delta and the angles expected after a single frame; positive pitch looks down.
struct LookCase {
    Vector2 delta;
    float yaw, pitch;
};

class RigLook : public Rigs, public ::testing::WithParamInterface<LookCase> {};

TEST_P(RigLook, YawAndPitchFollowTheLookInputWithinTheLimits) {
    const LookCase& p = GetParam();
    rig->minPitch = -30.0f;
    rig->maxPitch = 60.0f;
    Look(p.delta);
    // This number keeps the full -400, while the rotation check below cannot tell -400 from -40.
    EXPECT_NEAR(rig->yaw(), p.yaw, 1e-3f);
    EXPECT_NEAR(rig->pitch(), p.pitch, 1e-3f);
    // Yaw on the rig, pitch on the pivot, the arm straight back from the pivot.
    EXPECT_NEAR(Quaternion::Angle(rigObj->transform().rotation(), Quaternion::Euler(0, p.yaw, 0)),
                0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(pitch->localRotation(), Quaternion::Euler(p.pitch, 0, 0)), 0.0f,
                0.05f);
    // Nothing in this world can block the arm, so it stands at the full set distance.
    Vector3 back = pitch->position() - pitch->forward() * rig->distance();
    EXPECT_LT((arm->position() - back).magnitude(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RigLook,
                         ::testing::Values(LookCase{{30, 10}, 30, 10},
                                           LookCase{{-400, 0}, -400, 0},  // yaw is unbounded
                                           LookCase{{0, 500}, 0, 60},     // clamped down
                                           LookCase{{0, -500}, 0, -30}    // clamped up
                                           ));

TEST_F(Rigs, PitchStaysClampedOverManyFramesAndFollowsTheTarget) {
    targetObj->transform().setPosition({3, 0, -2});
    Look({5, 20}, 20);
    // The frames ask for 400 degrees of pitch in all, but the stored angle stops at the limit.
    EXPECT_NEAR(rig->pitch(), rig->maxPitch, 1e-3f);
    EXPECT_NEAR(rig->yaw(), 100.0f, 1e-3f);
    // The rig stands 1.5 m above the target's own position.
    EXPECT_LT((rigObj->transform().position() - Vector3(3, 1.5f, -2)).magnitude(), 1e-4f);
}

TEST_F(Rigs, SmoothingApproachesTheWantedAngles) {
    rig->rotationSmoothing = 0.1f;
    Look({90, 0});
    float afterOne = rig->yaw();
    EXPECT_GT(afterOne, 5.0f);
    EXPECT_LT(afterOne, 60.0f);
    // The wanted yaw takes the whole delta at once; only the shown yaw lags behind it.
    EXPECT_NEAR(rig->targetYaw(), 90.0f, 1e-3f);
    // Fifteen times the smoothing time, enough for the lag to die out.
    Seconds(1.5f);
    EXPECT_NEAR(rig->yaw(), 90.0f, 0.1f);
}

TEST_F(Rigs, FirstPersonTurnsTheBodyToThePureRigYaw) {
    GameObject* bodyObj = engine.CreateGameObject("Body", &targetObj->transform());
    GameObject* head = engine.CreateGameObject("Head", &targetObj->transform());
    head->transform().setLocalPosition({0, 1.7f, 0.1f});
    rig->body = &bodyObj->transform();
    rig->headPoint = &head->transform();

    // Third person: the body is not the rig's to turn.
    Look({25, 15});
    EXPECT_NEAR(Quaternion::Angle(bodyObj->transform().localRotation(), Quaternion::identity()),
                0.0f, 1e-3f);

    rig->isFPS = true;
    // Adds to the angles of the first look: yaw 25 + 15 = 40, pitch 15 + 10 = 25.
    Look({15, 10});
    EXPECT_NEAR(rig->pitch(), 25.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(bodyObj->transform().localRotation(),
                                  Quaternion::Euler(0, rig->yaw(), 0)),
                0.0f, 0.05f);
    EXPECT_NEAR(rig->yaw(), 40.0f, 1e-3f);
    EXPECT_NEAR(bodyObj->transform().up().y, 1.0f, 1e-5f);  // no pitch on the body
    // The rig sits at the head, the arm at the pivot.
    EXPECT_LT((rigObj->transform().position() - head->transform().position()).magnitude(), 1e-4f);
    EXPECT_EQ(arm->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(rig->currentDistance(), 0.0f);

    // Something else turned the body: the next rig update puts it back.
    bodyObj->transform().setLocalRotation(Quaternion::Euler(0, -70, 0));
    Frames(1);
    EXPECT_NEAR(
        Quaternion::Angle(bodyObj->transform().localRotation(), Quaternion::Euler(0, 40, 0)), 0.0f,
        0.05f);

    // Back to third person: the body keeps its last yaw and the arm returns at once.
    rig->isFPS = false;
    // The rig goes on to yaw 70 while the body must stay at 40.
    Look({30, 0});
    EXPECT_NEAR(
        Quaternion::Angle(bodyObj->transform().localRotation(), Quaternion::Euler(0, 40, 0)), 0.0f,
        0.05f);
    // The arm was at 0 in first person; one frame must restore the full length, without the easing
    // used after a collision.
    EXPECT_NEAR(rig->currentDistance(), rig->distance(), 1e-4f);
}

TEST_F(Rigs, CollisionPullsTheArmInAndItEasesBackOut) {
    // A wall 2 m behind the pivot.
    GameObject* wall = engine.CreateGameObject("Wall");
    // The wall is 0.2 m thick, so its near face lies at z = -2.0. The rig looks along +Z, which
    // puts the arm straight into it.
    wall->transform().setPosition({0, 1.5f, -2.1f});
    wall->AddComponent<BoxCollider>()->setSize({10, 10, 0.2f});
    rig->SetDistance(3.0f);
    Frames(2);
    // The sphere stops where it touches the wall: 2 m minus its radius.
    EXPECT_NEAR(rig->currentDistance(), 2.0f - rig->collisionRadius, 0.02f);
    EXPECT_NEAR(arm->localPosition().z, -rig->currentDistance(), 1e-5f);

    engine.Destroy(wall);
    // Two frames after the wall is gone the arm must be on its way out, longer than 1.8 m but
    // short of 3 m, so it does not snap.
    Frames(2);
    float easing = rig->currentDistance();
    EXPECT_GT(easing, 1.8f);
    EXPECT_LT(easing, 3.0f);
    Seconds(1.0f);
    EXPECT_NEAR(rig->currentDistance(), 3.0f, 1e-4f);

    // A negative length is raised to 0, which puts the arm on the pivot and not in front of it.
    rig->SetDistance(-1.0f);
    Frames(1);
    EXPECT_EQ(rig->distance(), 0.0f);
    EXPECT_EQ(arm->localPosition().z, 0.0f);
}

struct WallCase {
    const char* what;
    Vector3 centre, size;
    Vector3 face, towardPivot;  // a point of the near face and its normal
    Vector3 cameraOnArm;
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.what; }

class RigWalls : public Rigs, public ::testing::WithParamInterface<WallCase> {};

TEST_P(RigWalls, TheCameraComesToRestInFrontOfTheWallOnItsOwnLine) {
    const WallCase& c = GetParam();
    GameObject* cam = engine.CreateGameObject("Camera", arm);
    cam->transform().setLocalPosition(c.cameraOnArm);
    rig->viewCamera = &cam->transform();
    rig->SetDistance(3.0f);
    GameObject* wall = engine.CreateGameObject("Wall");
    wall->transform().setPosition(c.centre);
    wall->AddComponent<BoxCollider>()->setSize(c.size);
    Frames(2);

    Vector3 p = cam->transform().position();
    EXPECT_GT(Vector3::Dot(p - c.face, c.towardPivot), rig->collisionRadius - 0.02f) << c.what;
    // Still on the line from the pivot to where the camera would be with the arm all out.
    Vector3 pivot = pitch->position();
    Vector3 full = pivot + c.cameraOnArm + Vector3(0, 0, -3.0f);
    EXPECT_LT(Vector3::Cross((p - pivot).normalized(), (full - pivot).normalized()).magnitude(),
              1e-3f)
        << c.what;
    EXPECT_EQ(cam->transform().localPosition(), c.cameraOnArm) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RigWalls,
    ::testing::Values(
        WallCase{"behind", {0, 1.5f, -2.1f}, {10, 10, 0.2f}, {0, 0, -2}, {0, 0, 1}, {}},
        // Closer than any comfortable arm length: the camera still may not enter it.
        WallCase{"just behind", {0, 1.5f, -0.35f}, {10, 10, 0.2f}, {0, 0, -0.25f}, {0, 0, 1}, {}},
        // Clear of the arm's axis, but in the way of a camera riding off to the side.
        WallCase{"at the side",
                 {0.5f, 1.5f, -3},
                 {0.2f, 10, 10},
                 {0.4f, 0, 0},
                 {-1, 0, 0},
                 {0.5f, 0.1f, 0}}));

TEST_F(Rigs, TheCharactersOwnCollidersAreIgnoredAndAnothersBlock) {
    // A part of the followed character sticks out behind it; a body part of another
    // character (on another layer, as a clone's are) stands further back.
    GameObject* own = engine.CreateGameObject("OwnPart", &targetObj->transform());
    own->transform().setLocalPosition({0, 1.5f, -1.0f});
    own->AddComponent<BoxCollider>()->setSize({1, 1, 0.2f});
    rig->ignoreColliders = &targetObj->transform();
    GameObject* other = engine.CreateGameObject("OtherPart");
    other->layer = Layers::FirstGameLayer;
    other->transform().setPosition({0, 1.5f, -2.1f});
    other->AddComponent<BoxCollider>()->setSize({1, 1, 0.2f});
    rig->SetDistance(3.0f);
    Frames(2);
    EXPECT_NEAR(rig->currentDistance(), 2.0f - rig->collisionRadius, 0.02f);
}

TEST_F(Rigs, WithoutCollisionTheArmKeepsItsLength) {
    GameObject* wall = engine.CreateGameObject("Wall");
    // The near face is 0.9 m behind the pivot, so an arm of 4 m shows that the collision flag is
    // honoured.
    wall->transform().setPosition({0, 1.5f, -1.0f});
    wall->AddComponent<BoxCollider>()->setSize({10, 10, 0.2f});
    rig->cameraCollision = false;
    rig->SetDistance(4.0f);
    Frames(2);
    EXPECT_NEAR(arm->localPosition().z, -4.0f, 1e-5f);
}

TEST_F(Rigs, FollowSmoothingLagsThenArrives) {
    rig->followSmoothing = 0.2f;
    // Without this first frame the move below would be part of the initial placement and no lag
    // would show.
    Frames(1);  // placed at the target at once
    targetObj->transform().setPosition({4, 0, 0});
    Frames(1);
    float x = rigObj->transform().position().x;
    EXPECT_GT(x, 0.0f);
    // One frame may cover less than half of the 4 m jump; 2 s is ten times the smoothing time.
    EXPECT_LT(x, 2.0f);
    Seconds(2.0f);
    EXPECT_NEAR(rigObj->transform().position().x, 4.0f, 0.01f);
}

}  // namespace
