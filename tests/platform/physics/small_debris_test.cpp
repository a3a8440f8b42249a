// Small debris passes through small debris and nothing else; a body's own sleep
// delay decides when it sleeps.
#include <string>

#include "PhysicsFixture.h"

namespace ty::test {
namespace {

using SmallDebris = PhysicsFixture;

enum class Under { Debris, Body, Static };

// What a 10 cm piece dropped from 0.5 m lands on: the bottom of its box ends up at `restsAt`.
struct DropCase {
    const char* name;
    bool droppedIsDebris;
    Under under;
    float restsAt;
};

TEST_F(SmallDebris, PassesThroughOnlyOtherSmallDebris) {
    Floor();
    const DropCase cases[] = {
        {"debris on debris", true, Under::Debris, 0.0f},
        {"debris on a body", true, Under::Body, 0.1f},
        {"body on debris", false, Under::Debris, 0.1f},
        {"debris on a static", true, Under::Static, 0.1f},
    };
    const Vector3 piece{0.1f, 0.1f, 0.1f};
    for (int i = 0; i < 4; ++i) {
        const DropCase& c = cases[i];
        const float x = 2.0f * float(i) - 3.0f;
        const std::string n = c.name;
        if (c.under == Under::Static) {
            StaticBox(n + " under", {x, 0.05f, 0}, piece);
        } else {
            // Wider than the piece, so a piece that does not pass through lands on it flat.
            Rigidbody* below = Box(n + " under", {x, 0.05f, 0}, {0.3f, 0.1f, 0.3f}, 0.5f);
            below->setSmallDebris(c.under == Under::Debris);
        }
        Rigidbody* dropped = Box(n, {x, 0.5f, 0}, piece, 0.05f);
        dropped->setSmallDebris(c.droppedIsDebris);
    }
    Step(150);
    for (int i = 0; i < 4; ++i) {
        const DropCase& c = cases[i];
        GameObject* g = engine.Find(c.name);
        ASSERT_NE(g, nullptr) << c.name;
        EXPECT_NEAR(g->transform().position().y - 0.05f, c.restsAt, 0.015f) << c.name;
    }
}

TEST_F(SmallDebris, MarkingBodiesThatAlreadyTouchLetsThemPass) {
    Floor();
    Rigidbody* below = Box("below", {0, 0.05f, 0}, {0.3f, 0.1f, 0.3f}, 0.5f);
    Rigidbody* above = Box("above", {0, 0.15f, 0}, {0.1f, 0.1f, 0.1f}, 0.05f);
    Step(60);
    ASSERT_NEAR(above->transform().position().y, 0.15f, 0.015f);
    below->setSmallDebris(true);
    above->setSmallDebris(true);
    above->WakeUp();
    Step(60);
    EXPECT_NEAR(above->transform().position().y, 0.05f, 0.015f);
    // And back: unmarked and lifted clear, it lands on the other again.
    above->setSmallDebris(false);
    above->setPosition({0, 0.4f, 0});
    Step(100);
    EXPECT_NEAR(above->transform().position().y, 0.15f, 0.015f);
}

TEST_F(SmallDebris, OwnSleepDelayDecidesWhenARestingBodySleeps) {
    Floor();
    // Set down resting on the floor: each is slow from the first step.
    struct Case {
        const char* name;
        float delay;
        float asleepBy, awakeAt;  // seconds
    } const cases[] = {
        {"world's", 0.0f, 1.3f, 0.9f},
        {"short", 0.3f, 0.5f, 0.2f},
        {"long", 2.0f, 2.3f, 1.8f},
    };
    Rigidbody* bodies[3];
    for (int i = 0; i < 3; ++i) {
        bodies[i] = Box(cases[i].name, {3.0f * float(i), 0.5f, 0});
        bodies[i]->setSleepDelay(cases[i].delay);
    }
    const float dt = engine.time().fixedDeltaTime;
    for (float t = dt; t < 2.5f; t += dt) {
        Step();
        for (int i = 0; i < 3; ++i) {
            const Case& c = cases[i];
            if (std::fabs(t - c.awakeAt) < 0.5f * dt)
                EXPECT_FALSE(bodies[i]->IsSleeping()) << c.name;
            if (std::fabs(t - c.asleepBy) < 0.5f * dt)
                EXPECT_TRUE(bodies[i]->IsSleeping()) << c.name;
        }
    }
}

}  // namespace
}  // namespace ty::test
