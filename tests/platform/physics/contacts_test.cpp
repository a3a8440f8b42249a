#include <cmath>

#include "platform/physics/PhysicsFixture.h"

using namespace ty;
using namespace ty::test;

namespace {

using PhysicsContacts = PhysicsFixture;

TEST_F(PhysicsContacts, EnterStayExitWithTheOtherSideAndTheImpactSpeed) {
    GameObject* floor = Floor();
    auto* floorRec = floor->AddComponent<HitRecorder>();
    const float h = 1.25f;  // drop height of the box's bottom face
    // The box is 1 m high, so its centre starts half a metre above the drop height.
    Rigidbody* box = Box("box", {0, 0.5f + h, 0}, {1, 1, 1}, 2.0f);
    auto* rec = box->gameObject().AddComponent<HitRecorder>();
    // The fall takes about 0.5 s, or 50 steps, which leaves around 100 steps of contact for the
    // stay count.
    Step(150);

    EXPECT_EQ(rec->enter, 1);
    EXPECT_EQ(floorRec->enter, 1);
    EXPECT_GT(rec->stay, 50);
    EXPECT_EQ(rec->exit, 0);

    const Collision& hit = rec->firstEnter;
    EXPECT_EQ(hit.gameObject, floor);
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &floor->transform());
    // Other minus this: the floor rises towards the falling box at sqrt(2 g h).
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2.0f * 9.81f * h), 0.25f);
    ASSERT_GE(hit.contactCount(), 1);
    // The normal points towards the side that receives the report: up for the box, down for the
    // floor.
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_EQ(hit.GetContact(0).thisCollider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.GetContact(0).otherCollider, floor->GetComponent<BoxCollider>());
    EXPECT_GT(hit.impulse.y, 0.0f);

    // The floor gets the same hit seen from its side, so velocity, normal and impulse all change
    // sign.
    const Collision& seen = floorRec->firstEnter;
    EXPECT_EQ(seen.gameObject, &box->gameObject());
    EXPECT_EQ(seen.rigidbody, box);
    EXPECT_NEAR(seen.relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);
    ASSERT_GE(seen.contactCount(), 1);
    EXPECT_NEAR(seen.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_LT(seen.impulse.y, 0.0f);

    // Resting: the floor carries the weight, about m g dt per step.
    EXPECT_NEAR(rec->lastStay.impulse.y, 2.0f * 9.81f * 0.01f, 0.05f);

    // Moving the box away by its transform has to end the contact, with a single exit on both
    // sides.
    box->transform().setPosition({0, 5, 0});
    Step(2);
    EXPECT_EQ(rec->exit, 1);
    EXPECT_EQ(floorRec->exit, 1);
    EXPECT_EQ(rec->lastExit.gameObject, floor);
}

TEST_F(PhysicsContacts, KinematicAndStaticPairsReportNothing) {
    Floor()->AddComponent<HitRecorder>();
    // The box's bottom face is at -0.1, inside the floor, so the silence is not for want of
    // overlap.
    Rigidbody* k = Box("kinematic", {0, 0.4f, 0});
    k->setIsKinematic(true);
    auto* rec = k->gameObject().AddComponent<HitRecorder>();
    Step(20);
    EXPECT_EQ(rec->enter, 0);
}

TEST_F(PhysicsContacts, TriggerReportsEnterStayExitAndNeverPushes) {
    // The zone spans y = 4 to 6. The ball starts above it and passes right through, touching it
    // for roughly 0.3 s.
    GameObject* zone = StaticBox("zone", {0, 5, 0}, {4, 2, 4});
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    auto* zoneRec = zone->AddComponent<HitRecorder>();
    GameObject* ball = engine.CreateGameObject("ball");
    ball->transform().setPosition({0, 8, 0});
    ball->AddComponent<SphereCollider>()->setRadius(0.25f);
    auto* rb = ball->AddComponent<Rigidbody>();
    auto* ballRec = ball->AddComponent<HitRecorder>();
    Step(150);
    // After 1.5 s of free fall from 8 m the ball is far below the zone, untouched.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 1.5f, 0.2f);
    EXPECT_EQ(zoneRec->triggerEnter, 1);
    EXPECT_GT(zoneRec->triggerStay, 3);
    EXPECT_EQ(zoneRec->triggerExit, 1);
    EXPECT_EQ(ballRec->triggerEnter, 1);
    EXPECT_EQ(ballRec->triggerExit, 1);
    ASSERT_EQ(zoneRec->triggerOthers.size(), 1u);
    EXPECT_EQ(zoneRec->triggerOthers[0], ball->GetComponent<SphereCollider>());
    EXPECT_EQ(ballRec->triggerOthers[0], zone->GetComponent<BoxCollider>());
    // A trigger pair must raise trigger callbacks only, never the collision ones.
    EXPECT_EQ(zoneRec->enter + ballRec->enter, 0);
}

