#include <cmath>
#include <limits>
#include <thread>

#include "platform/physics/PhysicsFixture.h"

using namespace ty;
using namespace ty::test;

namespace {

using PhysicsBodies = PhysicsFixture;

// The fall of 2.5 m takes about 0.7 s, which leaves more than a second of the 200 steps for
// settling. A unit box rests with its centre half a metre above the floor.
TEST_F(PhysicsBodies, DroppedBoxComesToRestOnTheFloor) {
    Floor();
    Rigidbody* box = Box("box", {0, 3, 0});
    Step(200);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-3f);
    EXPECT_LT(box->velocity().magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(box->transform().rotation(), Quaternion::identity()), 0.5f);
}

struct ShapeCase {
    const char* name;
    ColliderShape shape;
    Vector3 scale;
    int direction;  // capsules
    // Expected height of the object's origin once the shape has settled on the floor at y = 0.
    float restY;
};

class PhysicsRestHeight : public PhysicsFixture, public ::testing::WithParamInterface<ShapeCase> {};

// Scale reaches every shape: each case rests with its lowest point on the floor.
TEST_P(PhysicsRestHeight, ShapeTakesTheTransformScale) {
    const ShapeCase& c = GetParam();
    Floor();
    GameObject* g = engine.CreateGameObject(c.name);
    g->transform().setPosition({0, 4, 0});
    g->transform().setLocalScale(c.scale);
    switch (c.shape) {
        case ColliderShape::Box:
            g->AddComponent<BoxCollider>();
            break;
        case ColliderShape::Sphere:
            g->AddComponent<SphereCollider>();
            break;
        case ColliderShape::Capsule:
            g->AddComponent<CapsuleCollider>()->setDirection(c.direction);
            break;
        // Adds no collider. None of the cases below uses a mesh, which is tested separately
        // further down.
        case ColliderShape::Mesh:
            break;
    }
    auto* rb = g->AddComponent<Rigidbody>();
    // With rotation frozen a standing capsule cannot topple, so the resting height depends on the
    // shape and scale alone.
    rb->setConstraints(kFreezeRotation);
    Step(250);
    EXPECT_NEAR(g->transform().position().y, c.restY, 0.03f) << c.name;
}

// A box rests at half its scaled height, so 3 gives 1.5. A sphere of radius 0.5 scaled by (2, 1,
// 1) rests at 1, which shows that the largest axis sets its radius. The capsule's half height is 1
// when standing along y and doubles with a y scale of 2; lying along x it rests on its radius of
// 0.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsRestHeight,
    ::testing::Values(ShapeCase{"box", ColliderShape::Box, {1, 1, 1}, 1, 0.5f},
                      ShapeCase{"tallBox", ColliderShape::Box, {1, 3, 1}, 1, 1.5f},
                      ShapeCase{"sphere", ColliderShape::Sphere, {1, 1, 1}, 1, 0.5f},
                      ShapeCase{"bigSphere", ColliderShape::Sphere, {2, 1, 1}, 1, 1.0f},
                      ShapeCase{"standingCapsule", ColliderShape::Capsule, {1, 1, 1}, 1, 1.0f},
                      ShapeCase{"lyingCapsule", ColliderShape::Capsule, {1, 1, 1}, 0, 0.5f},
                      ShapeCase{"stretchedCapsule", ColliderShape::Capsule, {1, 2, 1}, 1, 2.0f}));

struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one 0.01 s step, mass 2, value 10 along x
};

