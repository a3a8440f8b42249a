/*
 * Tests a two-bone arm solver and layered aim constraints by comparing bone poses with where their
 * targets are. The arm tests move a goal, call Run with a weight or step the engine, and measure
 * shoulder, elbow and wrist in world space. The rig tests put callbacks or constraints on layers
 * and step a frame, which applies the active layers by index. No animation writes these bones, so
 * both halves depend on the starting pose being given back: repeated frames must not add up, and
 * switching off must undo the change.
 */
#include "platform/anim/Rig.h"

#include <gtest/gtest.h>

#include "platform/core/Core.h"

using namespace ty;

namespace {

// An arm with bones of 0.3 and 0.25, which can reach at most 0.55 from the shoulder. The solver
// gets its joints in chain order, and no hint unless a test adds one.
class ArmTest : public ::testing::Test {
protected:
    ArmTest() {
        upper = e.CreateGameObject("UpperArm", &body->transform());
        lower = e.CreateGameObject("LowerArm", &upper->transform());
        hand = e.CreateGameObject("Hand", &lower->transform());
        body->transform().setPosition({0, 1.4f, 0});
        upper->transform().setLocalPosition({0.2f, 0, 0});
        lower->transform().setLocalPosition({0, -0.3f, 0});
        // Keeps the rest pose from being a straight line, so the arm has a defined bend plane even
        // without a hint.
        lower->transform().setLocalRotation(Quaternion::Euler(-20, 0, 0));  // slight bend
        hand->transform().setLocalPosition({0, -0.25f, 0});
        goal = e.CreateGameObject("Goal");
        ik = body->AddComponent<TwoBoneIK>();
        ik->root = Ref<Transform>(&upper->transform());
        ik->mid = Ref<Transform>(&lower->transform());
        ik->tip = Ref<Transform>(&hand->transform());
        ik->target = Ref<Transform>(&goal->transform());
    }
    Vector3 Shoulder() const { return upper->transform().position(); }
    Vector3 Elbow() const { return lower->transform().position(); }
    Vector3 Wrist() const { return hand->transform().position(); }
    // The expected lengths are the local offsets set in the constructor. If they hold, the solver
    // has only rotated the joints and not stretched the arm to reach the goal.
    void ExpectLengthsKept() const {
        EXPECT_NEAR(Vector3::Distance(Shoulder(), Elbow()), 0.3f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(Elbow(), Wrist()), 0.25f, 1e-4f);
    }

    Engine e;
    GameObject* body = e.CreateGameObject("Body");
    GameObject* upper;
    GameObject* lower;
    GameObject* hand;
    GameObject* goal;
    TwoBoneIK* ik;
};

}  // namespace

TEST_F(ArmTest, ReachesReachableTargetsKeepingBoneLengths) {
    // Each offset is between 0.05, the difference of the bone lengths, and 0.55, their sum, so an
    // exact solution exists. The nearest is 0.15 away and the farthest about 0.50.
    const Vector3 offsets[] = {{0.2f, -0.3f, 0.2f},
                               {0.0f, 0.1f, 0.4f},
                               {-0.3f, 0.0f, 0.1f},
                               {0.05f, -0.5f, 0.0f},
                               {0.1f, 0.05f, 0.1f}};
    for (Vector3 off : offsets) {
        goal->transform().setPosition(Shoulder() + off);
        ik->Run(1.0f);
        EXPECT_LT(Vector3::Distance(Wrist(), goal->transform().position()), 1e-3f)
            << off.x << "," << off.y << "," << off.z;
        ExpectLengthsKept();
    }
}

TEST_F(ArmTest, UnreachableTargetStraightensTheArmTowardsIt) {
    // The goal is about 2.24 away, four times the arm's reach. A wrist at 0.55 and an elbow at 0.3
    // on the same line mean the arm is fully straight.
    goal->transform().setPosition(Shoulder() + Vector3{2, 1, 0});
    ik->Run(1.0f);
    ExpectLengthsKept();
    Vector3 dir = Vector3{2, 1, 0}.normalized();
    EXPECT_LT(Vector3::Distance(Wrist(), Shoulder() + dir * 0.55f), 1e-3f);
    EXPECT_LT(Vector3::Distance(Elbow(), Shoulder() + dir * 0.3f), 1e-3f);
}