TEST_F(PhysicsContacts, KinematicBodyEntersAStaticTriggerButTwoStaticsNeverMeet) {
    GameObject* zone = StaticBox("zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    auto* zoneRec = zone->AddComponent<HitRecorder>();
    // Overlaps the zone from the start but has no body, so this pair must stay silent.
    StaticBox("wall", {0.5f, 0, 0}, {1, 1, 1});
    Rigidbody* k = Box("bone", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
    k->setIsKinematic(true);
    Step(2);
    EXPECT_EQ(zoneRec->triggerEnter, 0);
    // A kinematic body moved by its transform still has to be noticed as entering.
    k->transform().setPosition({0, 0, 0});
    Step(2);
    EXPECT_EQ(zoneRec->triggerEnter, 1);
    ASSERT_EQ(zoneRec->triggerOthers.size(), 1u);
    EXPECT_EQ(zoneRec->triggerOthers[0], k->GetComponent<BoxCollider>());
}

TEST_F(PhysicsContacts, TriggerChildOfABodyReportsToTheBodysObject) {
    Floor();
    Rigidbody* rb = Box("carrier", {0, 3, 0});
    auto* rec = rb->gameObject().AddComponent<HitRecorder>();
    GameObject* sensor = engine.CreateGameObject("sensor", &rb->transform());
    auto* s = sensor->AddComponent<SphereCollider>();
    // The sensor is larger than the box around whose centre it sits, so it overlaps the carrier's
    // own collider at all times. A report of that overlap would raise the enter count to 2.
    s->setRadius(1.5f);
    s->setIsTrigger(true);
    Step(150);
    // The sensor reaches the floor; the carrier's object hears of it, and it never touches its own
    // body.
    ASSERT_EQ(rec->triggerEnter, 1);
    EXPECT_EQ(rec->triggerOthers[0]->gameObject().name, "Floor");
    // The box rests on its own bottom face; a sensor that pushed would hold it up at 1.5.
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsContacts, CollisionMatrixLetsTwoLayersPassThrough) {
    const int ragdoll = Layers::FirstGameLayer;
    Floor();
    Rigidbody* box = Box("box", {0, 2, 0});
    box->gameObject().layer = ragdoll;
    world.SetLayerCollision(ragdoll, 0, false);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(0, ragdoll));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(0, 0));
    Step(100);
    EXPECT_LT(box->transform().position().y, 0.0f);

    // Turned back on (and moved above the floor again) the box lands.
    world.SetLayerCollision(ragdoll, 0, true);
    box->transform().setPosition({0, 2, 0});
    box->setVelocity({});
    Step(120);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
}

