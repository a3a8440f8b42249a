/*
 * Checks jointed bodies against measurable bounds: how far joint anchors drift apart, where a
 * twist stops, where a spring comes to rest, and what becomes of a joint that is disabled, copied
 * or robbed of its partner. BuildLeg and BuildHumanoid make ragdolls out of nested transforms with
 * each joint on the child, while Gap and WorstGap reduce a pose to one stretch figure in world
 * units. The tests build bodies, step the world, disturb it and compare the result. One step is
 * 0.01 s, so 100 steps make a second.
 */
#include <cmath>

#include "platform/physics/PhysicsFixture.h"

using namespace ty;
using namespace ty::test;

namespace {

using PhysicsJoints = PhysicsFixture;

struct Chain {
    Rigidbody* pelvis;
    Rigidbody* thigh;
    Rigidbody* shin;
};

// Three boxes hanging down from the pelvis, jointed like a leg.
Chain BuildLeg(PhysicsFixture& f, Vector3 at, bool projection = false) {
    Engine& e = f.engine;
    // The box hangs below the part's origin, from 0 to -0.5 in y, so a child placed at -0.5 starts
    // where its parent's box ends. With the pelvis at y = 2 the shin's origin is at 1 and its
    // lower end at 0.5.
    auto part = [&](const char* name, Transform* parent, Vector3 local) {
        GameObject* g = e.CreateGameObject(name, parent);
        if (parent)
            g->transform().setLocalPosition(local);
        else
            g->transform().setPosition(local);
        auto* c = g->AddComponent<BoxCollider>();
        c->setSize({0.25f, 0.5f, 0.2f});
        c->setCenter({0, -0.25f, 0});
        auto* rb = g->AddComponent<Rigidbody>();
        rb->setMass(3.0f);
        return rb;
    };
    Chain c;
    c.pelvis = part("pelvis", nullptr, at);
    c.thigh = part("thigh", &c.pelvis->transform(), {0, -0.5f, 0});
    c.shin = part("shin", &c.thigh->transform(), {0, -0.5f, 0});
    // Joints are added once all three bodies exist, because connectedBody has to name the parent's
    // Rigidbody. The pelvis gets none, which gives two joints for three bodies.
    for (Rigidbody* child : {c.thigh, c.shin}) {
        auto* j = child->gameObject().AddComponent<CharacterJoint>();
        j->connectedBody = Ref<Rigidbody>(child == c.thigh ? c.pelvis : c.thigh);
        j->axis = {1, 0, 0};
        j->swingAxis = {0, 0, 1};
        j->lowTwistLimit.limit = -30;
        j->highTwistLimit.limit = 90;
        j->swing1Limit.limit = 30;
        j->swing2Limit.limit = 20;
        j->enableProjection = projection;
    }
    return c;
}

// Distance between where a child's joint anchor is and where its parent holds it.
float Gap(const Rigidbody& child) {
    // The child must carry a CharacterJoint with a connected body, so the pelvis must not be
    // passed in. The two anchors are stored in different local spaces and are brought to world
    // space before they are subtracted.
    auto* j = child.GetComponent<CharacterJoint>();
    Vector3 here = child.transform().TransformPoint(j->anchor);
    Vector3 there = j->connectedBody->transform().TransformPoint(j->connectedAnchor);
    return (here - there).magnitude();
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The launch a ragdoll gets (100 forward and 50 up on the pelvis) plus a 100 m/s hit on the shin.
void Launch(const Chain& leg) {
    // On the 3 kg pelvis this impulse gives (0, 16.7, 33.3) m/s. VelocityChange leaves mass out,
    // so the shin gets the full 100 m/s sideways while its neighbours get none, and that mismatch
    // is what strains the joints.
    leg.pelvis->AddForce({0, 50, 100}, ForceMode::Impulse);
    leg.shin->AddForce({100, 0, 0}, ForceMode::VelocityChange);
}

TEST_F(PhysicsJoints, LegChainHoldsTogetherThroughAHardLaunchAndSettles) {
    // The slab's top is at y = 0 and it reaches 2000 m each way. The test runs 951 steps, about
    // 9.5 s, so even at a constant 100 m/s the leg would cover some 950 m and still be over the
    // floor.
    StaticBox("ground", {0, -0.5f, 0}, {4000, 1, 4000});
    Chain leg = BuildLeg(*this, {0, 2, 0});
    Step(1);
    EXPECT_EQ(world.jointCount(), 2);
    Launch(leg);
    float first = 0.0f, later = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Step(1);
        float gap = std::max(Gap(*leg.thigh), Gap(*leg.shin));
        if (i == 0) first = gap;
        // The steps with i from 1 to 9 are the recovery and are held to no bound; from i = 10 on
        // the largest gap counts.
        if (i >= 10) later = std::max(later, gap);
        // std::max keeps its first argument when the second is NaN, so a NaN gap could vanish from
        // the running maximum. Checking the position itself stops the test at the step where it
        // appears.
        ASSERT_TRUE(Finite(leg.shin->transform().position())) << "step " << i;
    }
    // A metre of motion in one step stretches the joints by a fraction of a limb; they pull back
    // within steps and hold through the landing at 30 m/s.
    EXPECT_LT(first, 0.3f);
    EXPECT_LT(later, 0.08f);
    // It slides to a stop and then lies still without buzzing.
    Step(600);
    // The maximum over 50 steps is taken because a jittering body can pass through zero speed at a
    // single reading.
    float fastest = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Step(1);
        for (Rigidbody* rb : {leg.pelvis, leg.thigh, leg.shin})
            fastest = std::max(fastest, rb->velocity().magnitude());
    }
    EXPECT_LT(fastest, 0.05f);
    EXPECT_LT(Gap(*leg.thigh), 0.02f);
    EXPECT_LT(Gap(*leg.shin), 0.02f);
    EXPECT_GT(leg.shin->transform().position().y, 0.0f);
}

