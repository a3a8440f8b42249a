#pragma once
// What makes a car drivable by the character: the car's seat, exit point,
// camera point and enemy-hit box, the character's car interaction, and the
// scene's car camera.
namespace ty {
class Engine;
class GameObject;
class PlayerController;
}  // namespace ty

namespace ty::content {

// On a car root that has its body collider and RoadgripVehicleController.
void AddCarDriving(Engine& e, GameObject& carRoot);

// On a character root beside its PlayerController.
void AddCarInteraction(Engine& e, GameObject& characterRoot, PlayerController& pc);

// The scene's car camera, inactive until someone drives.
GameObject* CarCameraRig(Engine& e);

}  // namespace ty::content
