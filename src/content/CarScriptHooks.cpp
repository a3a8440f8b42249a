#include "content/CarScriptHooks.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/Cars.h"
#include "content/ScriptValues.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIController.h"
#include "game/player/PlayerController.h"
#include "platform/core/Core.h"
#include "platform/core/NumberArgument.h"
#include "platform/core/ScriptHooks.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/CarController.h"
#include "vehicles/GearSystem.h"
#include "vehicles/NitroBoost.h"
#include "vehicles/PlayerCarInteractive.h"
#include "vehicles/RoadgripVehicleController.h"
#include "vehicles/Skidmarks.h"
#include "vehicles/TireSmoke.h"
#include "vehicles/VehicleInputManager.h"
#include "vehicles/WheelSkid.h"

namespace ty::content {
namespace {

using Args = std::vector<std::string>;

struct ScriptedCars {
    Ref<RoadgripVehicleController> last;
};

PlayerCarInteractive* Driver() {
    GameManager* gm = GameManager::instance.get();
    PlayerController* pc = gm && gm->currentPlayer ? gm->_playerController.get() : nullptr;
    return pc ? pc->_CarInteractive.get() : nullptr;
}

// The car the character drives, else the one a script placed last.
RoadgripVehicleController* TheDrivenCarOrTheLastOneSpawned(Engine& e) {
    if (PlayerCarInteractive* d = Driver(); d && d->isActive && d->_CarController)
        if (RoadgripVehicleController* c = d->_CarController->_VehicleController.get()) return c;
    return e.State<ScriptedCars>().last.get();
}

// Someone sits in it (a scripted Drive alone does not count).
bool Driven(const RoadgripVehicleController& c) {
    const CarController* car = c.GetComponent<CarController>();
    return car && car->isActive;
}

// Skid-mark sections of the car's marks that draw a quad.
int DrawnSkidMarks(const RoadgripVehicleController& c) {
    const Skidmarks* marks = c.skidMarks ? c.skidMarks->GetComponent<Skidmarks>() : nullptr;
    int n = 0;
    if (marks)
        for (const SkidMarkSection& s : marks->skidmarks) n += s.LastIndex != -1 ? 1 : 0;
    return n;
}

int SmokeParticles(const RoadgripVehicleController& c) {
    int n = 0;
    for (const auto& skid : c.wheelSkids)
        if (skid && skid->smoke && skid->smoke->smoke) n += skid->smoke->smoke->particleCount();
    return n;
}

// As the shop's car slot: the game puts the car in front of the character.
bool SpawnInFrontOfTheCharacter(Engine& e, int id, std::string& err) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->currentPlayer) {
        err = "SpawnCar: no character to put the car in front of";
        return false;
    }
    const auto before = e.FindObjectsOfType<RoadgripVehicleController>();
    gm->SpawnCar(id);
    for (RoadgripVehicleController* c : e.FindObjectsOfType<RoadgripVehicleController>())
        if (std::find(before.begin(), before.end(), c) == before.end())
            e.State<ScriptedCars>().last = Ref<RoadgripVehicleController>(c);
    return true;
}

// The car the character sits in, with what its dashboard would show.
nlohmann::ordered_json DrivenCarReport(const RoadgripVehicleController& c) {
    const Rigidbody* rb = c.rb.get();
    const NitroBoost* nitro = c.GetComponent<NitroBoost>();
    return {{"kmh", rb ? rb->velocity().magnitude() * 3.6f : 0.0f},
            {"gear", c.gearSystem ? c.gearSystem->currentGear : 0},
            {"groundedWheels", c.lastGroundedWheels},
            {"nitro", nitro && nitro->IsBoosting()},
            {"driftAngle", c.driftAngle}};
}

}  // namespace

void RegisterCarScriptHooks(ScriptHooks& hooks) {
    hooks.Register("SpawnCar",
                   {"SpawnCar CAR | SpawnCar X Y Z [YAW [CAR]]", 1, 5,
                    [](Engine& e, const Args& a, std::string& err) {
                        if (a.size() == 2) {
                            err = "SpawnCar takes a car id alone or a place";
                            return false;
                        }
                        float v[5] = {0, 0, 0, 0, 0};
                        if (!ParseNumbers({a.data(), a.size()}, {-1e6, 1e6}, {v, a.size()}, err)) {
                            err = "SpawnCar " + err;
                            return false;
                        }
                        const size_t idAt = a.size() == 1 ? 0 : 4;
                        const int id = static_cast<int>(v[idAt]);
                        if (v[idAt] != static_cast<float>(id) || id < 0 || id >= kCarCount) {
                            err = "SpawnCar: no car " + a[std::min(idAt, a.size() - 1)];
                            return false;
                        }
                        if (a.size() == 1) return SpawnInFrontOfTheCharacter(e, id, err);
                        const auto& tmpl =
                            *CarTemplate(e, id)->GetComponent<RoadgripVehicleController>();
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
             RoadgripVehicleController* car = TheDrivenCarOrTheLastOneSpawned(e);
             if (!car || !car->inputManager) {
                 err = "Drive: no car has been spawned";
                 return false;
             }
             car->isActive = true;
             car->inputManager->SetScriptedInput(
                 VehicleInputManager::Raw{v[1], v[0], v[2] > 0 ? 1.0f : 0.0f});
             return true;
         }});
    // As the DRIVE button: gets into the car the character looks at.
    hooks.Register("EnterCar", {"EnterCar", 0, 0, [](Engine&, const Args&, std::string& err) {
                                    UIController* ui = UIController::instance.get();
                                    PlayerCarInteractive* d = Driver();
                                    if (!ui || !d) {
                                        err = "EnterCar: no character to drive";
                                        return false;
                                    }
                                    if (!d->isActive) ui->Drive();
                                    if (!d->isActive) {
                                        err = "EnterCar: the character looks at no car";
                                        return false;
                                    }
                                    return true;
                                }});
    hooks.Register("cars", [](Engine& e, nlohmann::ordered_json& r) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (RoadgripVehicleController* c : e.FindObjectsOfType<RoadgripVehicleController>()) {
            const Transform& t = c->transform();
            const Rigidbody* rb = c->rb.get();
            const NitroBoost* nitro = c->GetComponent<NitroBoost>();
            list.push_back(
                nlohmann::ordered_json{{"position", JsonVec(t.position())},
                                       {"speedKmh", rb ? rb->velocity().magnitude() * 3.6f : 0.0f},
                                       {"grounded", c->vehicleIsGrounded},
                                       {"upright", Vector3::Dot(t.up(), Vector3::up())},
                                       {"leftWheelAngle", c->ackermennLeftAngle},
                                       {"rightWheelAngle", c->ackermennRightAngle},
                                       {"driftAngle", c->driftAngle},
                                       {"yaw", t.eulerAngles().y},
                                       {"driven", Driven(*c)},
                                       {"gear", c->gearSystem ? c->gearSystem->currentGear : 0},
                                       {"skidMarks", DrawnSkidMarks(*c)},
                                       {"smokeParticles", SmokeParticles(*c)},
                                       {"boosting", nitro && nitro->IsBoosting()}});
        }
        r["cars"] = std::move(list);
        PlayerCarInteractive* d = Driver();
        r["inCar"] = d && d->isActive;
        if (d && d->isActive && d->_CarController)
            if (const RoadgripVehicleController* c = d->_CarController->_VehicleController.get())
                r["car"] = DrivenCarReport(*c);
    });
}

}  // namespace ty::content
