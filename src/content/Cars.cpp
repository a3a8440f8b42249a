#include "content/Cars.h"

#include <cmath>
#include <numbers>
#include <string>

#include "content/CarDriving.h"
#include "game/editor/EditorObject.h"
#include "game/editor/Spawner.h"
#include "game/props/ActionInvoke.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "vehicles/AudioSystem.h"
#include "vehicles/CarController.h"
#include "vehicles/CollisionSpark.h"
#include "vehicles/CustomBodyFriction.h"
#include "vehicles/GearSystem.h"
#include "vehicles/NitroBoost.h"
#include "vehicles/PlacedCar.h"
#include "vehicles/ResetVehicle.h"
#include "vehicles/RoadgripVehicleController.h"
#include "vehicles/Skidmarks.h"
#include "vehicles/TireSmoke.h"
#include "vehicles/VehicleInputManager.h"
#include "vehicles/WheelSkid.h"

namespace ty::content {
namespace {

// Where a car's wheels sit and how far they hang; hard points are at the root's height.
struct Chassis {
    float wheelRadius = 0.36f;
    float wheelDrop = 0.4f;  // the spring's travel
    float halfTrack = 0.82f, frontAxle = 1.35f, rearAxle = -1.3f;
    float wheelWidth = 0.32f;
};
constexpr Chassis kRoadChassis{};

const Color kTyre = Color::FromHex(0x25262A), kHub = Color::FromHex(0xC9CDD2);
const Color kGlass = Color::FromHex(0x2E3A48), kLamp = Color::FromHex(0xFFE89A);
const Color kTail = Color::FromHex(0xFF3B30), kTrim = Color::FromHex(0x3A3D42);

GameObject* Piece(Engine& e, const char* name, Transform& parent, Vector3 at, Vector3 size,
                  Color c) {
    GameObject* g = e.CreateGameObject(name, &parent);
    g->transform().setLocalPosition(at);
    g->AddComponent<MeshFilter>(Primitives::Box(size, c));
    g->AddComponent<MeshRenderer>();
    return g;
}

// Lamps, bumpers and arches both bodies share; `front` and `rear` are the body's ends.
void Trim(Engine& e, Transform& body, float front, float rear) {
    const Chassis& c = kRoadChassis;
    for (float s : {-1.0f, 1.0f}) {
        Piece(e, "Headlight", body, {s * 0.62f, -0.02f, front}, {0.4f, 0.18f, 0.06f}, kLamp);
        Piece(e, "TailLight", body, {s * 0.66f, 0.0f, rear}, {0.36f, 0.16f, 0.06f}, kTail);
        Piece(e, "Arch", body, {s * 0.96f, -0.05f, c.frontAxle}, {0.06f, 0.1f, 0.95f}, kTrim);
        Piece(e, "Arch", body, {s * 0.96f, -0.05f, c.rearAxle}, {0.06f, 0.1f, 0.95f}, kTrim);
    }
    Piece(e, "FrontBumper", body, {0, -0.3f, front + 0.04f}, {1.96f, 0.2f, 0.14f}, kTrim);
    Piece(e, "RearBumper", body, {0, -0.3f, rear - 0.04f}, {1.96f, 0.2f, 0.14f}, kTrim);
}

// A red three-box sedan, all boxes: it tilts as one under braking and cornering.
void SedanBody(Engine& e, Transform& body) {
    const Color paint = Color::FromHex(0xE2483D), dark = Color::FromHex(0xB5322A);
    Piece(e, "Chassis", body, {0, -0.12f, 0}, {1.9f, 0.5f, 4.0f}, paint);
    Piece(e, "Sill", body, {0, -0.36f, 0}, {1.94f, 0.14f, 3.3f}, dark);
    Piece(e, "Cabin", body, {0, 0.42f, -0.1f}, {1.62f, 0.58f, 1.9f}, paint);
    Piece(e, "Roof", body, {0, 0.74f, -0.15f}, {1.5f, 0.08f, 1.6f}, dark);
    Piece(e, "Boot", body, {0, 0.2f, -1.55f}, {1.8f, 0.14f, 0.9f}, paint);
    Piece(e, "Windscreen", body, {0, 0.44f, 0.86f}, {1.46f, 0.44f, 0.04f}, kGlass);
    Piece(e, "RearWindow", body, {0, 0.44f, -1.06f}, {1.46f, 0.4f, 0.04f}, kGlass);
    for (float s : {-1.0f, 1.0f})
        Piece(e, "SideWindow", body, {s * 0.81f, 0.44f, -0.1f}, {0.04f, 0.4f, 1.6f}, kGlass);
    Piece(e, "Grille", body, {0, -0.1f, 2.02f}, {0.7f, 0.14f, 0.04f}, kTrim);
    Trim(e, body, 2.0f, -2.0f);
}

// A teal work truck: tall cab up front, an open bed with a roll bar behind, a bull
// bar and a cream stripe down the flanks.
void TruckBody(Engine& e, Transform& body) {
    const Color paint = Color::FromHex(0x2A9D8F), dark = Color::FromHex(0x1E6F66);
    const Color cream = Color::FromHex(0xF1E3C8), bed = Color::FromHex(0x2B2B2E);
    Piece(e, "Chassis", body, {0, -0.16f, 0.05f}, {1.92f, 0.42f, 4.2f}, paint);
    Piece(e, "Sill", body, {0, -0.38f, 0}, {1.96f, 0.12f, 3.4f}, dark);
    Piece(e, "Bonnet", body, {0, 0.12f, 1.45f}, {1.86f, 0.2f, 1.2f}, paint);
    Piece(e, "Cab", body, {0, 0.55f, 0.25f}, {1.8f, 0.9f, 1.4f}, paint);
    Piece(e, "Roof", body, {0, 1.02f, 0.2f}, {1.84f, 0.08f, 1.46f}, cream);
    Piece(e, "Windscreen", body, {0, 0.62f, 0.96f}, {1.62f, 0.5f, 0.04f}, kGlass);
    Piece(e, "BackWindow", body, {0, 0.7f, -0.46f}, {1.3f, 0.36f, 0.04f}, kGlass);
    Piece(e, "BedFloor", body, {0, 0.08f, -1.25f}, {1.76f, 0.06f, 1.9f}, bed);
    Piece(e, "Tailgate", body, {0, 0.3f, -2.13f}, {1.92f, 0.46f, 0.08f}, dark);
    for (float s : {-1.0f, 1.0f}) {
        Piece(e, "SideWindow", body, {s * 0.91f, 0.66f, 0.3f}, {0.04f, 0.42f, 1.1f}, kGlass);
        Piece(e, "BedSide", body, {s * 0.92f, 0.3f, -1.25f}, {0.08f, 0.46f, 1.9f}, paint);
        Piece(e, "Stripe", body, {s * 0.975f, -0.08f, 0.05f}, {0.02f, 0.1f, 3.9f}, cream);
        Piece(e, "RollBarPost", body, {s * 0.8f, 0.75f, -0.62f}, {0.08f, 0.5f, 0.08f}, kTrim);
        Piece(e, "BullBarPost", body, {s * 0.5f, -0.02f, 2.2f}, {0.08f, 0.5f, 0.08f}, kTrim);
    }
    Piece(e, "RollBar", body, {0, 1.0f, -0.62f}, {1.68f, 0.08f, 0.08f}, kTrim);
    Piece(e, "BullBar", body, {0, 0.2f, 2.2f}, {1.1f, 0.08f, 0.08f}, kTrim);
    Piece(e, "Grille", body, {0, 0.0f, 2.16f}, {1.0f, 0.2f, 0.04f}, cream);
    Trim(e, body, 2.15f, -2.1f);
}

// A yellow dune buggy: a low open tub in a tube roll cage, a seat, an engine out
// the back and nothing over the wheels, which stand well out from the body.
void BuggyBody(Engine& e, Transform& body) {
    const Color paint = Color::FromHex(0xF2B705), dark = Color::FromHex(0x2F3136);
    const Color cage = Color::FromHex(0x1F2024), seat = Color::FromHex(0x3B4CCA);
    Piece(e, "Tub", body, {0, -0.18f, 0}, {1.3f, 0.36f, 3.0f}, paint);
    Piece(e, "Nose", body, {0, -0.08f, 1.62f}, {1.1f, 0.22f, 0.5f}, paint);
    Piece(e, "SkidPlate", body, {0, -0.38f, 0.2f}, {1.0f, 0.08f, 2.6f}, dark);
    Piece(e, "Seat", body, {0, 0.16f, -0.3f}, {0.9f, 0.5f, 0.2f}, seat);
    Piece(e, "Engine", body, {0, 0.12f, -1.2f}, {0.9f, 0.44f, 0.7f}, dark);
    for (float s : {-1.0f, 1.0f}) {
        Piece(e, "CagePost", body, {s * 0.6f, 0.5f, -0.55f}, {0.08f, 0.9f, 0.08f}, cage);
        Piece(e, "CagePost", body, {s * 0.6f, 0.45f, 0.55f}, {0.08f, 0.8f, 0.08f}, cage);
        Piece(e, "CageRail", body, {s * 0.6f, 0.92f, 0}, {0.08f, 0.08f, 1.18f}, cage);
        Piece(e, "Headlight", body, {s * 0.35f, 0.06f, 1.88f}, {0.24f, 0.16f, 0.06f}, kLamp);
        Piece(e, "TailLight", body, {s * 0.5f, -0.05f, -1.52f}, {0.2f, 0.12f, 0.06f}, kTail);
    }
    Piece(e, "CageTop", body, {0, 0.94f, -0.55f}, {1.28f, 0.08f, 0.08f}, cage);
    Piece(e, "CageTop", body, {0, 0.86f, 0.55f}, {1.28f, 0.08f, 0.08f}, cage);
    Piece(e, "FrontBar", body, {0, -0.2f, 1.92f}, {1.2f, 0.1f, 0.1f}, cage);
}

// A blocky tyre with a hub: boxes show the wheel turning better than a smooth drum.
void WheelMesh(Engine& e, Transform& wheel, const Chassis& c) {
    const float d = 2 * c.wheelRadius, w = c.wheelWidth;
    GameObject* mesh = Piece(e, "WheelMesh", wheel, {0, 0, 0}, {w, d, d}, kTyre);
    Piece(e, "Hub", mesh->transform(), {0, 0, 0}, {w + 0.02f, d * 0.47f, d * 0.47f}, kHub);
    Piece(e, "Tread", mesh->transform(), {0, 0, 0}, {w - 0.02f, d * 0.72f, d * 1.04f}, kTyre);
}

// A rubbery squeal: two detuned partials with a fast wobble, a whole number of
// wobbles long so it loops without a seam.
AudioClipRef TyreScreech() {
    static const AudioClipRef clip = [] {
        const int rate = AudioClip::kSynthRate, n = rate / 2;
        std::vector<float> out(static_cast<size_t>(n));
        constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
        float a = 0.0f, b = 0.0f;
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            const float wobble = std::sin(kTau * 14.0f * t);
            a += kTau * (1250.0f + 60.0f * wobble) / static_cast<float>(rate);
            b += kTau * (1870.0f + 90.0f * wobble) / static_cast<float>(rate);
            out[static_cast<size_t>(i)] =
                0.55f * std::sin(a) + 0.3f * std::sin(b) + 0.05f * std::sin(3.0f * a);
        }
        return AudioClip::Create("tyre_screech", std::move(out), 1, rate);
    }();
    return clip;
}

AudioSource* Source(GameObject* g, AudioClipRef clip, bool looping, float volume) {
    auto* src = g->AddComponent<AudioSource>();
    src->clip = std::move(clip);
    src->loop = looping;
    src->playOnAwake = looping;
    src->spatialBlend = 1.0f;
    src->minDistance = 4.0f;
    src->volume = volume;
    return src;
}

// Pale smoke that billows up and out from a sliding tyre and thins away.
void SmokeEmitter(ParticleSystem& ps) {
    ps.looping = true;
    ps.playOnAwake = false;
    ps.rateOverTime = 45.0f;
    ps.startLifetime = MinMax(0.9f, 1.7f);
    ps.startSpeed = MinMax(0.2f, 0.8f);
    ps.startSize = MinMax(0.45f, 0.8f);
    ps.endSizeMultiplier = 3.2f;
    ps.shape = ParticleShape::Sphere;
    ps.shapeRadius = 0.2f;
    ps.gravityModifier = -0.1f;  // warm smoke rises
    ps.drag = 1.2f;
    ps.maxParticles = 90;
    ps.startColor = Color(0.92f, 0.92f, 0.94f, 1.0f);
    ps.colorOverLifetime = Gradient({{Color(1, 1, 1, 0.7f), 0.0f},
                                     {Color(0.95f, 0.95f, 0.97f, 0.45f), 0.4f},
                                     {Color(0.9f, 0.9f, 0.92f, 0.0f), 1.0f}});
}

// One wheel's skid feedback, copied under each wheel mesh by the controller.
GameObject* WheelSkidTemplate(Engine& e) {
    if (GameObject* t = e.templates().Get("Car.WheelSkid")) return t;
    GameObject* t = e.templates().Create("Car.WheelSkid");
    Source(t, TyreScreech(), true, 0.0f);
    GameObject* smoke = e.CreateGameObject("TyreSmoke", &t->transform());
    SmokeEmitter(*smoke->AddComponent<ParticleSystem>());
    auto* skid = t->AddComponent<WheelSkid>();
    skid->smoke = Ref<TireSmoke>(smoke->AddComponent<TireSmoke>());
    return t;
}

GameObject* SkidMarksTemplate(Engine& e) {
    if (GameObject* t = e.templates().Get("Car.SkidMarks")) return t;
    GameObject* t = e.templates().Create("Car.SkidMarks");
    t->AddComponent<Skidmarks>()->skidmarksMaterial = Material(Color(0.02f, 0.02f, 0.025f, 1.0f));
    return t;
}

// A short shower of hot sparks where the car struck something.
GameObject* SparkTemplate(Engine& e) {
    if (GameObject* t = e.templates().Get("Car.Spark")) return t;
    GameObject* t = e.templates().Create("Car.Spark");
    auto* ps = t->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.08f;
    ps->rateOverTime = 500.0f;
    ps->startLifetime = MinMax(0.25f, 0.6f);
    ps->startSpeed = MinMax(3.0f, 7.0f);
    ps->startSize = MinMax(0.05f, 0.1f);
    ps->shape = ParticleShape::Sphere;
    ps->gravityModifier = 1.0f;
    ps->maxParticles = 48;
    ps->endSizeMultiplier = 0.3f;
    ps->colorOverLifetime = Gradient({{Color::FromHex(0xFFF6C2), 0.0f},
                                      {Color::FromHex(0xFFB02E), 0.4f},
                                      {Color(0.8f, 0.2f, 0.05f, 0.0f), 1.0f}});
    return t;
}

// Blue-white flame out of the exhaust, shown while the nitro burns.
GameObject* NitroFlame(Engine& e, Transform& root, float rear) {
    GameObject* g = e.CreateGameObject("NitroFlame", &root);
    g->transform().setLocalPosition({0.55f, -0.28f, rear - 0.1f});
    g->transform().setLocalRotation(Quaternion::Euler(0, 180, 0));  // the cone points back
    Piece(e, "Exhaust", root, {0.55f, -0.28f, rear + 0.02f}, {0.14f, 0.14f, 0.2f}, kTrim);
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->rateOverTime = 120.0f;
    ps->startLifetime = MinMax(0.12f, 0.25f);
    ps->startSpeed = MinMax(4.0f, 7.0f);
    ps->startSize = MinMax(0.16f, 0.3f);
    ps->shapeAngle = 6.0f;
    ps->endSizeMultiplier = 0.25f;
    ps->maxParticles = 48;
    ps->colorOverLifetime = Gradient({{Color::FromHex(0xE8F4FF), 0.0f},
                                      {Color::FromHex(0x4FA8FF), 0.35f},
                                      {Color(0.6f, 0.2f, 1.0f, 0.0f), 1.0f}});
    return g;
}

// What makes one car drive unlike another; the curves below are shared.
struct Handling {
    float springForce, springDamper;
    float maxSpeed;      // m/s
    float acceleration;  // m/s² off the line
    float maxTurnAngle, brake, driftFactor, bodyTilt;
};

struct CarLook {
    const char* name;
    void (*body)(Engine&, Transform&);
    float mass;
    float rear;  // the body's rear face (local z)
    Vector3 boxSize, boxCenter;
    Chassis chassis;
    Handling handling;
};

// The sedan is the all-rounder; the truck weighs twice as much, pulls slowly, turns
// wide and sits flat on stiff springs; the buggy is light and quick, steers
// sharply, lets its tail out readily and floats on soft long-travel springs.
const CarLook kLooks[kCarCount] = {
    {"Car.Sedan",
     SedanBody,
     1200.0f,
     -2.0f,
     {1.9f, 1.2f, 4.0f},
     {0, 0.2f, -0.05f},
     kRoadChassis,
     {30000.0f, 2500.0f, 42.0f, 12.0f, 34.0f, 7.0f, 0.25f, 3.0f}},
    {"Car.Truck",
     TruckBody,
     2600.0f,
     -2.15f,
     {1.95f, 1.4f, 4.3f},
     {0, 0.3f, 0},
     kRoadChassis,
     {68000.0f, 7000.0f, 34.0f, 6.0f, 28.0f, 6.0f, 0.15f, 1.5f}},
    {"Car.Buggy",
     BuggyBody,
     750.0f,
     -1.55f,
     {1.4f, 1.0f, 3.6f},
     {0, 0.15f, 0.1f},
     {0.42f, 0.62f, 0.92f, 1.3f, -1.15f, 0.4f},
     {11000.0f, 650.0f, 38.0f, 16.0f, 40.0f, 8.0f, 0.4f, 5.0f}},
};

// Sounds and effects every car carries; the body and controller are already built.
void Effects(Engine& e, GameObject* root, RoadgripVehicleController& c, const CarLook& look) {
    Transform& t = root->transform();
    c.WheelSkidTemplate = Ref<GameObject>(WheelSkidTemplate(e));
    c.SkidMarkController = Ref<GameObject>(SkidMarksTemplate(e));
    c.skidmarkWidth = 0.3f;

    auto* gears = root->AddComponent<GearSystem>();
    auto* sound = root->AddComponent<AudioSystem>();
    gears->AudioSystem = Ref<AudioSystem>(sound);
    sound->engineSound = Ref<AudioSource>(
        Source(e.CreateGameObject("Engine", &t), AudioClip::SynthEngineLoop(46.0f), true, 0.5f));
    AudioSource* clunk = Source(e.CreateGameObject("Gearbox", &t),
                                SynthClip(e, SynthEffect::HitThump, 4), false, 0.7f);
    clunk->pitch = 1.8f;
    sound->GearSound = Ref<AudioSource>(clunk);
    sound->minPitch = 0.7f;
    sound->maxPitch = 1.9f;

    auto* nitro = root->AddComponent<NitroBoost>();
    nitro->vehicleBody = Ref<Rigidbody>(root->GetComponent<Rigidbody>());
    nitro->vehicle = Ref<RoadgripVehicleController>(&c);
    nitro->activationKey = Key::Shift;
    nitro->boostPower = 6.0f * look.mass;  // about +6 m/s² whatever the car weighs
    nitro->boostDuration = 3.0f;
    nitro->boostCooldown = 6.0f;
    nitro->maxSpeed = look.handling.maxSpeed + 10.0f;
    nitro->nitroVfx = Ref<GameObject>(NitroFlame(e, t, look.rear));
    nitro->boostStartClip = SynthClip(e, SynthEffect::Explosion, 5);
    nitro->boostLoopClip = AudioClip::SynthEngineLoop(150.0f);
    nitro->boostEndClip = SynthClip(e, SynthEffect::Shot, 4);

    auto* sparks = root->AddComponent<CollisionSpark>();
    sparks->CollisionSpark_template = Ref<GameObject>(SparkTemplate(e));
    sparks->collision_sfx = SynthClip(e, SynthEffect::BoneCrack, 9);

    auto* friction = root->AddComponent<CustomBodyFriction>();
    friction->RoadgripVehicleController = Ref<RoadgripVehicleController>(&c);
    friction->bodyCollider = Ref<Collider>(root->GetComponent<BoxCollider>());

    root->AddComponent<ResetVehicle>()->vehicle = Ref<RoadgripVehicleController>(&c);
}

// Arcade tuning: speed kept off the throttle, a tight turn at town speeds and a rear
// that lets go on the handbrake and can be held through a corner.
void Tune(RoadgripVehicleController& c, const CarLook& look) {
    const Handling& h = look.handling;
    c.wheelRadius = look.chassis.wheelRadius;
    c.maxWheelTravel = look.chassis.wheelDrop * 0.5f;
    c.springForce = h.springForce;
    c.springDamper = h.springDamper;
    c.MaxSpeed = h.maxSpeed;
    c.Acceleration = h.acceleration;
    c.AccelerationCurve = AnimationCurve({{0, 1, 0, -0.5f}, {0.6f, 0.62f, -1, -1}, {1, 0, -2, 0}});
    c.MaxTurnAngle = h.maxTurnAngle;
    c.turnCurve =
        AnimationCurve({{-1, 0.5f, 0, 0}, {0, 1, 0, 0}, {0.35f, 0.55f, -1, -1}, {1, 0.3f, 0, 0}});
    c.sideFrictionCurve = AnimationCurve(
        {{0, 0.7f, 3, 3}, {0.2f, 1, 0, 0}, {0.6f, 0.8f, -0.5f, -0.5f}, {1, 0.7f, 0, 0}});
    c.forwardFrictionCurve = AnimationCurve::Linear(0, 1, 1, 0.85f);
    c.RollingResistance = 1.0f;
    c.brakeAcceleration = h.brake;
    c.driftFactor = h.driftFactor;
    c.maxDriftAngle = 60.0f;
    c.DownForce = 5.0f;
    c.AutoCounterSteer = true;
    c.forwardBodyTilt = h.bodyTilt;
    c.sidewaysBodyTilt = h.bodyTilt;
}

GameObject* Build(Engine& e, const CarLook& look, const std::string& key) {
    GameObject* root = e.templates().Create(key);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->setMass(look.mass);
    rb->setDrag(0.0f);  // the coasting loss is all rolling resistance
    auto* box = root->AddComponent<BoxCollider>();
    box->setSize(look.boxSize);
    box->setCenter(look.boxCenter);
    root->AddComponent<VehicleInputManager>();
    auto* c = root->AddComponent<RoadgripVehicleController>();

    Transform& t = root->transform();
    GameObject* body = e.CreateGameObject("VehicleBody", &t);
    look.body(e, body->transform());
    c->VehicleBody = Ref<Transform>(&body->transform());
    GameObject* air = e.CreateGameObject("CenterOfMass_air", &t);
    air->transform().setLocalPosition({0, -0.35f, 0.05f});
    c->CenterOfMass_air = Ref<Transform>(&air->transform());

    const Chassis& ch = look.chassis;
    const Vector3 at[4] = {{-ch.halfTrack, 0, ch.frontAxle},
                           {ch.halfTrack, 0, ch.frontAxle},
                           {-ch.halfTrack, 0, ch.rearAxle},
                           {ch.halfTrack, 0, ch.rearAxle}};
    for (int i = 0; i < RoadgripVehicleController::kWheels; ++i) {
        GameObject* hp = e.CreateGameObject("HardPoint", &t);
        hp->transform().setLocalPosition(at[i]);
        GameObject* w = e.CreateGameObject("Wheel", &t);
        w->transform().setLocalPosition(at[i] + Vector3{0, -ch.wheelDrop, 0});
        WheelMesh(e, w->transform(), ch);
        c->HardPoints[i] = Ref<Transform>(&hp->transform());
        c->Wheels[i] = Ref<Transform>(&w->transform());
    }
    Tune(*c, look);
    Effects(e, root, *c, look);
    AddCarDriving(e, *root);
    return root;
}

std::string PlacedKey(const CarLook& look) { return std::string(look.name) + ".Placed"; }

}  // namespace