// A held body let go onto another layer in the same frame, the layer set before or after
// the switch, is filed under the layer it ends with: it falls through a floor that layer
// ignores, and it lands on one the layer meets.
TEST_F(PhysicsContacts, BodyLetGoOntoAnotherLayerCollidesAsThatLayer) {
    const int ghost = Layers::FirstGameLayer;
    world.SetLayerCollision(ghost, 0, false);
    Floor();
    struct Case {
        int from, to;
        bool layerFirst, fallsThrough;
    };
    const Case cases[] = {{0, ghost, true, true},
                          {0, ghost, false, true},
                          {ghost, 0, true, false},
                          {ghost, 0, false, false}};
    float x = -8.0f;
    for (const Case& c : cases) {
        Rigidbody* box = Box("box", {x += 4.0f, 1.0f, 0});
        box->gameObject().layer = c.from;
        box->setIsKinematic(true);
        Step();
        if (c.layerFirst) box->gameObject().layer = c.to;
        box->setIsKinematic(false);
        if (!c.layerFirst) box->gameObject().layer = c.to;
        Step(80);
        if (c.fallsThrough)
            EXPECT_LT(box->transform().position().y, -1.0f) << "layer first " << c.layerFirst;
        else
            EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f)
                << "layer first " << c.layerFirst;
    }
}

TEST_F(PhysicsContacts, ChangingAnObjectsLayerRefiltersItsPairs) {
    const int ragdoll = Layers::FirstGameLayer;
    world.SetLayerCollision(ragdoll, 0, false);
    Floor();
    Rigidbody* box = Box("box", {0, 2, 0});
    Step(100);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    box->gameObject().layer = ragdoll;
    Step(60);
    EXPECT_LT(box->transform().position().y, 0.0f);
}

// Bounciness of both sides, the combine mode set on the box, and whether the box should rebound.
struct MaterialCase {
    const char* name;
    float boxBounce, floorBounce;
    PhysicMaterialCombine combine;
    bool bounces;
};

class PhysicsMaterials : public PhysicsFixture,
                         public ::testing::WithParamInterface<MaterialCase> {};

// Only the box's combine mode is set; the floor keeps its default, so the results show that the
// box's choice decides for the pair.
TEST_P(PhysicsMaterials, BouncinessCombinesByTheStrongerMode) {
    const MaterialCase& c = GetParam();
    GameObject* floor = Floor();
    floor->GetComponent<BoxCollider>()->material.bounciness = c.floorBounce;
    Rigidbody* box = Box("ball", {0, 2.5f, 0});
    // Keeps the box from tipping, so the height of its centre measures the bounce alone.
    box->setConstraints(kFreezeRotation);
    auto& m = box->GetComponent<BoxCollider>()->material;
    m.bounciness = c.boxBounce;
    m.bounceCombine = c.combine;
    float best = 0.0f;
    bool landed = false;
    for (int i = 0; i < 200; ++i) {
        Step(1);
        float y = box->transform().position().y;
        // The peak is tracked only after touchdown, otherwise the starting height of 2.5 would
        // count as a bounce.
        if (y < 0.6f) landed = true;
        if (landed) best = std::max(best, y);
    }
    // The bottom face falls 2 m, so at 0.9 the rebound is about 0.81 × 2 = 1.6 m and the centre
    // reaches about 2.1. Without bounce it stays near 0.5.
    if (c.bounces)
        EXPECT_GT(best, 1.5f) << c.name;
    else
        EXPECT_LT(best, 0.6f) << c.name;
}

// 0.9 against 0 gives 0.9 for maximum but 0 for minimum and multiply; average is tried with equal
// values, where it returns 0.9 or 0.
INSTANTIATE_TEST_SUITE_P(
    Combine, PhysicsMaterials,
    ::testing::Values(MaterialCase{"maximum", 0.9f, 0.0f, PhysicMaterialCombine::Maximum, true},
                      MaterialCase{"minimum", 0.9f, 0.0f, PhysicMaterialCombine::Minimum, false},
                      MaterialCase{"multiply", 0.9f, 0.0f, PhysicMaterialCombine::Multiply, false},
                      MaterialCase{"average", 0.9f, 0.9f, PhysicMaterialCombine::Average, true},
                      MaterialCase{"none", 0.0f, 0.0f, PhysicMaterialCombine::Average, false}));

