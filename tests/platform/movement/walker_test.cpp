#include "platform/movement/MovementFixture.h"

using namespace ty;
using namespace ty::test;

namespace {

struct Walker : MovementFixture {
    Character c;
    // No reference camera is set, so in these tests a stick of (0, 1) walks along world +Z.
    void SetUp() override {
        Floor();
        c = MakeCharacter({0, 0, 0});
    }
};

struct HeadingCase {
    float cameraYaw;
    float cameraPitch;
    Vector2 stick;
    Vector3 expected;  // unit direction of travel
};

class WalkerHeading : public MovementFixture, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(WalkerHeading, TwoSecondsOfInputMoveSeveralMetresAlongTheCameraHeading) {
    const HeadingCase& p = GetParam();
    Floor();
    Character c = MakeCharacter({0, 0, 0});
    c.walker->referenceCamera = MakeCamera(p.cameraYaw, p.cameraPitch);
    Seconds(0.2f);  // settle on the floor
    Vector3 start = c.root->transform().position();
    c.input->SetMoveInput(p.stick);
    Seconds(2.0f);
    Vector3 moved = c.root->transform().position() - start;
    // Splits the path into the part along the expected heading and the sideways rest, which must
    // stay under 0.15 m.
    float along = Vector3::Dot(moved, p.expected);
    EXPECT_GT(along, 6.0f);  // 4 m/s for most of 2 s
    EXPECT_LT(along, 8.5f);
    EXPECT_LT((Flat(moved) - p.expected * along).magnitude(), 0.15f);
    EXPECT_NEAR(c.root->transform().position().y, 0.0f, 0.05f);
    EXPECT_TRUE(c.walker->isGrounded());
    // Also holds for the (1, 1) stick, which would walk 1.41 times too fast if its length were not
    // cut.
    EXPECT_NEAR(Vector3::Dot(c.walker->velocity(), p.expected), c.walker->moveSpeed, 0.2f);
    // The capsule never tips over.
    EXPECT_GT(c.root->transform().up().y, 0.999f);
}

// At yaw 90 the camera faces +X and its right side is -Z, so stick (0, 1) expects +X and stick (1,
// 0) expects -Z.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkerHeading,
    ::testing::Values(HeadingCase{0, 0, {0, 1}, {0, 0, 1}}, HeadingCase{90, 0, {0, 1}, {1, 0, 0}},
                      // A pitched camera still walks level, along its ground heading.
                      HeadingCase{180, 35, {0, 1}, {0, 0, -1}},
                      // Straight down: the heading comes from the camera's right axis.
                      HeadingCase{-90, 90, {0, 1}, {-1, 0, 0}},
                      HeadingCase{90, 0, {1, 0}, {0, 0, -1}},
                      // A long diagonal stick is shortened to full speed.
                      HeadingCase{0, 0, {1, 1}, {0.70710678f, 0, 0.70710678f}}));

TEST_F(Walker, ReleasingTheStickBringsTheBodyToRest) {
    c.input->SetMoveInput({0, 1});
    Seconds(1.0f);
    c.input->SetMoveInput({0, 0});
    Seconds(0.3f);
    EXPECT_LT(Flat(c.walker->velocity()).magnitude(), 0.02f);
    Vector3 stopped = c.root->transform().position();
    // A second wait catches a slow creep that a single velocity reading could let through.
    Seconds(0.5f);
    EXPECT_LT((c.root->transform().position() - stopped).magnitude(), 0.01f);
}

TEST_F(Walker, LockWalkStopsWalkingAndJumpingButGravityStillActs) {
    // Falling 1 m takes about 0.45 s, so the one second below is enough to land.
    c.root->transform().setPosition({0, 1.0f, 0});
    c.walker->lockWalk = true;
    c.input->SetMoveInput({0, 1});
    c.input->SetJumpHeld(true);
    Seconds(1.0f);
    Vector3 p = c.root->transform().position();
    EXPECT_NEAR(p.y, 0.0f, 0.05f);  // fell onto the floor
    EXPECT_LT(Flat(p).magnitude(), 0.02f);
    // The held button was covered above; a direct request must be refused as well.
    c.walker->Jump();
    Seconds(0.3f);
    EXPECT_NEAR(c.root->transform().position().y, 0.0f, 0.05f);

    // Released before unlocking, so that the held button does not make the character hop while the
    // walk is measured.
    c.input->SetJumpHeld(false);
    c.walker->lockWalk = false;
    Seconds(1.0f);
    EXPECT_GT(c.root->transform().position().z, 2.0f);
}

TEST_F(Walker, JumpsOnlyFromTheGround) {
    Seconds(0.2f);
    ASSERT_TRUE(c.walker->isGrounded());
    c.walker->Jump();
    Frames(1);
    // One frame is two physics steps, in which gravity takes about 0.2 m/s off the jump speed; the
    // 0.3 leaves room for that.
    EXPECT_GT(c.walker->velocity().y, c.walker->jumpSpeed - 0.3f);
    EXPECT_FALSE(c.walker->isGrounded());
    float peak = 0.0f;
    // 60 frames are 1.2 s, long enough to rise, fall and land again.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        peak = std::max(peak, c.root->transform().position().y);
        // No second jump while airborne (asked only until just past the top).
        if (i < 30) c.walker->Jump();
    }
    // Height of a throw, v² / 2g. An accepted second jump in the air would push the peak well past
    // it.
    float expected = c.walker->jumpSpeed * c.walker->jumpSpeed / (2.0f * 9.81f);
    EXPECT_NEAR(peak, expected, 0.1f);
    EXPECT_NEAR(c.root->transform().position().y, 0.0f, 0.05f);
    EXPECT_TRUE(c.walker->isGrounded());
}

