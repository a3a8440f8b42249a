#pragma once
// The character's side of cars: every physics step the main character's
// camera looks 10 m ahead for a car; looking at one remembers it and shows
// the drive button, looking away hides the button but keeps the car. Drive()
// seats the character in the remembered car; ActiveCar hands the input, the
// interface panels and the camera to the car or back. Clones never look or
// drive. Main thread only.
#include "platform/core/Core.h"
#include "platform/physics/PhysicsTypes.h"

namespace ty {

class CarController;
class PlayerController;

class PlayerCarInteractive : public Behaviour<PlayerCarInteractive> {
public:
    static constexpr float kReach = 10.0f;

    bool isActive = false;
    bool isMainPlayer = false;
    LayerMask _CarLayer;
    // Taken before the first frame: the character's camera, the controller on this
    // object and the game's car camera.
    Ref<Transform> rayPoint;
    Ref<PlayerController> _playerController;
    Ref<CarController> _CarController;
    Ref<GameObject> carCamera;

    void Start() override;
    void FixedUpdate() override;
    void VisitRefs(RefRemapper& r) override;

    void Drive();
    void ActiveCar(bool value);
    // Where the character stands after leaving the car; null without a car.
    Transform* pointExitCar() const;

private:
    void ShowDriveButton(bool value);

    bool buttonShown_ = false;
};

}  // namespace ty