TEST_F(PhysicsContacts, FrictionDecidesHowFarASlidingBoxGoes) {
    // Runs one slide in an engine of its own, so neither run can touch the other's objects, and
    // returns the distance covered in one second.
    auto slide = [&](float friction) {
        Engine e;
        PhysicsWorld& w = PhysicsWorld::Get(e);
        (void)w;
        GameObject* floor = e.CreateGameObject("floor");
        floor->transform().setPosition({0, -0.5f, 0});
        auto* fc = floor->AddComponent<BoxCollider>();
        fc->setSize({100, 1, 100});
        fc->material.dynamicFriction = friction;
        GameObject* g = e.CreateGameObject("box");
        g->transform().setPosition({0, 0.5f, 0});
        auto* c = g->AddComponent<BoxCollider>();
        // Both sides get the same friction, so averaging, multiplying or taking either extreme
        // gives the same value for 0 and for 1.
        c->material.dynamicFriction = friction;
        auto* rb = g->AddComponent<Rigidbody>();
        rb->setVelocity({5, 0, 0});
        for (int i = 0; i < 100; ++i) e.Frame(0.01f);
        return g->transform().position().x;
    };
    float slippery = slide(0.0f), rough = slide(1.0f);
    // Without friction nothing slows the box: 5 m/s for 1 s is 5 m.
    EXPECT_NEAR(slippery, 5.0f, 0.1f);
    // mu g = 9.81 m/s^2 stops 5 m/s over about 1.27 m (the solver's box-shaped cone grips a little
    // harder).
    EXPECT_GT(rough, 0.8f);
    EXPECT_LT(rough, 1.4f);
}

TEST_F(PhysicsContacts, DestroyedBodyStopsReportingAndLeavesTheWorldWhole) {
    GameObject* floor = Floor();
    auto* floorRec = floor->AddComponent<HitRecorder>();
    // Starts with its bottom face on the floor, so contact is made within the first few steps.
    Rigidbody* box = Box("box", {0, 0.5f, 0});
    auto* rec = box->gameObject().AddComponent<HitRecorder>();
    Step(10);
    ASSERT_EQ(floorRec->enter, 1);
    // A Ref turns false once its component is destroyed, so it can be tested after rec itself has
    // become dangling.
    Ref<HitRecorder> gone(rec);
    engine.Destroy(&box->gameObject());
    Step(1);
    EXPECT_FALSE(gone);
    // The floor has no Rigidbody and is not counted as a body.
    EXPECT_EQ(world.bodyCount(), 0);
    int stays = floorRec->stay;
    Step(10);
    EXPECT_EQ(floorRec->stay, stays);
    // Destroying one side ends the contact without an exit report, so code that counts touches
    // must not rely on getting one.
    EXPECT_EQ(floorRec->exit, 0);
    // The world goes on: a new box still lands.
    Rigidbody* next = Box("next", {0, 2, 0});
    Step(100);
    EXPECT_NEAR(next->transform().position().y, 0.5f, 0.03f);
}

// A pair that stays in touch while one side's collider is swapped reports the new collider.
TEST_F(PhysicsContacts, SwappedColliderOfATouchingPairIsTheOneReported) {
    GameObject* floor = Floor();
    auto* floorRec = floor->AddComponent<HitRecorder>();
    Rigidbody* box = Box("box", {0, 0.5f, 0});
    auto* rec = box->gameObject().AddComponent<HitRecorder>();
    Step(10);
    ASSERT_EQ(floorRec->enter, 1);
    GameObject* child = engine.CreateGameObject("shell", &box->transform());
    auto* shell = child->AddComponent<BoxCollider>();
    engine.Destroy(box->GetComponent<BoxCollider>());
    Step(1);
    const int stays = floorRec->stay;
    Step(5);
    EXPECT_EQ(floorRec->stay, stays + 5);
    EXPECT_EQ(floorRec->lastStay.collider, shell);
    EXPECT_EQ(floorRec->lastStay.gameObject, &box->gameObject());
    ASSERT_GE(rec->lastStay.contactCount(), 1);
    EXPECT_EQ(rec->lastStay.GetContact(0).thisCollider, shell);
    EXPECT_EQ(floorRec->exit, 0);
}

// Destroys whatever it touches from inside the callback.
struct Destroyer : Behaviour<Destroyer> {
    int hits = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        // Switches the other object off but leaves it in existence, so the remaining reports of
        // the same step still refer to a live object.
        c.gameObject->SetActive(false);
    }
};