TEST_F(Walker, JumpRequestInTheAirIsDroppedAndTheInputButtonJumps) {
    c.root->transform().setPosition({0, 3.0f, 0});
    // A fall of 0.3 s covers about 0.44 m of the 3 m, so the feet are still far from the floor.
    Seconds(0.3f);
    ASSERT_FALSE(c.walker->isGrounded());
    c.walker->Jump();
    Frames(1);
    // Free fall has reached about 3.1 m/s by now; a jump would have turned the velocity upwards.
    EXPECT_LT(c.walker->velocity().y, -2.5f);
    Seconds(1.0f);  // landed; the earlier request must not fire now
    EXPECT_NEAR(c.root->transform().position().y, 0.0f, 0.05f);
    EXPECT_LT(std::fabs(c.walker->velocity().y), 0.2f);

    c.input->PressJump();
    Frames(3);
    EXPECT_GT(c.root->transform().position().y, 0.1f);
}

TEST_F(Walker, ExtraGravityShortensTheJump) {
    c.walker->gravityMultiplier = 2.0f;
    Seconds(0.2f);
    c.walker->Jump();
    float peak = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        peak = std::max(peak, c.root->transform().position().y);
    }
    // Doubled gravity turns v² / 2g into v² / 4g, half the normal height.
    EXPECT_NEAR(peak, c.walker->jumpSpeed * c.walker->jumpSpeed / (4.0f * 9.81f), 0.1f);
}

TEST_F(Walker, KinematicBodyIsLeftAlone) {
    // Neither the walker nor gravity may move a kinematic body, even with the stick pushed.
    c.body->setIsKinematic(true);
    c.input->SetMoveInput({0, 1});
    Seconds(0.5f);
    EXPECT_LT(c.root->transform().position().magnitude(), 1e-4f);
}

struct SlopeCase {
    float degrees;
    bool grounded;
};

class WalkerOnSlope : public MovementFixture, public ::testing::WithParamInterface<SlopeCase> {};

// Each slope is given half a second to settle, then a further second shows whether the capsule
// holds its place or slides.
TEST_P(WalkerOnSlope, GroundCountsUpToTheSlopeLimitAndHoldsStillThere) {
    const SlopeCase& p = GetParam();
    Slope(p.degrees);
    Character c = MakeCharacter({0, 0.05f, 0});
    Seconds(0.5f);
    Vector3 settled = c.root->transform().position();
    Seconds(1.0f);
    EXPECT_EQ(c.walker->isGrounded(), p.grounded);
    if (p.grounded) {
        EXPECT_NEAR(Vector3::Angle(c.walker->groundNormal(), Vector3::up()), p.degrees, 1.0f);
        EXPECT_LT((c.root->transform().position() - settled).magnitude(), 0.05f);
    } else {
        // Without ground the walker reports plain up, not the normal of the steep face it touches.
        EXPECT_EQ(c.walker->groundNormal(), Vector3::up());
        // Too steep to stand: it slides down towards +Z.
        EXPECT_GT(c.root->transform().position().z - settled.z, 0.5f);
    }
}

// No case sets a limit, so these values pin the default one: 40 degrees must still count as ground
// and 55 must not.
INSTANTIATE_TEST_SUITE_P(Cases, WalkerOnSlope,
                         ::testing::Values(SlopeCase{0, true}, SlopeCase{20, true},
                                           SlopeCase{40, true}, SlopeCase{55, false}));

TEST_F(MovementFixture, WalkingUpASlopeKeepsItsSpeedAndStaysGrounded) {
    Slope(25.0f);
    Character c = MakeCharacter({0, 0.05f, 2.0f});
    Seconds(0.3f);
    c.input->SetMoveInput({0, -1});  // -Z is uphill
    Seconds(1.0f);
    EXPECT_TRUE(c.walker->isGrounded());
    Vector3 v = c.walker->velocity();
    // The full speed is measured along the slope and not over its ground plan: at 4 m/s, 4 × sin
    // 25° is about 1.7 m/s upwards, hence the bound of 1 below.
    EXPECT_NEAR(v.magnitude(), c.walker->moveSpeed, 0.3f);
    EXPECT_GT(v.y, 1.0f);
}

TEST_F(MovementFixture, GroundMaskDecidesWhatCountsAsGround) {
    GameObject* floor = Floor();
    engine.layers().Register(12, "Editor");
    floor->layer = 12;
    Character c = MakeCharacter({0, 0, 0});
    c.walker->groundMask = engine.layers().GetMask({"Default"});
    Seconds(0.3f);
    EXPECT_FALSE(c.walker->isGrounded());
    c.walker->groundMask = engine.layers().GetMask({"Editor"});
    Seconds(0.1f);
    EXPECT_TRUE(c.walker->isGrounded());
}

TEST_F(MovementFixture, ACopyReadsItsOwnAdapter) {
    Floor();
    Character c = MakeCharacter({0, 0, 0});
    // Set by hand before copying, so the copy has a filled reference that must be redirected from
    // the original's adapter to its own.
    c.walker->input = c.input;
    GameObject* copy = engine.Instantiate(*c.root, Vector3(5, 0, 0), Quaternion::identity());
    auto* copyWalker = copy->GetComponent<WalkerController>();
    auto* copyInput = copy->GetComponent<CharacterInputAdapter>();
    EXPECT_EQ(copyWalker->input.get(), copyInput);
    // Input goes to the copy alone; if the two shared an adapter, the original would walk as well.
    copyInput->SetMoveInput({0, 1});
    Seconds(1.0f);
    EXPECT_GT(copy->transform().position().z, 2.0f);
    EXPECT_LT(std::fabs(c.root->transform().position().z), 0.01f);
}

}  // namespace
