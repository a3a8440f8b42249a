// Getting into a car on the Street and out again, through the real interface,
// character and car templates.
#include <string>

#include "GameFixture.h"
#include "content/Cars.h"
#include "game/player/InputSystemUI.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerController.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/movement/CameraRigController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "vehicles/CarController.h"
#include "vehicles/PlayerCarInteractive.h"
#include "vehicles/RoadgripVehicleController.h"

using namespace ty;
using ty::test::Game;

namespace {

struct Driving : Game {
    Ref<CarController> car;

    // A car across the terrace, just in front of the character's feet and in its view.
    void LoadWithCar() {
        Load("Street");
        auto* tmpl = content::CarTemplate(e)->GetComponent<CarController>();
        ASSERT_NE(tmpl, nullptr);
        car =
            Ref<CarController>(e.Instantiate(*tmpl, {0, 6.9f, -2.6f}, Quaternion::Euler(0, 90, 0)));
        Frames(30);
    }
    PlayerController& Pc() { return *Gm()._playerController.get(); }
    PlayerCarInteractive& Driver() { return *Pc()._CarInteractive.get(); }
    bool DriveButton() { return Ui().btnDrive && Ui().btnDrive->activeSelf(); }
    std::string CarLayer() const { return std::string(e.layers().LayerToName(car->body->layer)); }
    void Hold(const char* name, bool down) {
        GameObject* g = Obj(name);
        ASSERT_NE(g, nullptr) << name;
        ui->Layout();
        ui->InjectPointer(41, g->GetComponent<RectTransform>()->rect().center(), down);
    }
};

TEST_F(Driving, LookingAwayHidesTheDriveButtonButKeepsTheCar) {
    LoadWithCar();
    EXPECT_TRUE(DriveButton());
    EXPECT_EQ(Driver()._CarController.get(), car);
    auto* rig = Gm().currentPlayer->GetComponentInChildren<CameraRigController>();
    ASSERT_NE(rig, nullptr);
    rig->Rotate(180, 0);
    Frames(10);
    EXPECT_FALSE(DriveButton());
    EXPECT_EQ(Driver()._CarController.get(), car);
    // Still remembered: the drive entry point gets in although the button is hidden.
    Ui().Drive();
    EXPECT_TRUE(Pc().IsPlayerInCar());
}

// In the car: seated, walking controls and panel swapped for the car's, the car
// camera on instead of the character's, the body off its layer; the GAS button
// drives the car. Every way out takes the car controls and camera away; a
// ragdoll leaves the car parked where it is (a restart or the editor removes
// cars made during play), its body back on "Car" a second later.
TEST_F(Driving, GettingInHandsOverControlsAndCameraAndEveryWayOutParksTheCar) {
    const struct {
        const char* exit;
        void (GameManager::*op)();
        bool carStays;
    } exits[] = {{"ragdoll", &GameManager::ActiveRagdoll, true},
                 {"restart", &GameManager::ActivePlayer, false},
                 {"editor", &GameManager::ActiveEditor, false}};
    bool byKey = true;
    for (const auto& x : exits) {
        LoadWithCar();
        ASSERT_TRUE(DriveButton()) << x.exit;
        if (byKey)
            Tap(Key::E);
        else
            Press("BtnDrive");
        byKey = false;
        ASSERT_TRUE(Pc().IsPlayerInCar()) << x.exit;
        EXPECT_EQ(Pc().transform().parent(), car->pointInCar.get()) << x.exit;
        EXPECT_FALSE(Pc().GetCamera()->activeInHierarchy()) << x.exit;
        EXPECT_EQ(Pc()._playerAnimation->lastAnimationState, "inCar") << x.exit;
        EXPECT_TRUE(Shown("BtnGas") && Shown("BtnNitro") && Shown("CarInput")) << x.exit;
        EXPECT_FALSE(Shown("BtnRagdoll") || Shown("Joystick")) << x.exit;
        EXPECT_EQ(Camera::main(e), Gm().carCamera->GetComponent<Camera>()) << x.exit;
        EXPECT_EQ(CarLayer(), "TransparentFX") << x.exit;
        EXPECT_TRUE(car->_VehicleController->isActive) << x.exit;

        Hold("BtnGas", true);
        Frames(60);
        Hold("BtnGas", false);
        Frames(1);
        EXPECT_GT(car->_VehicleController->rb->velocity().magnitude(), 1.0f) << x.exit;

        const Vector3 exitPoint = car->pointExitCar->position();
        (Gm().*x.op)();
        Frames(1);
        EXPECT_FALSE(Gm().carCamera->activeSelf()) << x.exit;
        EXPECT_FALSE(Shown("BtnGas") || Shown("CarInput")) << x.exit;
        ASSERT_EQ(static_cast<bool>(car), x.carStays) << x.exit;
        if (!x.carStays) continue;
        EXPECT_FALSE(car->isActive || car->_VehicleController->isActive) << x.exit;
        // Thrown from the exit point, not from the seat inside the body.
        ASSERT_TRUE(Gm()._playerRagdoll);
        EXPECT_LT((Gm()._playerRagdoll->plevis->position() - exitPoint).magnitude(), 1.5f);
        EXPECT_EQ(CarLayer(), "TransparentFX") << x.exit;
        Frames(66);
        EXPECT_EQ(CarLayer(), "Car") << x.exit;
        // The next character starts with no drive button left over from this one.
        Gm().ActivePlayer();
        Frames(5);
        EXPECT_FALSE(DriveButton());
    }
}

}  // namespace
