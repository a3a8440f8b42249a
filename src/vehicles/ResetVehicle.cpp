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
    // Upright on its wheels, still facing the way its nose pointed (a car stood on
    // its nose has no heading left and faces +z).
    Vector3 heading = t.forward();
    heading.y = 0.0f;
    t.setRotation(heading.sqrMagnitude() > 1e-4f ? Quaternion::LookRotation(heading)
                                                 : Quaternion::identity());
}

void ResetVehicle::Quit() { engine().Quit(); }

void ResetVehicle::ResetScene() { engine().LoadScene(engine().activeScene().name()); }

}  // namespace ty