GameObject* CarTemplate(Engine& e, int id) {
    TY_ASSERT(id >= 0 && id < kCarCount, "no car with this id");
    const CarLook& look = kLooks[id];
    if (GameObject* made = e.templates().Get(look.name)) return made;
    return Build(e, look, look.name);
}

GameObject* PlacedCarTemplate(Engine& e, int id) {
    TY_ASSERT(id >= 0 && id < kCarCount, "no car with this id");
    const CarLook& look = kLooks[id];
    const std::string key = PlacedKey(look);
    if (GameObject* made = e.templates().Get(key)) return made;
    GameObject* root = Build(e, look, key);
    // Frozen until the map is in play: the editor may be holding it.
    root->GetComponent<Rigidbody>()->setIsKinematic(true);
    root->GetComponent<CarController>()->placedInMap = true;
    // Set down by the editor standing on its wheels, the springs near their rest.
    root->AddComponent<EditorObject>()->standHeight =
        look.chassis.wheelRadius + look.chassis.wheelDrop + 0.05f;
    auto* placed = root->AddComponent<PlacedCar>();
    root->AddComponent<ActionInvoke>()->_Event.AddListener(placed, &PlacedCar::ResetPlacement);
    return root;
}

std::vector<GameObject*> CarTemplates(Engine& e) {
    std::vector<GameObject*> list;
    for (int id = 0; id < kCarCount; ++id) list.push_back(CarTemplate(e, id));
    return list;
}

void AddCarTemplates(Engine& e, Spawner& spawner) {
    for (GameObject* t : CarTemplates(e)) spawner.carTemplates.push_back(Ref<GameObject>(t));
}

}  // namespace ty::content
