// Projectiles that come back to their pool: the plunger that sticks where it
// lands and the balloons that lift what they are tied to or drift away.
#include <gtest/gtest.h>

#include "game/weapons/Balloon.h"
#include "game/weapons/BalloonGun.h"
#include "game/weapons/PlungerBullet.h"
#include "game/weapons/ProjectilePool.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"

namespace ty::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Projectiles : ::testing::Test {
    Engine e{5};
    GameObject* gun = nullptr;

    void SetUp() override {
        e.RegisterScene("P", [](Engine&) {});
        e.LoadSceneNow("P");
        gun = e.CreateGameObject("Gun");
        // The floor.
        GameObject* floor = e.CreateGameObject("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->setSize({100, 1, 100});
        e.Frame(kFrame);
    }

    // Runs until `seconds` of game time have passed since `from`.
    void RunUntil(double from, double seconds) {
        while (e.time().time - from < seconds - 1e-6) e.Frame(kFrame);
    }

    ProjectilePool* Pool(GameObject* projectile) {
        auto* pool = gun->AddComponent<ProjectilePool>();
        pool->projectileTemplate = Ref<GameObject>(projectile);
        return pool;
    }

    GameObject* PlungerTemplate() {
        GameObject* t = e.templates().Create("Plunger");
        t->AddComponent<Rigidbody>()->setMass(0.4f);
        auto* c = t->AddComponent<CapsuleCollider>();
        c->setDirection(2);
        c->setRadius(0.08f);
        c->setHeight(0.5f);
        c->setCenter({0, 0, -0.25f});
        t->AddComponent<PooledProjectile>()->lifetime = 5.0f;
        t->AddComponent<PlungerBullet>();
        return t;
    }

    GameObject* BalloonTemplate() {
        GameObject* t = e.templates().Create("Balloon");
        GameObject* knot = e.CreateGameObject("Knot", &t->transform());
        knot->transform().setLocalPosition({0, 0.66f, 0});
        GameObject* skin = e.CreateGameObject("Skin", &t->transform());
        auto* rb = t->AddComponent<Rigidbody>();
        rb->setMass(1.5f);
        rb->setDrag(2.0f);
        rb->setCenterOfMass({0, 1.0f, 0});
        auto* c = t->AddComponent<SphereCollider>();
        c->setRadius(0.3f);
        c->setCenter({0, 1.0f, 0});
        auto* j = t->AddComponent<SpringJoint>();
        j->anchor = {0, 0.66f, 0};
        j->spring = 400.0f;
        j->damper = 10.0f;
        j->maxDistance = 1.0f;
        j->setEnabled(false);
        auto* line = t->AddComponent<LineRenderer>();
        line->setEnabled(false);
        auto* b = t->AddComponent<Balloon>();
        b->_Renderer = Ref<MeshRenderer>(skin->AddComponent<MeshRenderer>());
        b->rb = Ref<Rigidbody>(rb);
        b->buoyancyForce = 25.0f;
        b->_SpringJoint = Ref<SpringJoint>(j);
        b->_Line = Ref<LineRenderer>(line);
        b->starpPoint = Ref<Transform>(&knot->transform());
        return t;
    }

    BalloonGun* Gun() {
        auto* g = gun->AddComponent<BalloonGun>();
        g->balloonTemplate = Ref<ProjectilePool>(Pool(BalloonTemplate()));
        g->_Materials = {Color::FromHex(0xFF0000), Color::FromHex(0x00FF00),
                         Color::FromHex(0x0000FF)};
        g->_currentBallon = Ref<MeshRenderer>(gun->AddComponent<MeshRenderer>());
        g->mainCamera = Ref<Transform>(&gun->transform());
        return g;
    }

    // A 1 kg crate resting on the floor at `x`.
    Rigidbody* Crate(float x) {
        GameObject* c = e.CreateGameObject("Crate");
        c->transform().setPosition({x, 0.25f, 0});
        c->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
        auto* rb = c->AddComponent<Rigidbody>();
        rb->setMass(1.0f);
        return rb;
    }
};

TEST_F(Projectiles, APlungerSticksToTheWallAndRidesWithItUntilFiveSecondsAfterFiring) {
    GameObject* wall = e.CreateGameObject("Wall");
    wall->transform().setPosition({0, 1, 6});
    wall->AddComponent<BoxCollider>()->setSize({4, 4, 1});
    ProjectilePool* pool = Pool(PlungerTemplate());

    GameObject* p = pool->Take({0, 1, 0}, Quaternion::identity());
    const double fired = e.time().time;
    p->GetComponent<Rigidbody>()->AddForce({0, 0, 0.4f * 30.0f}, ForceMode::Impulse);
    RunUntil(fired, 1.0);
    auto* plunger = p->GetComponent<PlungerBullet>();
    ASSERT_TRUE(plunger->stuck());
    EXPECT_EQ(p->transform().parent(), &wall->transform());
    // Where it touched: within one step of travel of the face.
    EXPECT_NEAR(p->transform().position().z, 5.5f, 0.3f) << "on the wall's face";
    EXPECT_GT(p->transform().forward().z, 0.99f) << "the cup faces into the wall";
    EXPECT_FALSE(p->GetComponent<Rigidbody>()->enabled());

    // Stuck, it neither falls nor bounces; moved with the wall, it goes along.
    const Vector3 at = p->transform().position();
    RunUntil(fired, 3.0);
    EXPECT_LT((p->transform().position() - at).magnitude(), 1e-4f);
    wall->transform().setPosition({0, 3, 6});
    EXPECT_NEAR(p->transform().position().y, at.y + 2.0f, 1e-4f);

    RunUntil(fired, 4.9);
    EXPECT_TRUE(p->activeSelf());
    RunUntil(fired, 5.05);
    EXPECT_FALSE(p->activeSelf()) << "gone five seconds after firing";
    EXPECT_EQ(p->transform().parent(), nullptr) << "off the wall, back in the pool";
    EXPECT_EQ(pool->active(), 0);

    // The next shot is the same plunger, armed and flying again.
    GameObject* again = pool->Take({0, 1, 0}, Quaternion::identity());
    EXPECT_EQ(again, p);
    EXPECT_EQ(pool->copies.size(), 1u);
    EXPECT_FALSE(plunger->stuck());
    EXPECT_TRUE(again->GetComponent<Rigidbody>()->enabled());
    EXPECT_TRUE(again->GetComponent<CapsuleCollider>()->enabled());
}

TEST_F(Projectiles, APlungerTouchesOnlyOnce) {
    // Sticking to the first body it meets, it does not move on to the second.
    Rigidbody* first = Crate(0.0f);
    first->transform().setPosition({0, 1, 3});
    first->setUseGravity(false);
    first->setIsKinematic(true);
    ProjectilePool* pool = Pool(PlungerTemplate());
    GameObject* p = pool->Take({0, 1, 0}, Quaternion::identity());
    p->GetComponent<Rigidbody>()->AddForce({0, 0, 12.0f}, ForceMode::Impulse);
    RunUntil(e.time().time, 0.5);
    ASSERT_TRUE(p->GetComponent<PlungerBullet>()->stuck());
    EXPECT_EQ(p->transform().parent(), &first->transform());
    first->transform().setPosition({2, 1, 3});
    RunUntil(e.time().time, 0.5);
    EXPECT_EQ(p->transform().parent(), &first->transform());
    EXPECT_NEAR(p->transform().position().x, 2.0f, 1e-3f);
}

TEST_F(Projectiles, ABalloonTiedToABodyLiftsItForTenSecondsThenLetsGo) {
    BalloonGun* g = Gun();
    e.Frame(kFrame);
    Rigidbody* crate = Crate(0.0f);
    RunUntil(e.time().time, 0.5);
    const Vector3 tie = crate->transform().position() + Vector3{0, 0.25f, 0};
    const Color shown = g->_currentBallon->material.color;
    GameObject* b = g->SpawnBalloon(tie, crate);
    const double tied = e.time().time;
    auto* balloon = b->GetComponent<Balloon>();
    EXPECT_EQ(balloon->_Renderer->material.color, shown) << "the colour shown on the gun";
    EXPECT_EQ(balloon->anchor(), crate);

    RunUntil(tied, 4.0);
    EXPECT_GT(crate->transform().position().y, 1.5f) << "lifted";
    ASSERT_TRUE(balloon->_Line->enabled());
    const std::vector<Vector3> line = balloon->_Line->WorldPositions();
    ASSERT_EQ(line.size(), 2u);
    EXPECT_LT((line[1] - crate->transform().TransformPoint({0, 0.25f, 0})).magnitude(), 0.05f)
        << "the string ends where it was tied";

    RunUntil(tied, 9.9);
    EXPECT_TRUE(b->activeSelf());
    RunUntil(tied, 10.05);
    EXPECT_FALSE(b->activeSelf()) << "tied, it lasts ten seconds";
    const float top = crate->transform().position().y;
    RunUntil(tied, 13.0);
    EXPECT_LT(crate->transform().position().y, top) << "let go, the crate falls";
    EXPECT_LT(crate->velocity().y, -5.0f);
}

TEST_F(Projectiles, ABalloonFiredIntoNothingDriftsUpUntiedAndReturnsAfterFiveSeconds) {
    BalloonGun* g = Gun();
    gun->transform().setPosition({0, 1, 0});
    e.Frame(kFrame);
    g->Shoot();
    ProjectilePool& pool = *g->balloonTemplate.get();
    ASSERT_EQ(pool.copies.size(), 1u);
    GameObject* b = pool.copies[0].get();
    const double shot = e.time().time;
    EXPECT_NEAR(b->transform().position().z, BalloonGun::kReach, 1e-3f) << "ten metres ahead";
    auto* balloon = b->GetComponent<Balloon>();
    EXPECT_FALSE(balloon->isConnected);
    EXPECT_FALSE(balloon->_SpringJoint->enabled());
    RunUntil(shot, 2.0);
    EXPECT_GT(b->transform().position().y, 3.0f) << "drifting up";
    EXPECT_FALSE(balloon->_Line->enabled());
    RunUntil(shot, 4.9);
    EXPECT_TRUE(b->activeSelf());
    RunUntil(shot, 5.05);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(pool.active(), 0);
    EXPECT_EQ(g->freeShots, 1);

    // Shot at a crate within reach, the same balloon comes back tied to it.
    Rigidbody* crate = Crate(0.0f);
    crate->transform().setPosition({0, 1, 4});
    crate->setIsKinematic(true);
    e.Frame(kFrame);
    g->Shoot();
    EXPECT_EQ(pool.copies.size(), 1u);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(balloon->anchor(), crate);
    EXPECT_EQ(g->tiedShots, 1);
}

}  // namespace
}  // namespace ty::testing
