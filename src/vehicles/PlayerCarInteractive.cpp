#include "vehicles/PlayerCarInteractive.h"

#include "game/flow/GameManager.h"
#include "game/flow/UIController.h"
#include "game/player/InputSystemUI.h"
#include "game/player/PlayerController.h"
#include "platform/physics/Physics.h"
#include "vehicles/CarCamera.h"
#include "vehicles/CarController.h"

namespace ty {

void PlayerCarInteractive::VisitRefs(RefRemapper& r) {
    r(rayPoint);
    r(_playerController);
    r(_CarController);
    r(carCamera);
}

void PlayerCarInteractive::Start() {
    if (!_playerController)
        _playerController = Ref<PlayerController>(GetComponent<PlayerController>());
    if (_playerController)
        if (GameObject* cam = _playerController->GetCamera())
            rayPoint = Ref<Transform>(&cam->transform());
    if (GameManager* gm = GameManager::instance.get()) {
        carCamera = gm->carCamera;
        isMainPlayer = gm->isMainPlayer(&gameObject());
    }
    // The button may still be up from the character before (it drove, then ragdolled).
    if (isMainPlayer)
        if (UIController* ui = UIController::instance.get()) ui->SetActiveDriveBTN(false);
    buttonShown_ = false;
}

void PlayerCarInteractive::FixedUpdate() {
    if (!isMainPlayer || !rayPoint || isActive) return;
    if (_playerController && _playerController->isRagdollActive) return;
    const Transform& from = *rayPoint.get();
    RaycastHit hit;
    CarController* car = nullptr;
    if (Physics::Raycast(engine(), from.position(), from.forward(), hit, kReach, _CarLayer) &&
        hit.collider)
        car = hit.collider->GetComponentInParent<CarController>();
    if (car) _CarController = Ref<CarController>(car);
    ShowDriveButton(car != nullptr);
}

void PlayerCarInteractive::ShowDriveButton(bool value) {
    if (value == buttonShown_) return;
    buttonShown_ = value;
    if (UIController* ui = UIController::instance.get()) ui->SetActiveDriveBTN(value);
}

void PlayerCarInteractive::Drive() {
    CarController* car = _CarController.get();
    if (!car) return;
    if (_playerController) _playerController->SetInCar(car->pointInCar.get());
    ActiveCar(true);
}

void PlayerCarInteractive::ActiveCar(bool value) {
    CarController* car = _CarController.get();
    if (!car) return;
    isActive = value;
    if (InputSystemUI* input = InputSystemUI::instance.get()) input->SetActivePlayerInput(!value);
    if (UIController* ui = UIController::instance.get()) {
        ui->ActivePlayerPanel(!value);
        ui->ActiveCarPanel(value);
    }
    car->ActiveCar(value);
    if (carCamera) {
        if (value)
            if (auto* follow = carCamera->GetComponent<CarCamera>())
                follow->Follow(car->CamPos ? &car->CamPos->transform() : &car->transform());
        carCamera->SetActive(value);
    }
}

Transform* PlayerCarInteractive::pointExitCar() const {
    return _CarController ? _CarController->pointExitCar.get() : nullptr;
}

}  // namespace ty
