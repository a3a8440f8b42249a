// The car's side of being driven: registration, the body's layer with and
// after a driver, and knocking enemies over with the car.
#include <string>

#include "CarStateFixture.h"
#include "game/editor/SpawnedObjects.h"
#include "game/player/InputSystemUI.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/CarController.h"
#include "vehicles/NitroBoost.h"

namespace ty::testing {
namespace {

struct CarDriven : CarStateFixture {
    CarController* cc = nullptr;
    GameObject* camPos = nullptr;

    CarDriven() {
        PhysicsWorld::Get(e);
        e.layers().Register(9, "EnemyRagdoll");
        e.layers().Register(10, "Car");
        car->layer = e.layers().NameToLayer("Car");
        cc = car->AddComponent<CarController>();
        cc->body = Ref<GameObject>(car);
        camPos = e.CreateGameObject("CamPos", &car->transform());
        camPos->SetActive(false);
        cc->CamPos = Ref<GameObject>(camPos);
        cc->castSize = {2, 2, 4};
        cc->_LayerMask = LayerMask::Everything();
    }

    // A standing enemy whose pelvis floats, so only the test and the car move it.
    Enemy* PlaceEnemy(Vector3 at) {
        GameObject* holder = e.CreateGameObject("Holder");
        holder->transform().setPosition(at);
        GameObject* g = e.CreateGameObject("Enemy", &holder->transform());
        auto* standing = g->AddComponent<CapsuleCollider>();
        auto* enemy = g->AddComponent<Enemy>();
        enemy->_Colliders = {Ref<Collider>(standing)};
        GameObject* body = e.CreateGameObject("Body", &g->transform());
        auto* rc = body->AddComponent<RagdollController>();
        rc->isPlayer = false;
        GameObject* pelvis = e.CreateGameObject("Pelvis", &body->transform());
        pelvis->transform().setLocalPosition({0, 1, 0});
        auto* rb = pelvis->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setDrag(0);
        pelvis->AddComponent<SphereCollider>()->setRadius(0.2f);
        rc->_Bodies = {Ref<Rigidbody>(rb)};
        rc->plevis = Ref<Transform>(&pelvis->transform());
        enemy->_RagdollController = Ref<RagdollController>(rc);
        return enemy;
    }
    Vector3 PelvisVelocity(Enemy* enemy) {
        return enemy->_RagdollController->_Bodies[0]->velocity();
    }
    std::string Layer() const { return std::string(e.layers().LayerToName(car->layer)); }
};

// Before its first frame a car joins the map's cars and takes the scene's nitro button.
TEST_F(CarDriven, JoinsTheCarsOfTheMapAndTakesTheNitroButtonBeforeItsFirstFrame) {
    auto* registry = e.CreateGameObject("SpawnedObjects")->AddComponent<SpawnedObjects>();
    GameObject* hub = e.CreateGameObject("Input");
    auto* input = hub->AddComponent<InputSystemUI>();
    input->_NitroButton = Ref<Selectable>(hub->AddComponent<Button>());
    auto* nitro = car->AddComponent<NitroBoost>();
    GameObject* second = e.Instantiate(*car, {10, 0, 0}, Quaternion::identity());
    Frames(1);
    ASSERT_EQ(registry->CarsSpawned.size(), 2u);
    EXPECT_EQ(registry->CarsSpawned[0].get(), car);
    EXPECT_EQ(registry->CarsSpawned[1].get(), second);
    EXPECT_EQ(nitro->activationButton.get(), input->_NitroButton.get());
    EXPECT_TRUE(nitro->useMobileInput);
}

// Driven at once on "TransparentFX" with the camera rig on; after the driver leaves,
// the rig goes at once but the body stays a full second before it is back on "Car".
TEST_F(CarDriven, TheBodyLeavesItsLayerWithTheDriverAndComesBackASecondAfter) {
    Frames(1);
    cc->ActiveCar(true);
    EXPECT_TRUE(controller->isActive);
    EXPECT_TRUE(camPos->activeSelf());
    EXPECT_EQ(Layer(), "TransparentFX");
    cc->ActiveCar(false);
    EXPECT_FALSE(controller->isActive);
    EXPECT_FALSE(camPos->activeSelf());
    Seconds(0.95);
    EXPECT_EQ(Layer(), "TransparentFX");
    Seconds(0.1);
    EXPECT_EQ(Layer(), "Car");

    // Back in before the second is up: the pending change must not take the driven body.
    cc->ActiveCar(true);
    cc->ActiveCar(false);
    Seconds(0.5);
    cc->ActiveCar(true);
    Seconds(1.0);
    EXPECT_EQ(Layer(), "TransparentFX");
}

// Only a driven car that moves knocks an enemy in its box over: thrown away from the
// car and up, at the car's speed, replacing whatever the pelvis had.
TEST_F(CarDriven, KnocksEnemiesOverOnlyWhileDrivenAndMoving) {
    const struct {
        const char* what;
        bool driven;
        Vector3 velocity;
        bool knocked;
    } cases[] = {
        {"parked, pushed", false, {0, 0, 5}, false},
        {"driven, standing still", true, {0, 0, 0}, false},
        {"driven, moving", true, {0, 0, 5}, true},
        {"driven, reversing", true, {0, 0, -3}, true},
    };
    for (const auto& c : cases) {
        cc->ActiveCar(false);
        controller->carVelocity = {};
        Enemy* enemy = PlaceEnemy({0, 0, 1.5f});
        Frames(1);
        enemy->_RagdollController->_Bodies[0]->setVelocity({7, 0, 0});
        cc->ActiveCar(c.driven);
        controller->carVelocity = c.velocity;
        Frames(1);
        EXPECT_EQ(enemy->isRagdollActive, c.knocked) << c.what;
        if (c.knocked) {
            const Vector3 v = PelvisVelocity(enemy);
            const Vector3 want = (Vector3{0, 0, 1} + Vector3{0, 1, 0}) * c.velocity.magnitude();
            EXPECT_NEAR((v - want).magnitude(), 0.0f, 1e-3f) << c.what << ": " << v.x;
        }
        e.Destroy(&enemy->transform().parent()->gameObject());
        Frames(1);
    }
}

TEST_F(CarDriven, AnEnemyAlreadyDownIsNotPushedAgain) {
    Enemy* enemy = PlaceEnemy({0, 0, 1.5f});
    Frames(1);
    enemy->ActiveRagdollMine();
    enemy->_RagdollController->_Bodies[0]->setVelocity({7, 0, 0});
    cc->ActiveCar(true);
    controller->carVelocity = {0, 0, 5};
    Frames(3);
    EXPECT_NEAR((PelvisVelocity(enemy) - Vector3{7, 0, 0}).magnitude(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace ty::testing