TEST_F(ArmTest, HintChoosesTheBendSide) {
    GameObject* elbowHint = e.CreateGameObject("Hint");
    ik->hint = Ref<Transform>(&elbowHint->transform());
    goal->transform().setPosition(Shoulder() + Vector3{0, -0.4f, 0});
    // The goal stays 0.4 below the shoulder while the hint swaps between +Z and -Z, so only the
    // hint can move the elbow to the other side.
    for (float side : {1.0f, -1.0f}) {
        elbowHint->transform().setPosition(Shoulder() + Vector3{0, -0.2f, side});
        ik->Run(1.0f);
        EXPECT_LT(Vector3::Distance(Wrist(), goal->transform().position()), 1e-3f);
        // Multiplying by side lets one check serve both directions. With sides of 0.3, 0.25 and
        // 0.4 the elbow stands about 0.19 off the line, well over the limit.
        EXPECT_GT((Elbow() - Shoulder()).z * side, 0.05f);
        ExpectLengthsKept();
    }
}

TEST_F(ArmTest, HandTakesTheTargetRotationAndWeightBlends) {
    goal->transform().setPosition(Shoulder() + Vector3{0.2f, -0.2f, 0.2f});
    goal->transform().setRotation(Quaternion::Euler(10, 70, 0));
    ik->Run(1.0f);
    // At full weight the hand takes the goal's rotation as well as its position.
    EXPECT_LT(Quaternion::Angle(hand->transform().rotation(), goal->transform().rotation()), 0.1f);

    Vector3 before = Wrist();
    ik->Run(0.0f);  // gives the pose back
    EXPECT_GT(Vector3::Distance(Wrist(), goal->transform().position()), 0.05f);
    Vector3 rest = Wrist();
    // Half weight must land clearly away from both the rest pose and the full solution. The length
    // check then rules out blending joint positions, which would shorten the bones.
    ik->Run(0.5f);
    Vector3 half = Wrist();
    EXPECT_GT(Vector3::Distance(half, rest), 0.01f);
    EXPECT_GT(Vector3::Distance(half, before), 0.01f);
    ExpectLengthsKept();
}

TEST_F(ArmTest, RunsItselfEachFrameWhileEnabledWithoutDrifting) {
    goal->transform().setPosition(Shoulder() + Vector3{0.25f, -0.1f, 0.25f});
    Vector3 restWrist = Wrist();
    // Ten frames in a row would expose any drift that comes from solving on top of the previous
    // frame's result.
    for (int i = 0; i < 10; ++i) e.Frame(0.02f);
    EXPECT_LT(Vector3::Distance(Wrist(), goal->transform().position()), 1e-3f);
    ExpectLengthsKept();

    ik->setEnabled(false);  // gives the unanimated arm back its pose
    e.Frame(0.02f);
    EXPECT_LT(Vector3::Distance(Wrist(), restWrist), 1e-4f);
    // Moving the goal after disabling shows that the arm no longer follows it, not merely that it
    // went back once.
    goal->transform().setPosition(Shoulder() + Vector3{-0.2f, 0, 0.2f});
    e.Frame(0.02f);
    EXPECT_LT(Vector3::Distance(Wrist(), restWrist), 1e-4f);
}

namespace {

// A single spine bone at the origin that faces +Z at rest. The two targets lie along +X and -Z, a
// turn of 90 and 180 degrees, so its forward direction shows which constraint won.
class RigTest : public ::testing::Test {
protected:
    RigTest() {
        spine = e.CreateGameObject("Spine", &body->transform());
        rig = body->AddComponent<RigLayers>();
        aimAt = e.CreateGameObject("AimAt");
        gripAt = e.CreateGameObject("GripAt");
        aimAt->transform().setPosition({1, 0, 0});
        gripAt->transform().setPosition({0, 0, -1});
    }
    // Makes an aim constraint for the spine that belongs to no layer yet; the caller passes it to
    // AddConstraint, so a layer can switch and weight it.
    AimConstraint* Aim(GameObject* at) {
        auto* c = body->AddComponent<AimConstraint>();
        c->bone = Ref<Transform>(&spine->transform());
        c->target = Ref<Transform>(&at->transform());
        return c;
    }
    Vector3 SpineForward() const { return spine->transform().forward(); }

    Engine e;
    GameObject* body = e.CreateGameObject("Body");
    GameObject* spine;
    GameObject* aimAt;
    GameObject* gripAt;
    RigLayers* rig;
};

// Within 1e-3 of the expected unit direction.
#define EXPECT_DIR(a, b) EXPECT_LT(Vector3::Distance((a), (b)), 1e-3f)

}  // namespace

