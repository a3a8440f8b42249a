// The portal gun's placing of two linked portals, and what the portals send
// where: the walking character, a tumbling ragdoll, projectiles.
#include "game/weapons/Portal.h"

#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "game/weapons/PortalGun.h"

namespace ty::testing {
namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-3f) {
    if (Vector3::Distance(a, b) < eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

struct Portals : GameFixture {
    GameObject* camera = nullptr;
    PortalGun* gun = nullptr;
    Collider* body = nullptr;  // the walking character's

    GameObject* PortalTemplate(const char* name) {
        GameObject* t = e.templates().Create(name);
        t->AddComponent<Portal>();
        auto* box = t->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        box->setSize({1.3f, 2.0f, 1.1f});
        return t;
    }

    void SetUp() override {
        GameFixture::SetUp();
        // A wall whose face is at z = 9.5 and a floor whose top is at y = 0.
        GameObject* wall = e.CreateGameObject("Wall");
        wall->transform().setPosition({0, 5, 10});
        wall->AddComponent<BoxCollider>()->setSize({20, 10, 1});
        GameObject* floor = e.CreateGameObject("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->setSize({20, 1, 19});
        camera = e.CreateGameObject("Camera");
        camera->transform().setPosition({0, 1.5f, 0});
        gun = MakeGun();
        body = gm->_playerController->gameObject().AddComponent<CapsuleCollider>();
        Frames(1);
    }

    PortalGun* MakeGun() {
        auto* g = e.CreateGameObject("Gun")->AddComponent<PortalGun>();
        g->portal1Template = Ref<GameObject>(PortalTemplate("P1"));
        g->portal2Template = Ref<GameObject>(PortalTemplate("P2"));
        g->mainCamera = Ref<Transform>(&camera->transform());
        return g;
    }

    void ShootAt(Vector3 point) {
        camera->transform().setRotation(
            Quaternion::LookRotation(point - camera->transform().position()));
        gun->Shoot();
    }

    Vector3 PlayerAt() const { return gm->_playerController->transform().position(); }

    // Two linked portals placed by hand.
    std::pair<Portal*, Portal*> Pair(Vector3 aAt, Vector3 aFacing, Vector3 bAt, Vector3 bFacing) {
        auto* a = e.CreateGameObject("A")->AddComponent<Portal>();
        auto* b = e.CreateGameObject("B")->AddComponent<Portal>();
        a->transform().SetPositionAndRotation(aAt, Quaternion::LookRotation(aFacing));
        b->transform().SetPositionAndRotation(bAt, Quaternion::LookRotation(bFacing));
        a->Other = Ref<Portal>(b);
        b->Other = Ref<Portal>(a);
        return {a, b};
    }

    // A loose body of the given tag moving at `v`.
    Collider& Thing(const char* tag, Vector3 at, Vector3 v) {
        GameObject* g = e.CreateGameObject(tag);
        g->tag = tag;
        g->transform().setPosition(at);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        auto* c = g->AddComponent<SphereCollider>();
        c->setRadius(0.05f);
        rb->setVelocity(v);
        return *c;
    }
};

TEST_F(Portals, TheFirstShotAloneSendsNothingTheSecondLinksLaterOnesMove) {
    ShootAt({0, 1.5f, 9.5f});
    ASSERT_TRUE(gun->portal1);
    EXPECT_FALSE(gun->portal2);
    EXPECT_EQ(gun->nextPortal(), 2);
    Portal& first = *gun->portal1;
    EXPECT_TRUE(Near(first.transform().position(), {0, 1.5f, 9.4f})) << "0.1 m off the wall";
    EXPECT_TRUE(Near(first.transform().forward(), {0, 0, -1})) << "facing out of the wall";
    const Vector3 start = PlayerAt();
    first.OnTriggerEnter(*body);
    EXPECT_TRUE(Near(PlayerAt(), start)) << "an unlinked portal sends nothing";
    EXPECT_EQ(first.teleports, 0);
    EXPECT_TRUE(first.Teleported.empty());

    ShootAt({3, 0, 4});  // the floor
    ASSERT_TRUE(gun->portal2);
    Portal& second = *gun->portal2;
    EXPECT_EQ(first.Other.get(), &second);
    EXPECT_EQ(second.Other.get(), &first);
    EXPECT_TRUE(Near(second.transform().position(), {3, 0.1f, 4}));
    EXPECT_TRUE(Near(second.transform().forward(), {0, 1, 0})) << "lying on the floor";
    first.OnTriggerEnter(*body);
    EXPECT_TRUE(Near(PlayerAt(), second.transform().position()));
    EXPECT_EQ(first.teleports, 1);

    ShootAt({-2, 3, 9.5f});
    ShootAt({-3, 0, 2});
    EXPECT_EQ(e.FindObjectsOfType<Portal>().size(), 2u) << "moved, never duplicated";
    EXPECT_TRUE(Near(first.transform().position(), {-2, 3, 9.4f}));
    EXPECT_TRUE(Near(second.transform().position(), {-3, 0.1f, 2}));
    EXPECT_EQ(first.Other.get(), &second);
    EXPECT_EQ(gun->nextPortal(), 1);
}

TEST_F(Portals, AShotAtTheSkyStandsAPortalTenMetresAheadFacingBack) {
    struct Case {
        const char* what;
        Vector3 dir;
        Vector3 facing;
    };
    const Case cases[] = {
        {"up and to the side", Vector3(1, 1, 0).normalized(), {-1, 0, 0}},
        {"up and behind", Vector3(0, 2, -1).normalized(), {0, 0, 1}},
    };
    for (const Case& c : cases) {
        camera->transform().setRotation(Quaternion::LookRotation(c.dir));
        gun->Shoot();
        Portal* p = gun->nextPortal() == 2 ? gun->portal1.get() : gun->portal2.get();
        ASSERT_TRUE(p) << c.what;
        const Vector3 ahead = Vector3(0, 1.5f, 0) + c.dir * 10.0f;
        EXPECT_TRUE(Near(p->transform().position(), ahead + c.facing * 0.1f)) << c.what;
        EXPECT_TRUE(Near(p->transform().forward(), c.facing)) << c.what;
        EXPECT_TRUE(Near(p->transform().up(), {0, 1, 0})) << c.what << ": upright";
    }
    // Straight up there is no way back to face: still a usable portal.
    camera->transform().setRotation(Quaternion::LookRotation({0, 1, 0}, {0, 0, 1}));
    gun->Shoot();
    const Vector3 f = gun->portal1->transform().forward();
    EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z));
    EXPECT_NEAR(f.magnitude(), 1.0f, 1e-3f);
}

TEST_F(Portals, TheCharacterArrivingIsNotSentBackButCanWalkInAgain) {
    auto [a, b] = Pair({0, 0, 5}, {0, 0, -1}, {6, 0, 5}, {-1, 0, 0});
    a->OnTriggerEnter(*body);
    EXPECT_TRUE(Near(PlayerAt(), {6, 0, 5})) << "exactly at the exit";
    EXPECT_TRUE(gm->_playerController->transform().rotation() == Quaternion::identity())
        << "the character keeps its rotation";
    EXPECT_TRUE(a->isContainsteleported(gm->_playerController->gameObject()));
    // The exit sees it arrive: no send, and the sender forgets it.
    b->OnTriggerEnter(*body);
    EXPECT_TRUE(Near(PlayerAt(), {6, 0, 5}));
    EXPECT_EQ(b->teleports, 0);
    EXPECT_TRUE(a->Teleported.empty());
    // Walking into it later does send it back.
    b->OnTriggerEnter(*body);
    EXPECT_TRUE(Near(PlayerAt(), {0, 0, 5}));
    EXPECT_EQ(b->teleports, 1);
}

TEST_F(Portals, ConsumingAnEntryAlsoForgetsDestroyedObjects) {
    auto [a, b] = Pair({0, 0, 5}, {0, 0, -1}, {6, 0, 5}, {-1, 0, 0});
    Collider& shot = Thing("Bullet", {0, 1, 4.8f}, {0, 0, 2});
    a->OnTriggerEnter(shot);
    a->OnTriggerEnter(*body);
    ASSERT_EQ(a->Teleported.size(), 2u);
    e.Destroy(&shot.gameObject());
    Frames(1);
    a->DelegateTeleported(gm->_playerController->gameObject());
    EXPECT_TRUE(a->Teleported.empty());
}

TEST_F(Portals, ATumblingRagdollKeepsItsSpeedButLeavesAlongTheExitsForwardAxis) {
    // A faces +Z at the origin, B faces +X at (10, 0, 0).
    auto [a, b] = Pair({0, 0, 0}, {0, 0, 1}, {10, 0, 0}, {1, 0, 0});
    gm->ActiveRagdoll();
    Frames(1);
    RagdollController& rc = *Ragdoll();
    Transform& pelvis = *rc.plevis;
    pelvis.SetPositionAndRotation({0.2f, 0.5f, 0.3f}, Quaternion::LookRotation({0, 0, -1}));
    for (auto& body : rc._Bodies) body->setVelocity({});
    rc._Bodies[0]->setVelocity({3, 0, -4});
    Collider& part = *pelvis.gameObject().GetComponent<Collider>();
    a->OnTriggerEnter(part);
    // Mirrored through the doorway: (0.2, 0.5, 0.3) in A is (-0.2, 0.5, -0.3) in B, then a
    // metre out of B. B's right is -Z.
    EXPECT_TRUE(Near(pelvis.position(), {10.7f, 0.5f, 0.2f}));
    EXPECT_TRUE(Near(pelvis.forward(), {1, 0, 0})) << "facing out of B";
    EXPECT_TRUE(Near(rc._Bodies[0]->velocity(), {5, 0, 0}));
    EXPECT_TRUE(Near(rc._Bodies[1]->velocity(), {2.5f, 0, 0}));
    // Arriving inside B: recognised, not sent back.
    b->OnTriggerEnter(part);
    EXPECT_TRUE(Near(pelvis.position(), {10.7f, 0.5f, 0.2f}));
    EXPECT_TRUE(a->Teleported.empty());
}

TEST_F(Portals, WhatIsSentDependsOnTheGameState) {
    e.layers().Register(8, "Ragdoll");
    auto [a, b] = Pair({0, 0, 0}, {0, 0, 1}, {10, 0, 0}, {1, 0, 0});
    Collider& shot = Thing("Bullet", {0, 1, 0.2f}, {0, 0, -4});
    Collider& crate = Thing("Untagged", {0, 1, 0.2f}, {0, 0, -4});
    RagdollController& rc = *Ragdoll();
    GameObject& pelvis = rc.plevis->gameObject();
    Collider& pelvisCollider = *pelvis.GetComponent<Collider>();
    Collider& otherPart = *rc._CharacterParts[1]->GetComponent<Collider>();

    // Player state: the character and projectiles go, the player's own pelvis on the ragdoll
    // layer does not, any other pelvis does.
    pelvis.layer = 8;
    a->OnTriggerEnter(crate);
    a->OnTriggerEnter(pelvisCollider);
    EXPECT_EQ(a->teleports, 0) << "neither a plain object nor the player's own pelvis";
    a->OnTriggerEnter(shot);
    EXPECT_EQ(a->teleports, 1);
    EXPECT_TRUE(Near(shot.attachedRigidbody()->velocity(), {4, 0, 0})) << "out along B";
    pelvis.layer = 0;
    a->OnTriggerEnter(pelvisCollider);
    EXPECT_EQ(a->teleports, 2) << "a pelvis off the ragdoll layer";

    // Ragdoll state: only a pelvis, on any layer, and never another part. The walking
    // character may be gone once it tumbles.
    Ref<Collider> walker(body);
    gm->ActiveRagdoll();
    Frames(1);
    pelvis.layer = 8;
    Collider& shot2 = Thing("Bullet", {0, 1, 0.2f}, {0, 0, -4});
    const int before = a->teleports;
    a->OnTriggerEnter(shot2);
    EXPECT_TRUE(Near(shot2.transform().position(), {0, 1, 0.2f})) << "a projectile passes";
    if (walker) a->OnTriggerEnter(*walker);
    a->OnTriggerEnter(otherPart);
    EXPECT_EQ(a->teleports, before);
    a->OnTriggerEnter(pelvisCollider);
    EXPECT_EQ(a->teleports, before + 1);

    // Editor state: nothing at all.
    gm->ActiveEditor();
    Collider& shot3 = Thing("Bullet", {0, 1, 0.2f}, {0, 0, -4});
    const int edit = a->teleports + b->teleports;
    a->OnTriggerEnter(shot3);
    b->OnTriggerEnter(shot3);
    EXPECT_EQ(a->teleports + b->teleports, edit);
}

TEST_F(Portals, ALaterGunAdoptsThePortalsInTheScene) {
    ShootAt({0, 1.5f, 9.5f});
    ShootAt({3, 0, 4});
    Portal* first = gun->portal1.get();
    Portal* second = gun->portal2.get();
    e.Destroy(&gun->gameObject());
    gun = MakeGun();
    Frames(1);
    EXPECT_EQ(gun->portal1.get(), first);
    EXPECT_EQ(gun->portal2.get(), second);
    ShootAt({-3, 0, 2});
    EXPECT_EQ(e.FindObjectsOfType<Portal>().size(), 2u);
    EXPECT_TRUE(Near(first->transform().position(), {-3, 0.1f, 2})) << "the new gun starts at 1";
}

}  // namespace
}  // namespace ty::testing
