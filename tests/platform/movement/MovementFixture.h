#pragma once
// A small world for the movement tests: a floor, a capsule character with a
// walker and its input adapter, a reference camera, and a fixed clock
// (frames of 0.02 s, two physics steps each).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/movement/Movement.h"
#include "platform/physics/Physics.h"

namespace ty::test {

struct MovementFixture : ::testing::Test {
    static constexpr float kFrame = 0.02f;

    Engine engine;
    Input* input = engine.AddSystem(std::make_unique<Input>());
    PhysicsWorld& world = PhysicsWorld::Get(engine);

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // A 60 x 1 x 60 slab whose top face is y = 0.
    GameObject* Floor() {
        GameObject* g = engine.CreateGameObject("Floor");
        g->transform().setPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->setSize({60, 1, 60});
        return g;
    }

    // A slab tilted about X by `degrees` (rising towards -Z), top surface through the origin.
    GameObject* Slope(float degrees) {
        GameObject* g = engine.CreateGameObject("Slope");
        Quaternion q = Quaternion::Euler(degrees, 0, 0);
        g->transform().setRotation(q);
        g->transform().setPosition(q * Vector3(0, -0.5f, 0));
        g->AddComponent<BoxCollider>()->setSize({20, 1, 20});
        return g;
    }

    struct Character {
        GameObject* root = nullptr;
        Rigidbody* body = nullptr;
        WalkerController* walker = nullptr;
        CharacterInputAdapter* input = nullptr;
    };

    // Feet at `feet`: capsule 1.8 m tall, radius 0.3 m, 60 kg.
    Character MakeCharacter(Vector3 feet, const std::string& name = "Character") {
        Character c;
        c.root = engine.CreateGameObject(name);
        c.root->transform().setPosition(feet);
        auto* cap = c.root->AddComponent<CapsuleCollider>();
        cap->setRadius(0.3f);
        cap->setHeight(1.8f);
        cap->setCenter({0, 0.9f, 0});
        c.body = c.root->AddComponent<Rigidbody>();
        c.body->setMass(60.0f);
        c.input = c.root->AddComponent<CharacterInputAdapter>();
        c.walker = c.root->AddComponent<WalkerController>();
        return c;
    }

    Transform* MakeCamera(float yaw, float pitch = 0.0f) {
        GameObject* g = engine.CreateGameObject("Camera");
        g->transform().setRotation(Quaternion::Euler(pitch, yaw, 0));
        return &g->transform();
    }
};

inline Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace ty::test