TEST_F(PhysicsContacts, CallbacksMayDisableTheOtherSide) {
    Floor();
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 3; ++i) {
        // The boxes stand 2 m apart and fall the same 0.1 m, so they reach the floor in the same
        // step without touching each other.
        Rigidbody* b = Box("box" + std::to_string(i), {i * 2.0f, 0.6f, 0});
        b->gameObject().AddComponent<Destroyer>();
        boxes.push_back(b);
    }
    Step(20);
    // The first box's hook switched the floor off; the others still hear of the step's contact.
    EXPECT_EQ(boxes[0]->GetComponent<Destroyer>()->hits, 1);
    // The three boxes remain; the inactive floor no longer counts, though it was not destroyed.
    EXPECT_EQ(world.colliderCount(), 3);
    Step(40);
    // With the floor off, the boxes fall on through the place where it was.
    EXPECT_LT(boxes[1]->transform().position().y, 0.0f);
}

}  // namespace

namespace {

// Hears enters and exits only.
struct EnterCounter : Behaviour<EnterCounter> {
    int enter = 0, exit = 0;
    void OnCollisionEnter(const Collision&) override { ++enter; }
    void OnCollisionExit(const Collision&) override { ++exit; }
};

// Hears stays through the class it derives from.
struct DerivedRecorder : Behaviour<DerivedRecorder, HitRecorder> {};

// Stays are built only for a side that listens to them; enters and exits go to both sides
// whatever they listen to, and a listener inherited from a base class still counts.
TEST_F(PhysicsContacts, StaysReachOnlyTheSidesThatListenToThem) {
    EXPECT_FALSE(EnterCounter().hearsCollisionStay());
    EXPECT_TRUE(HitRecorder().hearsCollisionStay());
    EXPECT_TRUE(DerivedRecorder().hearsCollisionStay());

    GameObject* floor = Floor();
    auto* floorCounter = floor->AddComponent<EnterCounter>();
    Rigidbody* box = Box("box", {0, 0.5f, 0});
    auto* boxRec = box->gameObject().AddComponent<DerivedRecorder>();
    Step(50);
    EXPECT_EQ(floorCounter->enter, 1);
    EXPECT_EQ(boxRec->enter, 1);
    EXPECT_GT(boxRec->stay, 40);
    EXPECT_EQ(boxRec->lastStay.gameObject, floor);
    EXPECT_GE(boxRec->lastStay.contactCount(), 1);
    EXPECT_NEAR(boxRec->lastStay.GetContact(0).normal.y, 1.0f, 1e-3f);

    box->transform().setPosition({0, 5, 0});
    Step(2);
    EXPECT_EQ(floorCounter->exit, 1);
    EXPECT_EQ(boxRec->exit, 1);
}

}  // namespace

namespace {

// Lifted a few centimetres, the box is still within the broadphase's fattened boxes of the
// floor but out of contact reach: it must leave, drift nowhere, and touch again when lowered.
TEST_F(PhysicsContacts, ABodyLiftedJustOutOfReachLeavesAndComesBack) {
    GameObject* floor = Floor();
    Rigidbody* box = Box("box", {0, 0.5f, 0});
    auto* rec = box->gameObject().AddComponent<HitRecorder>();
    Step(50);
    ASSERT_EQ(rec->enter, 1);
    ASSERT_EQ(rec->lastStay.gameObject, floor);

    box->setUseGravity(false);
    box->setVelocity({0, 0, 0});
    box->setAngularVelocity({0, 0, 0});
    const Vector3 lifted = box->transform().position() + Vector3(0, 0.06f, 0);
    box->transform().setPosition(lifted);
    const int staysBefore = rec->stay;
    Step(5);
    EXPECT_EQ(rec->exit, 1);
    EXPECT_EQ(rec->stay, staysBefore) << "a stale contact kept the pair touching";
    EXPECT_NEAR((box->transform().position() - lifted).magnitude(), 0.0f, 1e-3f);

    box->setUseGravity(true);
    Step(30);
    EXPECT_EQ(rec->enter, 2);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
}

}  // namespace
