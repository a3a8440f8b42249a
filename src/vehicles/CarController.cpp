#include "vehicles/CarController.h"

#include "game/editor/SpawnedObjects.h"
#include "game/player/InputSystemUI.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/RagdollController.h"
#include "game/weapons/Launch.h"
#include "platform/physics/Physics.h"
#include "vehicles/NitroBoost.h"
#include "vehicles/RoadgripVehicleController.h"

namespace ty {

void CarController::VisitRefs(RefRemapper& r) {
    r(_VehicleController);
    r(pointInCar);
    r(pointExitCar);
    r(CamPos);
    r(body);
    r(pivotCast);
}

void CarController::Awake() {
    if (!_VehicleController)
        _VehicleController =
            Ref<RoadgripVehicleController>(GetComponent<RoadgripVehicleController>());
}

void CarController::Start() {
    if (SpawnedObjects* registry = SpawnedObjects::instance.get(); registry && !placedInMap)
        registry->CarsSpawned.emplace_back(&gameObject());
    // The scene's nitro button is the on-screen trigger of every car's nitro.
    NitroBoost* nitro = GetComponent<NitroBoost>();
    InputSystemUI* input = InputSystemUI::instance.get();
    if (nitro && input && input->_NitroButton) {
        nitro->activationButton = input->_NitroButton;
        nitro->useMobileInput = true;
    }
}

void CarController::ActiveCar(bool value) {
    isActive = value;
    if (_VehicleController) _VehicleController->isActive = value;
    if (CamPos) CamPos->SetActive(value);
    // Getting back in before the body is back on its own layer keeps it where it is.
    StopCoroutine(layerRestore_);
    layerRestore_ = {};
    if (value)
        SetBodyLayer(kDrivenLayer);
    else
        layerRestore_ = StartCoroutine(WaitPerLayerChange());
}

Routine CarController::WaitPerLayerChange() {
    co_await WaitSeconds{kLayerRestoreDelay};
    SetBodyLayer(kParkedLayer);
    layerRestore_ = {};
}

void CarController::Park(int layer) {
    StopCoroutine(layerRestore_);
    layerRestore_ = {};
    if (body && layer >= 0) body->layer = layer;
}

void CarController::SetBodyLayer(const char* name) {
    const int layer = engine().layers().NameToLayer(name);
    if (body && layer >= 0) body->layer = layer;
}

void CarController::Update() {
    if (!isActive || !_VehicleController) return;
    const Vector3 v = _VehicleController->carVelocity;
    if (v.sqrMagnitude() > 0.0f) KnockEnemies(v);
}

void CarController::KnockEnemies(Vector3 velocity) {
    const Transform& pivot = pivotCast ? *pivotCast.get() : transform();
    const Vector3 from = transform().position();
    const float speed = velocity.magnitude();
    for (Collider* c : Physics::OverlapBox(engine(), pivot.position(), castSize * 0.5f,
                                           pivot.rotation(), _LayerMask)) {
        Enemy* enemy = c->GetComponentInParent<Enemy>();
        if (!enemy || enemy->isRagdollActive || !enemy->_RagdollController) continue;
        const Vector3 away = UnitTowards(from, enemy->transform().position());
        LaunchRagdoll(*enemy->_RagdollController, (away + transform().up()) * speed);
    }
}

}  // namespace ty