class PhysicsForceModes : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForceModes, GiveTheRightVelocityChange) {
    Rigidbody* rb = Box("box", {0, 5, 0}, {1, 1, 1}, 2.0f);
    rb->setUseGravity(false);
    Step(1);
    // The mode decides whether mass and step length count. For 10 on 2 kg over 0.01 s, Force gives
    // 10 / 2 * 0.01 = 0.05, Acceleration 10 * 0.01 = 0.1, Impulse 10 / 2 = 5 and VelocityChange
    // 10.
    rb->AddForce({10, 0, 0}, GetParam().mode);
    Step(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, PhysicsForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.05f},
                                           ForceCase{ForceMode::Acceleration, 0.1f},
                                           ForceCase{ForceMode::Impulse, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(PhysicsBodies, TorquesAndOffCentreForcesSpinAboutTheCentreOfMass) {
    // A unit cube of 2 kg has I = m (1 + 1) / 12 = 1/3 about each axis.
    Rigidbody* rb = Box("box", {0, 5, 0}, {1, 1, 1}, 2.0f);
    rb->setUseGravity(false);
    rb->setAngularDrag(0.0f);
    Step(1);
    rb->AddTorque({0, 1, 0}, ForceMode::Impulse);
    // Read without a step, since an impulse changes the velocity at once: 1 divided by 1/3 is 3
    // rad/s. VelocityChange, tried next, ignores the inertia and gives exactly the 2 asked for.
    EXPECT_NEAR(rb->angularVelocity().y, 3.0f, 0.01f);
    rb->setAngularVelocity({});
    rb->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->angularVelocity().y, 2.0f, 1e-4f);
    rb->setAngularVelocity({});

    // An impulse at the +x face along +z: linear 1/m, angular r x J / I.
    rb->AddForceAtPosition({0, 0, 1}, rb->worldCenterOfMass() + Vector3(0.5f, 0, 0),
                           ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().z, 0.5f, 1e-4f);
    // With r = (0.5, 0, 0) and J = (0, 0, 1), r x J is (0, -0.5, 0), and dividing by 1/3 gives
    // -1.5.
    EXPECT_NEAR(rb->angularVelocity().y, -1.5f, 0.01f);
}

TEST_F(PhysicsBodies, DragSlowsByOneOverOnePlusDragTimesStep) {
    Rigidbody* rb = Box("box", {0, 5, 0});
    rb->setUseGravity(false);
    rb->setDrag(1.0f);
    rb->setVelocity({10, 0, 0});
    Step(100);
    // The expected speed is 10 / 1.01^100, about 3.70. Multiplying by 1 - 0.01 each step would
    // give 3.66 and fall outside the margin.
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / 1.01f, 100.0f), 0.02f);
}

TEST_F(PhysicsBodies, CentreOfMassMovesThePivotButNotTheTransform) {
    Rigidbody* rb = Box("box", {0, 5, 0});
    rb->setUseGravity(false);
    Step(1);
    // The new centre of mass is in local space, so with the body at (0, 5, 0) it lies at (1, 5, 0)
    // in the world. The transform must not jump when it changes.
    rb->setCenterOfMass({1, 0, 0});
    EXPECT_EQ(rb->centerOfMass(), Vector3(1, 0, 0));
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rb->transform().position().x, 0.0f, 1e-5f);

    rb->setAngularVelocity({0, 0, 1});
    // The Transform's origin sits 1 m on -x from the pivot: w x r = (0,0,1) x (-1,0,0).
    Vector3 v = rb->GetPointVelocity(rb->transform().position());
    EXPECT_NEAR(v.y, -1.0f, 1e-4f);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);

    // A quarter turn about the pivot carries the origin from (0,5) to (1,4).
    rb->setAngularDrag(0.0f);
    // A quarter turn per second for 100 steps. Drag is off because a slowed spin would stop short
    // of the full 90 degrees.
    rb->setAngularVelocity({0, 0, 3.14159265f / 2.0f});
    Step(100);
    EXPECT_NEAR(rb->transform().position().x, 1.0f, 0.02f);
    EXPECT_NEAR(rb->transform().position().y, 4.0f, 0.02f);
}

TEST_F(PhysicsBodies, KinematicBodyFollowsItsTransformAndPushesADynamicOne) {
    Floor();
    Rigidbody* pusher = Box("pusher", {-2, 0.5f, 0});
    pusher->setIsKinematic(true);
    Rigidbody* box = Box("box", {0, 0.5f, 0});
    box->GetComponent<BoxCollider>()->material.dynamicFriction = 0.2f;
    Step(20);
    // The pusher moves 150 * 0.02 = 3 m, from -2 to 1, at 2 m/s. Its front face ends at 1.5, so a
    // unit box pushed ahead of it has its centre near 2; the 1.9 bound allows a little overlap.
    // The box is first touched after 1 m, when the pusher's face meets its side.
    for (int i = 0; i < 150; ++i) {
        pusher->transform().setPosition(pusher->transform().position() + Vector3(0.02f, 0, 0));
        Step(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-5f);
    // The body's own position must agree with the transform that drives it.
    EXPECT_NEAR(pusher->position().x, 1.0f, 1e-4f);
    // The box was shoved ahead of the pusher's face.
    EXPECT_GT(box->transform().position().x, 1.9f);
}

TEST_F(PhysicsBodies, SwitchingToDynamicStartsFromRestAndFalls) {
    Rigidbody* rb = Box("bone", {0, 5, 0});
    rb->setIsKinematic(true);
    Step(10);
    // Moving 1 m within one 0.01 s step amounts to 100 m/s for a kinematic body. If that speed
    // survived the switch to dynamic, the body would shoot upwards instead of falling from rest.
    rb->transform().setPosition({0, 6, 0});  // a big kinematic move
    Step(1);
    EXPECT_NEAR(rb->transform().position().y, 6.0f, 1e-5f);
    rb->setIsKinematic(false);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 1e-5f);
    Step(10);
    EXPECT_LT(rb->transform().position().y, 6.0f);
    // Ten steps of gravity give about -0.98 m/s.
    EXPECT_LT(rb->velocity().y, -0.5f);
}