TEST_F(RigTest, LayersApplyInOrderAndOnlyWhenActive) {
    std::vector<std::string> calls;
    int aim = rig->AddLayer("aim");
    // Added with half weight and switched off, so the first frame must call only "aim", whose
    // defaults are weight 1 and active.
    int grip = rig->AddLayer("grip", 0.5f, false);
    rig->layer(aim).apply = [&](float w) { calls.push_back("aim " + std::to_string(w)); };
    rig->layer(grip).apply = [&](float w) { calls.push_back("grip " + std::to_string(w)); };
    EXPECT_EQ(rig->layerCount(), 2);
    EXPECT_EQ(rig->FindLayer("grip"), &rig->layer(grip));

    e.Frame(0.02f);
    // std::to_string prints six decimals, hence "1.000000".
    EXPECT_EQ(calls, (std::vector<std::string>{"aim 1.000000"}));
    calls.clear();
    rig->SetLayerActive(grip, true);
    e.Frame(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"aim 1.000000", "grip 0.500000"}));
    calls.clear();
    rig->SetLayerActive(aim, false);
    EXPECT_FALSE(rig->IsLayerActive(aim));
    EXPECT_TRUE(rig->IsLayerActive(grip));
    e.Frame(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"grip 0.500000"}));

    LogCapture cap;
    // An index with no layer is logged and ignored, and asking about it returns false.
    rig->SetLayerActive(5, true);
    EXPECT_TRUE(cap.Contains("no layer 5"));
    EXPECT_FALSE(rig->IsLayerActive(5));
}

TEST_F(RigTest, LaterLayerWinsAndSwitchingOffGivesThePoseBack) {
    int aim = rig->AddLayer("aim");
    int grip = rig->AddLayer("grip");
    // Added in reverse to show that layer order, not creation order, decides.
    rig->AddConstraint(grip, Aim(gripAt));
    rig->AddConstraint(aim, Aim(aimAt));
    // Aim turns the spine to the right first, then grip, on the higher layer, turns it to the back
    // and wins.
    e.Frame(0.02f);
    EXPECT_DIR(SpineForward(), Vector3::back());

    // With grip off, aim's result shows through, and with both off the spine returns to its rest
    // direction.
    rig->SetLayerActive(grip, false);
    e.Frame(0.02f);
    EXPECT_DIR(SpineForward(), Vector3::right());

    rig->SetLayerActive(aim, false);
    e.Frame(0.02f);
    EXPECT_DIR(SpineForward(), Vector3::forward());
}

TEST_F(RigTest, LayerWeightScalesItsConstraints) {
    int aim = rig->AddLayer("aim", 0.5f);
    rig->AddConstraint(aim, Aim(aimAt));
    for (int i = 0; i < 5; ++i) e.Frame(0.02f);  // no build-up over frames
    // Half of the 90 degree turn is 45. If each frame began from the last result, half the
    // remaining angle would be added every time, giving 67.5 after two frames.
    EXPECT_NEAR(Vector3::Angle(SpineForward(), Vector3::forward()), 45.0f, 0.1f);
    // The layer is still active here, but weight zero leaves the rest pose untouched.
    rig->layer(aim).weight = 0.0f;
    e.Frame(0.02f);
    EXPECT_DIR(SpineForward(), Vector3::forward());
}

TEST_F(RigTest, CopyOfARigDrivesTheCopiedBones) {
    int aim = rig->AddLayer("aim");
    rig->AddConstraint(aim, Aim(aimAt));
    GameObject* copy = e.Instantiate(*body, Vector3{0, 0, 5}, Quaternion::identity());
    // Switched off on the original only, after copying, so the copy must have its own layer state
    // and keep aiming.
    rig->SetLayerActive(aim, false);
    e.Frame(0.02f);
    Transform* copySpine = copy->transform().Find("Spine");
    ASSERT_NE(copySpine, nullptr);
    // The target lies outside the copied hierarchy, so the copy still aims at the same object:
    // from (0, 0, 5) to (1, 0, 0) is the direction (1, 0, -5).
    EXPECT_DIR(copySpine->forward(), (Vector3{1, 0, -5}).normalized());
    EXPECT_DIR(SpineForward(), Vector3::forward());
}
