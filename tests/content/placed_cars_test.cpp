// Cars that are part of a map: placed through the editor's catalogue, put back
// at every state switch while the cars made during play are removed, frozen on
// the editor's layer while editing and drivable in play.
#include <string>

#include "GameFixture.h"
#include "content/CarCatalogue.h"
#include "game/editor/EditorController.h"
#include "game/editor/SpawnedObjects.h"
#include "game/player/PlayerController.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/CarController.h"
#include "vehicles/PlayerCarInteractive.h"
#include "vehicles/RoadgripVehicleController.h"

using namespace ty;
using ty::test::Game;

namespace {

struct PlacedCars : Game {
    Ref<CarController> car;

    // As a map file's entry is loaded: the catalogue's template at a saved pose.
    void Place(int carId, Vector3 at, float yaw) {
        GameObject* g = EditorController::instance->SpawnObjectSaved(
            content::CarObjectId(carId), "PlacedCarTest01", 0, at, {0, yaw, 0});
        ASSERT_NE(g, nullptr);
        car = Ref<CarController>(g->GetComponent<CarController>());
        ASSERT_TRUE(car);
    }
    Rigidbody& Body() { return *car->_VehicleController->rb.get(); }
    std::string Layer() const { return std::string(e.layers().LayerToName(car->body->layer)); }
    // The car of the shop's last spawn, if it is still there.
    CarController* ShopCar() {
        for (auto& c : SpawnedObjects::instance->CarsSpawned)
            if (c && c.get() != &car->gameObject()) return c->GetComponent<CarController>();
        return nullptr;
    }
    void ExpectAt(Vector3 placed, bool editing, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_LT((car->transform().position() - placed).magnitude(), 1e-3f);
        EXPECT_LT(Vector3::Angle(car->transform().forward(), Vector3{1, 0, 0}), 0.1f);
        EXPECT_EQ(Body().isKinematic(), editing);
        EXPECT_LT(Body().velocity().magnitude(), 1e-3f);
        EXPECT_LT(Body().angularVelocity().magnitude(), 1e-3f);
        EXPECT_EQ(Layer(), editing ? "Editor" : "Car");
    }
};

TEST_F(PlacedCars, EveryStateSwitchPutsThePlacedCarBackAndRemovesCarsMadeInPlay) {
    Load("Street");
    Vector3 placed{-20, 1.0f, 20};  // on the north road, a little over it
    Place(content::kTruckId, placed, 90);
    Frames(30);
    EXPECT_FALSE(Body().isKinematic()) << "a map opened in play lets its cars go";
    for (auto& c : SpawnedObjects::instance->CarsSpawned)
        EXPECT_NE(c.get(), &car->gameObject()) << "the map's own car is not a car made in play";

    // Restart, then the editor: each time the shop's car goes and the shoved one comes back.
    for (auto [name, op, editing] : {std::tuple{"restart", &GameManager::ActivePlayer, false},
                                     std::tuple{"editor", &GameManager::ActiveEditor, true}}) {
        SCOPED_TRACE(name);
        Gm().SpawnCar(content::kBuggyId);
        Frames(1);
        Ref<CarController> shop(ShopCar());
        ASSERT_TRUE(shop);
        Body().setVelocity({8, 2, 4});
        Body().setAngularVelocity({0, 3, 0});
        Frames(30);
        ASSERT_GT((car->transform().position() - placed).magnitude(), 2.0f);
        (Gm().*op)();
        ExpectAt(placed, editing, name);
        Frames(1);
        EXPECT_FALSE(shop);
        ASSERT_TRUE(car);
    }

    // The editor moves it, which makes that spot its placement from now on.
    EXPECT_TRUE(EditorController::instance->_LayerMask.Contains(car->body->layer));
    placed = {-8, 1.0f, 24};
    car->transform().setPosition(placed);
    Frames(30);
    ExpectAt(placed, true, "held still in the editor");
    Gm().ActivePlayer();
    ExpectAt(placed, false, "play after the move");
    Frames(1);
    Body().setVelocity({-6, 0, 0});
    Frames(30);
    Gm().ActiveEditor();
    ExpectAt(placed, true, "editor after a shove");
}

// The character gets into a placed car and drives it; opening the editor takes
// the driver out and the car home, and the car stays on the editor's layer past
// the second a driven car waits before going back to its own.
TEST_F(PlacedCars, TheCharacterDrivesAPlacedCarAndTheEditorTakesItBack) {
    Load("Street");
    const Vector3 placed{0, 6.9f, -2.6f};  // across the terrace, in the character's view
    Place(content::kSedanId, {0, 6.9f, -2.6f}, 90);
    Frames(30);
    PlayerController& pc = *Gm()._playerController.get();
    ASSERT_TRUE(Ui().btnDrive && Ui().btnDrive->activeSelf());
    EXPECT_EQ(pc._CarInteractive->_CarController.get(), car);
    Ui().Drive();
    ASSERT_TRUE(pc.IsPlayerInCar());
    EXPECT_TRUE(car->_VehicleController->isActive);
    EXPECT_EQ(Layer(), "TransparentFX");
    Input& in = *e.GetSystem<Input>();
    in.InjectKey(Key::W, true);
    Frames(60);
    in.InjectKey(Key::W, false);
    EXPECT_GT(Body().velocity().magnitude(), 2.0f);
    EXPECT_GT((car->transform().position() - placed).magnitude(), 1.0f);

    Gm().ActiveEditor();
    Frames(90);
    ASSERT_TRUE(car);
    EXPECT_FALSE(car->isActive || car->_VehicleController->isActive);
    ExpectAt(placed, true, "editor");

    Gm().ActivePlayer();
    ExpectAt(placed, false, "play again");
    Frames(30);
    EXPECT_TRUE(Ui().btnDrive && Ui().btnDrive->activeSelf()) << "the next character can get in";
}

}  // namespace
