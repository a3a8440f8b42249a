#include "vehicles/ResetVehicle.h"

#include "platform/input/Input.h"
#include "vehicles/RoadgripVehicleController.h"

namespace ty {

void ResetVehicle::Update() {
    const Input* input = engine().GetSystem<Input>();
    if (input && input->GetKeyDown(Key::R) && TakesDriverKeys(vehicle.get())) resetVehicle();
}

void ResetVehicle::resetVehicle() {
    Transform& t = transform();
    t.setPosition(t.position() + Vector3::up() * kLift);
    t.setRotation(Quaternion::identity());
}

void ResetVehicle::Quit() { engine().Quit(); }

void ResetVehicle::ResetScene() { engine().LoadScene(engine().activeScene().name()); }

}  // namespace ty
