#pragma once
// The car's side of being driven: it joins the registry of cars made during
// play, switches its physics controller and camera rig with the driver, moves
// its body to "TransparentFX" while driven (back to "Car" one second after the
// driver leaves), and, while driven and moving, knocks every standing enemy
// inside its hit box into its ragdoll: thrown away from the car and upward at
// the car's speed. It takes the scene's on-screen nitro button for its nitro.
// Main thread only.
#include "platform/core/Core.h"
#include "platform/physics/PhysicsTypes.h"

namespace ty {

class RoadgripVehicleController;

class CarController : public Behaviour<CarController> {
public:
    static constexpr float kLayerRestoreDelay = 1.0f;
    static constexpr const char* kDrivenLayer = "TransparentFX";
    static constexpr const char* kParkedLayer = "Car";

    // Absent: the controller on this object.
    Ref<RoadgripVehicleController> _VehicleController;
    bool isActive = false;
    Ref<Transform> pointInCar;
    Ref<Transform> pointExitCar;
    Ref<GameObject> CamPos;
    Ref<GameObject> body;
    Ref<Transform> pivotCast;
    // Full size of the hit box, in pivotCast's axes.
    Vector3 castSize{2.2f, 1.4f, 4.4f};
    LayerMask _LayerMask;
    // A map's own car is put back at each state switch instead of being removed
    // with the cars made during play, so it stays out of their registry.
    bool placedInMap = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void VisitRefs(RefRemapper& r) override;

    void ActiveCar(bool value);
    Routine WaitPerLayerChange();
    // Puts the body on `layer` now; a layer return still pending is dropped.
    void Park(int layer);

private:
    void SetBodyLayer(const char* name);
    void KnockEnemies(Vector3 velocity);

    RoutineHandle layerRestore_;
};

}  // namespace ty
