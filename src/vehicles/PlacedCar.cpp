#include "vehicles/PlacedCar.h"

#include "game/flow/GameManager.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/CarController.h"

namespace ty {

void PlacedCar::VisitRefs(RefRemapper& r) {
    r(body);
    r(car);
}

void PlacedCar::Awake() {
    if (!body) body = Ref<Rigidbody>(GetComponent<Rigidbody>());
    if (!car) car = Ref<CarController>(GetComponent<CarController>());
}

void PlacedCar::Start() {
    position_ = transform().position();
    rotation_ = transform().rotation();
    editing_ = Editing();
    // Made frozen: in the editor it stays so (it may be held right now); a map
    // opened in play lets it go at once.
    if (!editing_) SetFree(true);
}

bool PlacedCar::Editing() const {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->_GameState == GameState::Editor;
}

void PlacedCar::ResetPlacement() {
    const bool editing = Editing();
    if (editing_ && !editing) {
        position_ = transform().position();
        rotation_ = transform().rotation();
    }
    editing_ = editing;
    // Still first, so that the body is carried back with the transform.
    if (body) body->setIsKinematic(true);
    transform().SetPositionAndRotation(position_, rotation_);
    if (body) {
        body->setPosition(position_);
        body->setRotation(rotation_);
    }
    SetFree(!editing);
}

void PlacedCar::SetFree(bool free) {
    if (body) {
        body->setIsKinematic(!free);
        if (free) {
            body->setVelocity({});
            body->setAngularVelocity({});
        }
    }
    if (car)
        car->Park(engine().layers().NameToLayer(free ? CarController::kParkedLayer : kEditorLayer));
}

}  // namespace ty
