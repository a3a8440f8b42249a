#include "content/CarDriving.h"

#include "content/GameLayers.h"
#include "game/player/PlayerController.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "vehicles/CarCamera.h"
#include "vehicles/CarController.h"
#include "vehicles/PlayerCarInteractive.h"
#include "vehicles/RoadgripVehicleController.h"

namespace ty::content {
namespace {

Transform* Point(Engine& e, const char* name, GameObject& parent, Vector3 at) {
    GameObject* g = e.CreateGameObject(name, &parent.transform());
    g->transform().setLocalPosition(at);
    return &g->transform();
}

}  // namespace

void AddCarDriving(Engine& e, GameObject& carRoot) {
    // The body collider sits on the root: that is what the look-at ray finds.
    carRoot.layer = GameLayer(e, CarController::kParkedLayer);
    auto* car = carRoot.AddComponent<CarController>();
    car->_VehicleController =
        Ref<RoadgripVehicleController>(carRoot.GetComponent<RoadgripVehicleController>());
    car->body = Ref<GameObject>(&carRoot);
    // The driver's seat on the left; seated, the pelvis rides just over the cabin floor.
    car->pointInCar = Ref<Transform>(Point(e, "PointInCar", carRoot, {-0.42f, -0.5f, -0.25f}));
    car->pointExitCar = Ref<Transform>(Point(e, "PointExitCar", carRoot, {-2.0f, 0.1f, -0.25f}));
    Transform* cam = Point(e, "CamPos", carRoot, {0, 2.7f, -7.2f});
    cam->gameObject().SetActive(false);
    car->CamPos = Ref<GameObject>(&cam->gameObject());
    // A little larger than the body, so an enemy is knocked as the bumper reaches it.
    car->pivotCast = Ref<Transform>(Point(e, "PivotCast", carRoot, {0, 0.25f, 0}));
    car->castSize = {2.3f, 1.5f, 4.6f};
    car->_LayerMask = e.layers().GetMask({"Default", "EnemyRagdoll"});
}

void AddCarInteraction(Engine& e, GameObject& characterRoot, PlayerController& pc) {
    auto* car = characterRoot.AddComponent<PlayerCarInteractive>();
    car->_playerController = Ref<PlayerController>(&pc);
    car->_CarLayer = e.layers().GetMask({CarController::kParkedLayer});
    pc._CarInteractive = Ref<PlayerCarInteractive>(car);
}

GameObject* CarCameraRig(Engine& e) {
    GameObject* g = e.CreateGameObject("CarCamera");
    g->AddComponent<CarCamera>();
    auto* camera = g->AddComponent<Camera>();
    camera->fieldOfView = 62.0f;
    camera->depth = 1;
    g->SetActive(false);
    return g;
}

}  // namespace ty::content