// No step is excused here: with projection on, the first step after the launch must already stay
// within 0.1 m, plus a millimetre of margin. The test above allows 0.3 m at that point.
TEST_F(PhysicsJoints, ProjectionCapsTheStretch) {
    Chain leg = BuildLeg(*this, {0, 2, 0}, true);
    Step(1);
    Launch(leg);
    float worst = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Step(1);
        worst = std::max({worst, Gap(*leg.thigh), Gap(*leg.shin)});
    }
    EXPECT_LT(worst, 0.1f + 1e-3f);
}

// An undamped spin of 6 rad/s would cover about 344 degrees in the second that follows. The upper
// bound is the 20 degree limit plus 5 of give; the lower one shows that the arm did turn, so a
// joint that locked the twist altogether would fail too.
TEST_F(PhysicsJoints, TwistLimitStopsTheChildTurning) {
    Rigidbody* anchor = Box("anchor", {0, 5, 0});
    anchor->setIsKinematic(true);
    Rigidbody* arm = Box("arm", {0, 4, 0}, {0.2f, 1, 0.2f});
    arm->setUseGravity(false);
    auto* j = arm->gameObject().AddComponent<CharacterJoint>();
    j->connectedBody = Ref<Rigidbody>(anchor);
    // The joint sits half a metre up the arm, at y = 4.5 on its top face. The twist axis runs
    // along the arm's length, so a spin about y is pure twist and does not test the swing limits.
    j->anchor = {0, 0.5f, 0};
    j->axis = {0, 1, 0};
    j->swingAxis = {1, 0, 0};
    j->lowTwistLimit.limit = -20;
    j->highTwistLimit.limit = 20;
    Step(1);
    arm->setAngularVelocity({0, 6, 0});
    Step(100);
    float angle = Quaternion::Angle(arm->transform().rotation(), Quaternion::identity());
    EXPECT_LT(angle, 25.0f);
    EXPECT_GT(angle, 5.0f);
}

