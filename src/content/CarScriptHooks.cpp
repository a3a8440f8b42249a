#include "content/CarScriptHooks.h"

#include <nlohmann/json.hpp>

#include "content/Cars.h"
#include "content/ScriptValues.h"
#include "platform/core/Core.h"
#include "platform/core/NumberArgument.h"
#include "platform/core/ScriptHooks.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/RoadgripVehicleController.h"
#include "vehicles/VehicleInputManager.h"

namespace ty::content {
namespace {

using Args = std::vector<std::string>;

struct ScriptedCars {
    Ref<RoadgripVehicleController> last;
};

}  // namespace

void RegisterCarScriptHooks(ScriptHooks& hooks) {
    hooks.Register("SpawnCar",
                   {"SpawnCar X Y Z [YAW]", 3, 4, [](Engine& e, const Args& a, std::string& err) {
                        float v[4] = {0, 0, 0, 0};
                        if (!ParseNumbers({a.data(), a.size()}, {-1e6, 1e6}, {v, a.size()}, err)) {
                            err = "SpawnCar " + err;
                            return false;
                        }
                        const auto& tmpl =
                            *CarTemplate(e)->GetComponent<RoadgripVehicleController>();
                        e.State<ScriptedCars>().last = Ref<RoadgripVehicleController>(
                            e.Instantiate(tmpl, {v[0], v[1], v[2]}, Quaternion::Euler(0, v[3], 0)));
                        return true;
                    }});
    // Raw values, as if the pedals and steering keys were held; the car smooths them itself.
    hooks.Register(
        "Drive",
        {"Drive THROTTLE STEER HANDBRAKE", 3, 3, [](Engine& e, const Args& a, std::string& err) {
             float v[3];
             if (!ParseNumbers({a.data(), 3}, {-1, 1}, v, err)) {
                 err = "Drive " + err;
                 return false;
             }
             RoadgripVehicleController* car = e.State<ScriptedCars>().last.get();
             if (!car || !car->inputManager) {
                 err = "Drive: no car has been spawned";
                 return false;
             }
             car->isActive = true;
             car->inputManager->SetScriptedInput(
                 VehicleInputManager::Raw{v[1], v[0], v[2] > 0 ? 1.0f : 0.0f});
             return true;
         }});
    hooks.Register("cars", [](Engine& e, nlohmann::ordered_json& r) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (RoadgripVehicleController* c : e.FindObjectsOfType<RoadgripVehicleController>()) {
            const Transform& t = c->transform();
            const Rigidbody* rb = c->rb.get();
            list.push_back(
                nlohmann::ordered_json{{"position", JsonVec(t.position())},
                                       {"speedKmh", rb ? rb->velocity().magnitude() * 3.6f : 0.0f},
                                       {"grounded", c->vehicleIsGrounded},
                                       {"upright", Vector3::Dot(t.up(), Vector3::up())},
                                       {"leftWheelAngle", c->ackermennLeftAngle},
                                       {"rightWheelAngle", c->ackermennRightAngle},
                                       {"driftAngle", c->driftAngle},
                                       {"yaw", t.eulerAngles().y}});
        }
        r["cars"] = std::move(list);
    });
}

}  // namespace ty::content