TEST_F(PhysicsBodies, MovedTransformTeleportsADynamicBody) {
    Floor();
    Rigidbody* rb = Box("box", {0, 0.5f, 0});
    Step(20);
    // Writing the transform of a dynamic body moves the body itself; the next step must not
    // overwrite the new place with the old one. A single step of gravity lowers it by about a
    // millimetre.
    rb->transform().setPosition({5, 3, 0});
    Step(1);
    EXPECT_NEAR(rb->transform().position().x, 5.0f, 1e-3f);
    EXPECT_GT(rb->transform().position().y, 2.9f);
    // On this dynamic body MovePosition also covers the whole distance, 10 m here, in one step.
    rb->MovePosition({-5, 0.5f, 0});
    Step(1);
    EXPECT_NEAR(rb->transform().position().x, -5.0f, 1e-3f);
}

// Writing a parent's transform carries its children along. If the child were written first, the
// parent's fall of about 1.2 m would be added to it a second time and the heights would no longer
// match.
TEST_F(PhysicsBodies, NestedDynamicBodiesWriteBackParentsFirst) {
    // A parent body with a child body: both fall freely and must both end where physics put them.
    Rigidbody* parent = Box("parent", {0, 10, 0});
    GameObject* child = engine.CreateGameObject("child", &parent->transform());
    child->transform().setLocalPosition({3, 0, 0});
    child->AddComponent<BoxCollider>();
    auto* crb = child->AddComponent<Rigidbody>();
    crb->setVelocity({0, 0, 2});
    Step(50);
    // Free fall for 0.5 s: both drop the same; only the child drifts along z.
    EXPECT_NEAR(parent->transform().position().y, child->transform().position().y, 1e-3f);
    EXPECT_NEAR(child->transform().position().z, 1.0f, 0.02f);
    EXPECT_NEAR(parent->transform().position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(child->transform().position().x, 3.0f, 1e-3f);
}

// The root has a Rigidbody but no collider of its own, so its shape comes entirely from the foot.
// Collision messages go to the recorder on the root, while the contact names the foot's box. The
// floor has no body, hence a count of 1.
TEST_F(PhysicsBodies, ChildCollidersFormOneBodyAndRestOnTheLowestOne) {
    Floor();
    GameObject* root = engine.CreateGameObject("root");
    root->transform().setPosition({0, 3, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->setConstraints(kFreezeRotation);
    GameObject* foot = engine.CreateGameObject("foot", &root->transform());
    foot->transform().setLocalPosition({0, -1, 0});
    auto* footBox = foot->AddComponent<BoxCollider>();
    footBox->setSize({0.5f, 0.5f, 0.5f});
    auto* rec = root->AddComponent<HitRecorder>();
    Step(250);
    // The foot's bottom is 1.25 m below the root.
    EXPECT_NEAR(root->transform().position().y, 1.25f, 0.03f);
    EXPECT_EQ(footBox->attachedRigidbody(), rb);
    ASSERT_GE(rec->enter, 1);
    ASSERT_FALSE(rec->lastEnter.contacts.empty());
    EXPECT_EQ(rec->lastEnter.contacts[0].thisCollider, footBox);
    EXPECT_EQ(world.bodyCount(), 1);
}

TEST_F(PhysicsBodies, DisabledColliderLetsABodyFallThrough) {
    GameObject* floor = Floor();
    Rigidbody* box = Box("box", {0, 2, 0});
    Step(100);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    // A body at rest on a collider must notice when that collider goes. Half a second of free fall
    // covers about 1.2 m and takes the box from 0.5 to below zero.
    floor->GetComponent<BoxCollider>()->setEnabled(false);
    Step(50);
    EXPECT_LT(box->transform().position().y, 0.0f);
}

TEST_F(PhysicsBodies, InstantiatedCopyGetsItsOwnBody) {
    Rigidbody* original = Box("box", {0, 5, 0});
    original->setUseGravity(false);
    Step(1);
    Rigidbody* copy = engine.Instantiate(*original, Vector3(3, 5, 0), Quaternion::identity());
    ASSERT_NE(copy, original);
    // The copy has not been through a step yet, and the velocity given here must still count: 4
    // m/s over 0.1 s is 0.4 m. The original has to stay where it is, so the two cannot share a
    // body.
    copy->AddForce({0, 0, 4}, ForceMode::VelocityChange);
    Step(10);
    EXPECT_EQ(world.bodyCount(), 2);
    EXPECT_NEAR(copy->transform().position().z, 0.4f, 1e-3f);
    EXPECT_NEAR(copy->transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(original->transform().position().z, 0.0f, 1e-5f);
    EXPECT_NEAR(original->velocity().magnitude(), 0.0f, 1e-5f);
}

// A template carries the same components as a live object but must not enter the simulation. The
// count stays 0 until a copy is instantiated, and the copy then falls and lands as usual.
TEST_F(PhysicsBodies, TemplateCopiesSimulateAndTemplatesDoNot) {
    GameObject* tpl = engine.templates().Create("crate");
    tpl->AddComponent<BoxCollider>();
    tpl->AddComponent<Rigidbody>();
    Floor();
    Step(1);
    EXPECT_EQ(world.bodyCount(), 0);
    GameObject* a = engine.Instantiate(*tpl, Vector3(0, 2, 0), Quaternion::identity());
    Step(150);
    EXPECT_EQ(world.bodyCount(), 1);
    EXPECT_NEAR(a->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsBodies, GravityVectorIsTheWorlds) {
    world.setGravity({0, 0, 5});
    Rigidbody* rb = Box("box", {0, 0, 0});
    Step(100);
    // One second at 5 m/s2 gives 5 m/s along z, and y must show no trace of the usual downward
    // pull.
    EXPECT_NEAR(rb->velocity().z, 5.0f, 0.01f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
}

TEST_F(PhysicsBodies, SleepStopsABodyAndWakeUpResumes) {
    Rigidbody* rb = Box("box", {0, 5, 0});
    Step(5);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    // The body hangs in mid-air with gravity on, so a sleeping body must be skipped by the step
    // and not woken by it. Once awake it falls about 5 cm in ten steps, well past the 1 cm bound.
    Step(10);
    EXPECT_TRUE(rb->IsSleeping());
    float y = rb->transform().position().y;
    rb->WakeUp();
    Step(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(rb->transform().position().y, y - 0.01f);
}

TEST_F(PhysicsBodies, StaticMeshColliderHoldsABoxBakedOnAnotherThread) {
    // A 20 m square of two triangles, baked off the main thread and swapped in.
    ColliderMesh quad;
    quad.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // The winding sets the facing: for 0, 2, 1 the cross product of the edges 0 to 2 and 0 to 1
    // points along +y. Swapping two indices would turn a triangle face down, and the ray and the
    // box would go through it.
    quad.indices = {0, 2, 1, 0, 3, 2};
    std::shared_ptr<BakedMesh> baked;
    std::thread worker([&] { baked = MeshCollider::Bake(quad); });
    // The join must come before baked is read, because the worker writes that variable.
    worker.join();
    ASSERT_TRUE(baked);
    EXPECT_EQ(baked->triangleCount(), 2);
    GameObject* ground = engine.CreateGameObject("ground");
    ground->AddComponent<MeshCollider>()->SetBakedMesh(baked);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(world, {3, 5, 3}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // Its triangles face up; a ray from below passes through.
    EXPECT_FALSE(Physics::Raycast(world, {3, -5, 3}, {0, 1, 0}, hit));
    Rigidbody* box = Box("box", {0, 2, 0});
    Step(150);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsBodies, ConvexMeshColliderOnADynamicBody) {
    Floor();
    auto cube = std::make_shared<ColliderMesh>();
    // Bits 0, 1 and 2 of i choose the sign of x, y and z, so i = 5 gives (0.5, -0.5, 0.5). The
    // index list below refers to corners by this numbering, two triangles for each of the six
    // faces.
    for (int i = 0; i < 8; ++i)
        cube->vertices.push_back(
            {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    cube->indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                     2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    GameObject* g = engine.CreateGameObject("hull");
    g->transform().setPosition({0, 3, 0});
    auto* mc = g->AddComponent<MeshCollider>();
    mc->setConvex(true);
    mc->setSharedMesh(cube);
    g->AddComponent<Rigidbody>();
    Step(200);
    EXPECT_NEAR(g->transform().position().y, 0.5f, 0.03f);
}

// A convex hull is pulled in by its margin: its faces stay where the mesh has them, for a
// big piece, a single voxel and a stretched one alike.
TEST_F(PhysicsBodies, ConvexHullKeepsTheMeshSize) {
    auto cube = std::make_shared<ColliderMesh>();
    for (int i = 0; i < 8; ++i)
        cube->vertices.push_back(
            {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    cube->indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                     2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    const Vector3 scales[] = {{1, 1, 1}, {0.1f, 0.1f, 0.1f}, {0.3f, 0.1f, 0.6f}};
    Floor();
    float x = -10.0f;
    for (Vector3 s : scales) {
        SCOPED_TRACE(s.x);
        x += 4.0f;
        GameObject* fixed = engine.CreateGameObject("fixed hull");
        fixed->transform().setPosition({x, 5, 0});
        fixed->transform().setLocalScale(s);
        auto* mc = fixed->AddComponent<MeshCollider>();
        mc->setConvex(true);
        mc->setSharedMesh(cube);
        GameObject* loose = engine.CreateGameObject("loose hull");
        loose->transform().setPosition({x, 1, 2});
        loose->transform().setLocalScale(s);
        auto* lc = loose->AddComponent<MeshCollider>();
        lc->setConvex(true);
        lc->setSharedMesh(cube);
        loose->AddComponent<Rigidbody>();
        Step(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(world, {x, 9, 0}, {0, -1, 0}, hit));
        EXPECT_NEAR(hit.point.y, 5 + 0.5f * s.y, 2e-3f);
        ASSERT_TRUE(Physics::Raycast(world, {x + 3, 5, 0}, {-1, 0, 0}, hit));
        EXPECT_NEAR(hit.point.x, x + 0.5f * s.x, 2e-3f);
        // On its side, its depth is its height.
        GameObject* side = engine.Instantiate(*loose, {x, 1, -2}, Quaternion::Euler(90, 0, 0));
        Step(200);
        EXPECT_NEAR(loose->transform().position().y, 0.5f * s.y, 6e-3f);
        EXPECT_NEAR(side->transform().position().y, 0.5f * s.z, 6e-3f);
    }
}

// A piece whose hull is no box (an L of three voxels: its hull is a five-sided prism) keeps
// its faces where the mesh has them too, the slanted one included.
TEST_F(PhysicsBodies, NonBoxHullKeepsItsFaces) {
    auto ell = std::make_shared<ColliderMesh>();
    const float outline[5][2] = {{0, 0}, {1, 0}, {1, 0.5f}, {0.5f, 1}, {0, 1}};
    for (float z : {0.0f, 0.5f})
        for (auto& xy : outline) ell->vertices.push_back({xy[0], xy[1], z});
    for (int i = 1; i + 1 < 5; ++i) {
        ell->indices.insert(ell->indices.end(), {0u, uint32_t(i + 1), uint32_t(i)});
        ell->indices.insert(ell->indices.end(), {5u, uint32_t(5 + i), uint32_t(6 + i)});
    }
    for (uint32_t i = 0; i < 5; ++i) {
        uint32_t j = (i + 1) % 5;
        ell->indices.insert(ell->indices.end(), {i, j, 5 + j, i, 5 + j, 5 + i});
    }
    for (float scale : {1.0f, 0.1f}) {
        SCOPED_TRACE(scale);
        const float x0 = scale * 20.0f;
        GameObject* g = engine.CreateGameObject("ell");
        g->transform().setPosition({x0, 5, 0});
        g->transform().setLocalScale({scale, scale, scale});
        auto* mc = g->AddComponent<MeshCollider>();
        mc->setConvex(true);
        mc->setSharedMesh(ell);
        Step(1);
        RaycastHit hit;
        const float zMid = 0.25f * scale;
        // Bullet's ray against a hull stops a few millimetres short of a face with a deep
        // margin; a hull not pulled in by its margin would be out by all of it (2 cm, 6 mm).
        const float tol = scale == 1.0f ? 6e-3f : 2e-3f;
        ASSERT_TRUE(Physics::Raycast(world, {x0 + 0.25f * scale, 9, zMid}, {0, -1, 0}, hit));
        EXPECT_NEAR(hit.point.y, 5 + scale, tol);
        ASSERT_TRUE(Physics::Raycast(world, {x0 + 3, 5 + 0.25f * scale, zMid}, {-1, 0, 0}, hit));
        EXPECT_NEAR(hit.point.x, x0 + scale, tol);
        // Down onto the slant at x = 0.75: it is at y = 0.75 (the small one's slant is all
        // rounded edge).
        if (scale < 1.0f) continue;
        ASSERT_TRUE(Physics::Raycast(world, {x0 + 0.75f * scale, 9, zMid}, {0, -1, 0}, hit));
        EXPECT_NEAR(hit.point.y, 5 + 0.75f * scale, tol);
    }
}

// A voxel piece: its hull's mesh has a corner at its child's origin and the body balances on
// the mesh's centre. The hull is where the mesh is after the centre moves, and follows the
// child when that moves against the body.
TEST_F(PhysicsBodies, LoneHullOffTheCentreOfMassStaysWhereItsMeshIs) {
    auto cube = std::make_shared<ColliderMesh>();
    for (int i = 0; i < 8; ++i)
        cube->vertices.push_back(
            {(i & 1) ? 0.4f : 0.0f, (i & 2) ? 0.2f : 0.0f, (i & 4) ? 0.6f : 0.0f});
    cube->indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                     2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    Floor();
    GameObject* piece = engine.CreateGameObject("piece");
    piece->transform().setPosition({0, 1, 0});
    GameObject* mesh = engine.CreateGameObject("mesh", &piece->transform());
    mesh->transform().setLocalPosition({-0.2f, -0.1f, -0.3f});
    auto* mc = mesh->AddComponent<MeshCollider>();
    mc->setConvex(true);
    mc->setSharedMesh(cube);
    auto* rb = piece->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    Step(1);
    RaycastHit hit;
    auto expectTopAt = [&](Vector3 from, float y) {
        ASSERT_TRUE(Physics::Raycast(world, from, {0, -1, 0}, hit));
        EXPECT_EQ(hit.rigidbody, rb);
        EXPECT_EQ(hit.collider, mc);
        // Bullet's ray against a hull stops within a few millimetres of its rounded face.
        EXPECT_NEAR(hit.point.y, y, 0.01f);
    };
    // The centre of mass sits at the mesh's corner first, then moves to its centre.
    expectTopAt({0.15f, 5, 0.25f}, 1.1f);
    rb->setCenterOfMass({0.1f, 0.0f, 0.0f});
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.1f, 1e-5f);
    expectTopAt({0.15f, 5, 0.25f}, 1.1f);
    EXPECT_FALSE(Physics::Raycast(world, {0.25f, 5, 0.25f}, {0, -1, 0}, hit, 4.5f));
    // The child moves up against the body.
    mesh->transform().setLocalPosition({-0.2f, 0.4f, -0.3f});
    Step(2);
    expectTopAt({0.15f, 5, 0.25f}, 1.6f);
    // Balanced on the mesh's centre again and let go, it lands flat on its 0.2 m side, the
    // body's origin 0.1 m above the floor less the half metre the child was lifted by.
    rb->setCenterOfMass({0.0f, 0.5f, 0.0f});
    expectTopAt({0.15f, 5, 0.25f}, 1.6f);
    rb->setUseGravity(true);
    Step(200);
    EXPECT_NEAR(piece->transform().position().y, 0.1f - 0.5f, 6e-3f);
    EXPECT_LT(Quaternion::Angle(piece->transform().rotation(), Quaternion::identity()), 0.5f);
}

TEST_F(PhysicsBodies, BadMeshIsLoggedAndNotBaked) {
    LogCapture cap;
    ColliderMesh bad;
    bad.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Index 7 points past the three vertices. The second attempt has two indices, which do not
    // make up a whole triangle. Both must yield a null result.
    bad.indices = {0, 1, 7};
    EXPECT_EQ(MeshCollider::Bake(bad), nullptr);
    EXPECT_TRUE(cap.Contains("out of range"));
    bad.indices = {0, 1};
    EXPECT_EQ(MeshCollider::Bake(bad), nullptr);
}

}  // namespace

namespace {

using ty::test::PhysicsFixture;
using PhysicsExtras = PhysicsFixture;

TEST_F(PhysicsExtras, ExplosionPushesAwayAndFadesWithDistance) {
    Rigidbody* nearBox = Box("near", {1, 0, 0});
    Rigidbody* farBox = Box("far", {0, 0, 3});
    Rigidbody* outside = Box("outside", {-6, 0, 0});
    for (Rigidbody* rb : {nearBox, farBox, outside}) rb->setUseGravity(false);
    Step(1);
    // The push fades linearly to zero at the radius of 5, measured to the body's centre: 10 * (1 -
    // 1/5) = 8 at 1 m and 10 * (1 - 3/5) = 4 at 3 m. The body 6 m away is out of reach and gets
    // nothing. Gravity is off so that these are the sole velocities.
    for (Rigidbody* rb : {nearBox, farBox, outside})
        rb->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::VelocityChange);
    EXPECT_NEAR(nearBox->velocity().x, 10.0f * (1 - 1.0f / 5), 1e-3f);
    EXPECT_NEAR(farBox->velocity().z, 10.0f * (1 - 3.0f / 5), 1e-3f);
    EXPECT_NEAR(outside->velocity().magnitude(), 0.0f, 1e-6f);
}

TEST_F(PhysicsExtras, BoundsFollowScaleAndRotation) {
    GameObject* g = StaticBox("slab", {1, 2, 3}, {2, 1, 1});
    g->transform().setLocalScale({1, 2, 1});
    g->transform().setRotation(Quaternion::Euler(0, 90, 0));
    // The bounds are read straight after the transform changes, with no step between, and must
    // already reflect them.
    Bounds b = g->GetComponent<BoxCollider>()->bounds();
    // 2 x 2 x 1 after scale, turned a quarter about y: 1 x 2 x 2 (plus nothing more than a margin).
    EXPECT_NEAR(b.center.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size.x, 1.0f, 0.02f);
    EXPECT_NEAR(b.size.y, 2.0f, 0.02f);
    EXPECT_NEAR(b.size.z, 2.0f, 0.02f);
}

TEST_F(PhysicsExtras, NonConvexMeshOnADynamicBodyFallsBackToItsHull) {
    Floor();
    auto tri = std::make_shared<ColliderMesh>();
    // A tetrahedron with its base at y = 0 and its tip at 1, so the origin lies in the base and
    // the resting height is 0, not half the shape's height.
    tri->vertices = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 1, 0}};
    tri->indices = {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0};
    // Capturing starts before the components are added, so the message is caught whether it is
    // logged on adding them or during a step.
    LogCapture cap;
    GameObject* g = engine.CreateGameObject("rock");
    g->transform().setPosition({0, 2, 0});
    g->AddComponent<MeshCollider>()->setSharedMesh(tri);
    g->AddComponent<Rigidbody>()->setConstraints(kFreezeRotation);
    Step(150);
    EXPECT_TRUE(cap.Contains("not convex"));
    EXPECT_NEAR(g->transform().position().y, 0.0f, 0.03f);
}

}  // namespace

namespace {

using PhysicsCentreOfMass = ty::test::PhysicsFixture;

TEST_F(PhysicsCentreOfMass, MovingItKeepsContactsAndTheTransform) {
    // How a car flips between its air and ground centres of mass while resting on two wheels' worth
    // of box.
    GameObject* floor = Floor();
    auto* floorRec = floor->AddComponent<HitRecorder>();
    GameObject* car = engine.CreateGameObject("car");
    car->transform().setPosition({0, 0.5f, 0});
    car->AddComponent<BoxCollider>()->setSize({2, 1, 4});
    GameObject* roof = engine.CreateGameObject("roof", &car->transform());
    roof->transform().setLocalPosition({0, 0.75f, 0});
    roof->AddComponent<BoxCollider>()->setSize({1.8f, 0.5f, 2});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->setMass(1000);
    Step(50);
    // The settled car counts as a single contact with the floor. The loop below must leave that
    // count alone; a body rebuilt for a new centre of mass would show up as an exit and another
    // enter.
    ASSERT_EQ(floorRec->enter, 1);
    for (int i = 0; i < 6; ++i) {
        // Even passes put the centre of mass at 0.5 + 0.2 = 0.7 in the world, odd ones at 0.5 -
        // 0.3 = 0.2. The small z offset on even passes would show up in the final z check if the
        // transform moved along.
        rb->setCenterOfMass(i % 2 ? Vector3(0, -0.3f, 0) : Vector3(0, 0.2f, 0.1f));
        EXPECT_NEAR(rb->worldCenterOfMass().y, 0.5f + (i % 2 ? -0.3f : 0.2f), 1e-3f);
        Step(5);
    }
    EXPECT_EQ(floorRec->enter, 1);
    EXPECT_EQ(floorRec->exit, 0);
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(car->transform().position().z, 0.0f, 0.02f);
}

TEST_F(PhysicsCentreOfMass, RigidbodyPositionTeleportsAtOnce) {
    Rigidbody* rb = Box("box", {0, 5, 0});
    rb->setUseGravity(false);
    rb->setVelocity({1, 0, 0});
    // Both the body and its transform report the new place before any step. The velocity survives
    // the teleport, so ten steps at 1 m/s carry it on to 10.1.
    rb->setPosition({10, 5, 0});
    EXPECT_NEAR(rb->position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(rb->transform().position().x, 10.0f, 1e-5f);
    Step(10);
    EXPECT_NEAR(rb->transform().position().x, 10.1f, 1e-3f);
}

}  // namespace

namespace {

using PhysicsBadInput = ty::test::PhysicsFixture;

TEST_F(PhysicsBadInput, NonFiniteForceIsLoggedAndTheBodyReset) {
    Floor();
    Rigidbody* rb = Box("box", {0, 0.5f, 0});
    Step(5);
    LogCapture cap;
    // A NaN spreads through any sum it enters, so without a reset the position would never be
    // finite again. The body has to return to where it rested, with the event logged.
    rb->AddForce({std::numeric_limits<float>::quiet_NaN(), 0, 0}, ForceMode::VelocityChange);
    Step(2);
    EXPECT_TRUE(cap.Contains("left the finite world"));
    Vector3 p = rb->transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    // And the body simulates on: lifted, it falls back.
    rb->transform().setPosition({0, 3, 0});
    Step(150);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(rb->velocity().magnitude(), 0.1f);
}

TEST_F(PhysicsBadInput, NonPositiveMassIsRefused) {
    Rigidbody* rb = Box("box", {0, 5, 0}, {1, 1, 1}, 3.0f);
    LogCapture cap;
    rb->setMass(0.0f);
    rb->setMass(-2.0f);
    // Both refused values leave the mass given at creation untouched, so the comparison can be
    // exact.
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_TRUE(cap.Contains("must be positive"));
}

}  // namespace

// A step of two boxes under a scale of 0.5: rays and a resting box find each box's top,
// and an empty list leaves nothing to collide with.
TEST_F(PhysicsBodies, BoxListColliderIsItsBoxesScaled) {
    GameObject* step = engine.CreateGameObject("step");
    step->transform().setPosition({0, 1, 0});
    step->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    auto* bl = step->AddComponent<BoxListCollider>();
    // Local tops at y = 1 (x < 0) and y = 3 (x > 0).
    bl->setBoxes(std::make_shared<const std::vector<LocalBox>>(
        std::vector<LocalBox>{{{-2, 0, 0}, {4, 2, 4}}, {{2, 1, 0}, {4, 4, 4}}}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {-1, 9, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 2e-3f);
    EXPECT_EQ(hit.collider, bl);
    ASSERT_TRUE(Physics::Raycast(world, {1, 9, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 2e-3f);
    EXPECT_NEAR(bl->bounds().min().y, 0.5f, 1e-3f);
    EXPECT_NEAR(bl->bounds().max().x, 2.0f, 1e-3f);

    Rigidbody* box = Box("box", {1, 4, 0}, {0.4f, 0.4f, 0.4f});
    Step(150);
    EXPECT_NEAR(box->transform().position().y, 2.7f, 0.03f);

    bl->setBoxes(nullptr);
    box->WakeUp();  // asleep on the step by now
    Step(60);
    EXPECT_FALSE(Physics::Raycast(world, {-1, 9, 0}, {0, -1, 0}, hit));
    EXPECT_LT(box->transform().position().y, 2.0f);
}