TEST_F(PhysicsJoints, TwistLimitsAreAsymmetric) {
    // Each call builds an engine of its own, so the second spin starts from an unturned arm and
    // shares nothing with the first or with the fixture's world.
    auto twistTo = [&](float spin) {
        Engine e;
        GameObject* a = e.CreateGameObject("anchor");
        a->transform().setPosition({0, 5, 0});
        a->AddComponent<BoxCollider>();
        a->AddComponent<Rigidbody>()->setIsKinematic(true);
        GameObject* g = e.CreateGameObject("arm");
        g->transform().setPosition({0, 4, 0});
        g->AddComponent<BoxCollider>()->setSize({0.2f, 1, 0.2f});
        auto* rb = g->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        auto* j = g->AddComponent<CharacterJoint>();
        j->connectedBody = Ref<Rigidbody>(a->GetComponent<Rigidbody>());
        j->anchor = {0, 0.5f, 0};
        j->axis = {0, 1, 0};
        j->swingAxis = {1, 0, 0};
        j->lowTwistLimit.limit = -10;
        j->highTwistLimit.limit = 60;
        e.Frame(0.01f);
        rb->setAngularVelocity({0, spin, 0});
        for (int i = 0; i < 100; ++i) e.Frame(0.01f);
        // Quaternion::Angle has no sign, which is why stopping at the low limit of -10 is compared
        // with +10 below. At 8 rad/s the arm needs about 0.13 s to reach 60 degrees, well inside
        // the 100 frames.
        return Quaternion::Angle(g->transform().rotation(), Quaternion::identity());
    };
    // Turning the child positively about the axis runs into the high limit.
    EXPECT_NEAR(twistTo(8.0f), 60.0f, 3.0f);
    EXPECT_NEAR(twistTo(-8.0f), 10.0f, 3.0f);
}

