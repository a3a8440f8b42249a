#pragma once
// Small worlds for the physics tests: a floor, boxes, and a fixed-step clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

namespace ty::test {

// Counts every physics hook and keeps a copy of the last report of each kind.
struct HitRecorder : Behaviour<HitRecorder> {
    int enter = 0, stay = 0, exit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    Collision firstEnter, lastEnter, lastStay, lastExit;
    std::vector<Collider*> triggerOthers;
    void OnCollisionEnter(const Collision& c) override {
        if (enter == 0) firstEnter = c;
        ++enter;
        lastEnter = c;
    }
    void OnCollisionStay(const Collision& c) override {
        ++stay;
        lastStay = c;
    }
    void OnCollisionExit(const Collision& c) override {
        ++exit;
        lastExit = c;
    }
    void OnTriggerEnter(Collider& c) override {
        ++triggerEnter;
        triggerOthers.push_back(&c);
    }
    void OnTriggerStay(Collider&) override { ++triggerStay; }
    void OnTriggerExit(Collider&) override { ++triggerExit; }
};

struct PhysicsFixture : ::testing::Test {
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Get(engine);

    // One frame of exactly one fixed step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Frame(engine.time().fixedDeltaTime);
    }

    // A 40 x 1 x 40 static slab whose top face is y = 0.
    GameObject* Floor(const std::string& name = "Floor") {
        GameObject* g = engine.CreateGameObject(name);
        g->transform().setPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->setSize({40, 1, 40});
        return g;
    }

    GameObject* StaticBox(const std::string& name, Vector3 pos, Vector3 size) {
        GameObject* g = engine.CreateGameObject(name);
        g->transform().setPosition(pos);
        g->AddComponent<BoxCollider>()->setSize(size);
        return g;
    }

    Rigidbody* Box(const std::string& name, Vector3 pos, Vector3 size = {1, 1, 1},
                   float mass = 1.0f) {
        GameObject* g = engine.CreateGameObject(name);
        g->transform().setPosition(pos);
        g->AddComponent<BoxCollider>()->setSize(size);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->setMass(mass);
        return rb;
    }
};

}  // namespace ty::test