// The first half second shows the joint carrying the bob's weight. In the second half, free fall
// covers about 1.2 m and takes the bob from 4 to roughly 2.8, under the 3.0 bound.
TEST_F(PhysicsJoints, DisabledJointReleasesTheBody) {
    Rigidbody* anchor = Box("anchor", {0, 5, 0});
    anchor->setIsKinematic(true);
    Rigidbody* bob = Box("bob", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
    auto* j = bob->gameObject().AddComponent<FixedJoint>();
    j->connectedBody = Ref<Rigidbody>(anchor);
    Step(50);
    EXPECT_NEAR(bob->transform().position().y, 4.0f, 0.01f);
    j->setEnabled(false);
    Step(50);
    EXPECT_LT(bob->transform().position().y, 3.0f);
    EXPECT_EQ(world.jointCount(), 0);
}

TEST_F(PhysicsJoints, SpringHangsAtWeightOverStiffnessPastMaxDistance) {
    GameObject* g = engine.CreateGameObject("weight");
    g->transform().setPosition({0, 5, 0});
    g->AddComponent<SphereCollider>()->setRadius(0.2f);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->setMass(2.0f);
    auto* s = g->AddComponent<SpringJoint>();
    s->spring = 200.0f;
    s->damper = 10.0f;
    s->maxDistance = 1.0f;
    // Four seconds cover the fall through the slack and the damped bouncing that follows it.
    Step(400);
    // World-anchored at the start point: 1 m of slack, then m g / k = 0.0981 m of stretch.
    EXPECT_NEAR(s->connectedAnchor.y, 5.0f, 1e-5f);
    EXPECT_NEAR(g->transform().position().y, 5.0f - 1.0f - 2.0f * 9.81f / 200.0f, 0.01f);
}

TEST_F(PhysicsJoints, SpringBetweenTwoBodiesPullsThemTogether) {
    Rigidbody* a = Box("a", {0, 5, 0});
    Rigidbody* b = Box("b", {4, 5, 0});
    a->setUseGravity(false);
    b->setUseGravity(false);
    auto* s = a->gameObject().AddComponent<SpringJoint>();
    s->connectedBody = Ref<Rigidbody>(b);
    // If the connected anchor were configured automatically, it would be matched to this body's
    // start, as with the world anchor in the test above, and there would be no distance to close.
    // Zero puts it at b's origin, 4 m away.
    s->autoConfigureConnectedAnchor = false;
    s->connectedAnchor = {};
    s->spring = 50.0f;
    s->damper = 5.0f;
    // Equal minimum and maximum leave no slack, so the length has a single rest value. The boxes
    // are built alike with equal mass, so each should move 1 m and the midpoint should stay at (0
    // + 4) / 2 = 2.
    s->minDistance = 2.0f;
    s->maxDistance = 2.0f;
    Step(300);
    float d = (a->transform().position() - b->transform().position()).magnitude();
    EXPECT_NEAR(d, 2.0f, 0.05f);
    // Equal and opposite: the pair's centre stays put.
    EXPECT_NEAR((a->transform().position().x + b->transform().position().x) * 0.5f, 2.0f, 0.01f);
}

// A copied joint that still named the original pelvis would tie the copy's thigh to a body 5 m
// away. The reference is compared directly, and after a second of simulation the pose is checked
// as well.
TEST_F(PhysicsJoints, InstantiatedChainGetsItsOwnJointsRemappedIntoTheCopy) {
    Chain leg = BuildLeg(*this, {0, 3, 0});
    leg.pelvis->setIsKinematic(true);
    Step(1);
    GameObject* copy =
        engine.Instantiate(leg.pelvis->gameObject(), Vector3(5, 3, 0), Quaternion::identity());
    Transform* thigh = copy->transform().Find("thigh");
    ASSERT_NE(thigh, nullptr);
    auto* j = thigh->gameObject().GetComponent<CharacterJoint>();
    EXPECT_EQ(j->connectedBody.get(), copy->GetComponent<Rigidbody>());
    Step(100);
    EXPECT_EQ(world.jointCount(), 4);
    // Each copy's shin hangs below its own pelvis.
    Transform* shin = copy->transform().Find("thigh/shin");
    ASSERT_NE(shin, nullptr);
    EXPECT_NEAR(shin->position().x, 5.0f, 0.05f);
    EXPECT_NEAR(leg.shin->transform().position().x, 0.0f, 0.05f);
    EXPECT_LT(Gap(*shin->gameObject().GetComponent<Rigidbody>()), 0.02f);
}

TEST_F(PhysicsJoints, LosingThePartnerPinsTheBodyWhereItIs) {
    Rigidbody* anchor = Box("anchor", {0, 5, 0});
    anchor->setIsKinematic(true);
    Rigidbody* bob = Box("bob", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
    auto* j = bob->gameObject().AddComponent<FixedJoint>();
    j->connectedBody = Ref<Rigidbody>(anchor);
    Step(10);
    EXPECT_EQ(world.jointCount(), 1);
    engine.Destroy(&anchor->gameObject());
    // In these 0.3 s a released bob would drop about 0.44 m, far outside the 0.02 margin below.
    Step(30);
    // With its partner gone the joint holds the bob to the world where it was.
    EXPECT_EQ(world.bodyCount(), 1);
    EXPECT_EQ(world.jointCount(), 1);
    EXPECT_NEAR(bob->transform().position().y, 4.0f, 0.02f);
    // With no connected body left, connectedAnchor is a world point, so it holds the bob's own
    // height of 4 rather than an offset from the partner at 5.
    EXPECT_NEAR(j->connectedAnchor.y, 4.0f, 0.02f);
}

// An 11-body humanoid in the shape the character templates use: each bone a child of the bone it
// hangs from, each joint on the child.
struct Humanoid {
    // Bodies are stored in the order they are made: pelvis 0, chest 1, head 2, then upper arm,
    // forearm, thigh and shin for each side, 3 + 2 * 4 = 11. Tests index into this, so reordering
    // the bones changes what they measure. The pelvis has no entry in joints, which is therefore
    // one shorter.
    std::vector<Rigidbody*> bodies;
    std::vector<CharacterJoint*> joints;
};

Humanoid BuildHumanoid(PhysicsFixture& f, Vector3 at) {
    Humanoid h;
    Engine& e = f.engine;
    // A null parent marks the root: local is then a world position, and the twist axis and limits
    // go unused because no joint is made.
    auto bone = [&](const char* name, Rigidbody* parent, Vector3 local, Vector3 size,
                    Vector3 centre, float mass, Vector3 twist, float lo, float hi, float s1,
                    float s2) {
        GameObject* g = e.CreateGameObject(name, parent ? &parent->transform() : nullptr);
        if (parent)
            g->transform().setLocalPosition(local);
        else
            g->transform().setPosition(local);
        auto* c = g->AddComponent<BoxCollider>();
        c->setSize(size);
        c->setCenter(centre);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->setMass(mass);
        h.bodies.push_back(rb);
        if (parent) {
            auto* j = g->AddComponent<CharacterJoint>();
            j->connectedBody = Ref<Rigidbody>(parent);
            j->axis = twist;
            // The swing axis must not be parallel to the twist axis. Bones that twist about y, the
            // spine and legs, swing about x; the arms twist about x and take y.
            j->swingAxis = std::fabs(twist.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
            j->lowTwistLimit.limit = lo;
            j->highTwistLimit.limit = hi;
            j->swing1Limit.limit = s1;
            j->swing2Limit.limit = s2;
            h.joints.push_back(j);
        }
        return rb;
    };
    Vector3 down{0, -1, 0}, side{1, 0, 0};
    Rigidbody* pelvis = bone("pelvis", nullptr, at, {0.35f, 0.2f, 0.2f}, {}, 10, {}, 0, 0, 0, 0);
    Rigidbody* chest = bone("chest", pelvis, {0, 0.1f, 0}, {0.4f, 0.45f, 0.22f}, {0, 0.225f, 0}, 10,
                            {0, 1, 0}, -20, 20, 10, 20);
    bone("head", chest, {0, 0.5f, 0}, {0.22f, 0.25f, 0.22f}, {0, 0.125f, 0}, 4, {0, 1, 0}, -40, 40,
         25, 30);
    for (float sx : {-1.0f, 1.0f}) {
        // Multiplying by sx places the arms on either side and points each twist axis outward
        // along its own arm.
        Rigidbody* upper = bone("upperArm", chest, {0.22f * sx, 0.4f, 0}, {0.3f, 0.1f, 0.1f},
                                {0.15f * sx, 0, 0}, 2, side * sx, -60, 60, 60, 70);
        bone("foreArm", upper, {0.3f * sx, 0, 0}, {0.28f, 0.09f, 0.09f}, {0.14f * sx, 0, 0}, 1.5f,
             side * sx, -90, 0, 10, 20);
        Rigidbody* thigh = bone("thigh", pelvis, {0.1f * sx, -0.1f, 0}, {0.14f, 0.42f, 0.14f},
                                {0, -0.21f, 0}, 6, down, -20, 70, 30, 20);
        bone("shin", thigh, {0, -0.42f, 0}, {0.12f, 0.42f, 0.12f}, {0, -0.21f, 0}, 4, down, -90, 0,
             5, 10);
    }
    return h;
}

float WorstGap(const Humanoid& h) {
    float worst = 0.0f;
    for (CharacterJoint* j : h.joints) {
        Vector3 here = j->transform().TransformPoint(j->anchor);
        Vector3 there = j->connectedBody->transform().TransformPoint(j->connectedAnchor);
        worst = std::max(worst, (here - there).magnitude());
    }
    return worst;
}

TEST_F(PhysicsJoints, HumanoidRagdollSurvivesAHundredMetresPerSecondIntoAWallAndLiesStill) {
    StaticBox("ground", {0, -0.5f, 0}, {400, 1, 400});
    // The wall's near face is at z = 20. At 100 m/s a body moves 1 m per step, the wall's whole
    // thickness, so looking at step ends alone could miss the moment of contact.
    StaticBox("wall", {0, 5, 20.5f}, {400, 10, 1});
    Humanoid h = BuildHumanoid(*this, {0, 1.1f, 0});
    ASSERT_EQ(h.bodies.size(), 11u);
    Step(1);
    EXPECT_EQ(world.jointCount(), 10);
    // VelocityChange gives all bodies the same speed whatever their mass, so the launch itself
    // does not pull the joints apart; the impact does.
    for (Rigidbody* rb : h.bodies) rb->AddForce({0, 5, 100}, ForceMode::VelocityChange);
    float worstGap = 0.0f, fastest = 0.0f, furthest = 0.0f;
    for (int i = 0; i < 400; ++i) {
        Step(1);
        for (Rigidbody* rb : h.bodies) {
            Vector3 p = rb->transform().position();
            ASSERT_TRUE(Finite(p)) << rb->gameObject().name << " at step " << i;
            fastest = std::max(fastest, rb->velocity().magnitude());
            furthest = std::max(furthest, p.z);
        }
        if (i > 2) worstGap = std::max(worstGap, WorstGap(h));
    }
    // Nothing gains energy, nothing passes through the wall, the limbs stay on.
    EXPECT_LT(fastest, 110.0f);
    // These track body origins: past 19.5 shows that the ragdoll reached the wall, and below 20
    // that no origin crossed its face.
    EXPECT_GT(furthest, 19.5f);
    EXPECT_LT(furthest, 20.0f);
    EXPECT_LT(worstGap, 0.1f);
    Step(400);
    float still = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Step(1);
        for (Rigidbody* rb : h.bodies) still = std::max(still, rb->velocity().magnitude());
    }
    EXPECT_LT(still, 0.05f);
    EXPECT_LT(WorstGap(h), 0.03f);
    for (Rigidbody* rb : h.bodies)
        EXPECT_GT(rb->transform().position().y, 0.0f) << rb->gameObject().name;
}

TEST_F(PhysicsJoints, HumanoidLaunchedAsTheGameDoesTumblesAndKeepsItsShape) {
    StaticBox("ground", {0, -0.5f, 0}, {400, 1, 400});
    Humanoid h = BuildHumanoid(*this, {0, 1.1f, 0});
    // The bodies are held kinematic for five steps and then released together. The impulse goes to
    // the 10 kg pelvis alone, giving it (0, 5, 10) m/s, and the joints have to spread it over 51
    // kg, which comes to about 2 m/s forward for the whole body.
    for (Rigidbody* rb : h.bodies) rb->setIsKinematic(true);
    Step(5);
    for (Rigidbody* rb : h.bodies) rb->setIsKinematic(false);
    h.bodies[0]->AddForce(Vector3(0, 0, 100) + Vector3(0, 50, 0), ForceMode::Impulse);
    float worstGap = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Step(1);
        worstGap = std::max(worstGap, WorstGap(h));
    }
    EXPECT_LT(worstGap, 0.05f);
    EXPECT_GT(h.bodies[0]->transform().position().z, 1.0f);
    // The chest's joint holds the head at its distance from the pelvis.
    float spine =
        (h.bodies[2]->transform().position() - h.bodies[0]->transform().position()).magnitude();
    // The chest sits 0.1 above the pelvis and the head 0.5 above the chest, so a straight spine
    // measures 0.6; the margin leaves room for bending.
    EXPECT_NEAR(spine, 0.6f, 0.1f);
}

}  // namespace
