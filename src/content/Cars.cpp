#include "content/Cars.h"

#include "content/CarDriving.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "vehicles/RoadgripVehicleController.h"
#include "vehicles/VehicleInputManager.h"

namespace ty::content {
namespace {

constexpr float kWheelRadius = 0.36f;
// Wheels hang this far under their hard points, which sit at the root's height.
constexpr float kWheelDrop = 0.4f;
constexpr float kHalfTrack = 0.82f, kFrontAxle = 1.35f, kRearAxle = -1.3f;

const Color kPaint = Color::FromHex(0xE2483D), kPaintDark = Color::FromHex(0xB5322A);
const Color kGlass = Color::FromHex(0x2E3A48), kTyre = Color::FromHex(0x25262A);
const Color kHub = Color::FromHex(0xC9CDD2), kLamp = Color::FromHex(0xFFE89A);
const Color kTail = Color::FromHex(0xFF3B30), kTrim = Color::FromHex(0x3A3D42);

GameObject* Piece(Engine& e, const char* name, Transform& parent, Vector3 at, Vector3 size,
                  Color c) {
    GameObject* g = e.CreateGameObject(name, &parent);
    g->transform().setLocalPosition(at);
    g->AddComponent<MeshFilter>(Primitives::Box(size, c));
    g->AddComponent<MeshRenderer>();
    return g;
}

// The visible body, all boxes: it tilts as one under braking and cornering.
void Body(Engine& e, Transform& body) {
    Piece(e, "Chassis", body, {0, -0.12f, 0}, {1.9f, 0.5f, 4.0f}, kPaint);
    Piece(e, "Sill", body, {0, -0.36f, 0}, {1.94f, 0.14f, 3.3f}, kPaintDark);
    Piece(e, "Cabin", body, {0, 0.42f, -0.35f}, {1.62f, 0.58f, 2.0f}, kPaint);
    Piece(e, "Roof", body, {0, 0.74f, -0.4f}, {1.5f, 0.08f, 1.7f}, kPaintDark);
    Piece(e, "Windscreen", body, {0, 0.44f, 0.66f}, {1.46f, 0.44f, 0.04f}, kGlass);
    Piece(e, "RearWindow", body, {0, 0.44f, -1.36f}, {1.46f, 0.4f, 0.04f}, kGlass);
    for (float s : {-1.0f, 1.0f}) {
        Piece(e, "SideWindow", body, {s * 0.81f, 0.44f, -0.35f}, {0.04f, 0.4f, 1.7f}, kGlass);
        Piece(e, "Headlight", body, {s * 0.62f, -0.02f, 2.0f}, {0.4f, 0.18f, 0.06f}, kLamp);
        Piece(e, "TailLight", body, {s * 0.66f, 0.0f, -2.0f}, {0.36f, 0.16f, 0.06f}, kTail);
        Piece(e, "Arch", body, {s * 0.96f, -0.05f, kFrontAxle}, {0.06f, 0.1f, 0.95f}, kTrim);
        Piece(e, "Arch", body, {s * 0.96f, -0.05f, kRearAxle}, {0.06f, 0.1f, 0.95f}, kTrim);
    }
    Piece(e, "FrontBumper", body, {0, -0.3f, 2.04f}, {1.96f, 0.2f, 0.14f}, kTrim);
    Piece(e, "RearBumper", body, {0, -0.3f, -2.04f}, {1.96f, 0.2f, 0.14f}, kTrim);
    Piece(e, "Grille", body, {0, -0.1f, 2.02f}, {0.7f, 0.14f, 0.04f}, kTrim);
}

// A blocky tyre with a hub: boxes show the wheel turning better than a smooth drum.
void WheelMesh(Engine& e, Transform& wheel) {
    GameObject* mesh =
        Piece(e, "WheelMesh", wheel, {0, 0, 0}, {0.32f, 2 * kWheelRadius, 2 * kWheelRadius}, kTyre);
    Piece(e, "Hub", mesh->transform(), {0, 0, 0}, {0.34f, 0.34f, 0.34f}, kHub);
    Piece(e, "Tread", mesh->transform(), {0, 0, 0},
          {0.3f, 2 * kWheelRadius * 0.72f, 2 * kWheelRadius * 1.04f}, kTyre);
}

}  // namespace

GameObject* CarTemplate(Engine& e) {
    static constexpr const char* kName = "Car";
    if (GameObject* made = e.templates().Get(kName)) return made;
    GameObject* root = e.templates().Create(kName);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->setMass(1200.0f);
    rb->setDrag(0.05f);
    auto* box = root->AddComponent<BoxCollider>();
    box->setSize({1.9f, 1.2f, 4.0f});
    box->setCenter({0, 0.2f, -0.05f});
    root->AddComponent<VehicleInputManager>();
    auto* c = root->AddComponent<RoadgripVehicleController>();

    Transform& t = root->transform();
    GameObject* body = e.CreateGameObject("VehicleBody", &t);
    Body(e, body->transform());
    c->VehicleBody = Ref<Transform>(&body->transform());
    GameObject* air = e.CreateGameObject("CenterOfMass_air", &t);
    air->transform().setLocalPosition({0, -0.35f, 0.05f});
    c->CenterOfMass_air = Ref<Transform>(&air->transform());

    const Vector3 at[4] = {{-kHalfTrack, 0, kFrontAxle},
                           {kHalfTrack, 0, kFrontAxle},
                           {-kHalfTrack, 0, kRearAxle},
                           {kHalfTrack, 0, kRearAxle}};
    for (int i = 0; i < RoadgripVehicleController::kWheels; ++i) {
        GameObject* hp = e.CreateGameObject("HardPoint", &t);
        hp->transform().setLocalPosition(at[i]);
        GameObject* w = e.CreateGameObject("Wheel", &t);
        w->transform().setLocalPosition(at[i] + Vector3{0, -kWheelDrop, 0});
        WheelMesh(e, w->transform());
        c->HardPoints[i] = Ref<Transform>(&hp->transform());
        c->Wheels[i] = Ref<Transform>(&w->transform());
    }

    // Tuning: about 144 km/h flat out, 0-100 in under five seconds, grip that lets
    // go gently, and a tighter turn at parking speed than on the straight.
    c->wheelRadius = kWheelRadius;
    c->springForce = 30000.0f;
    c->springDamper = 2500.0f;
    c->MaxSpeed = 40.0f;
    c->Acceleration = 14.0f;
    c->AccelerationCurve = AnimationCurve({{0, 1, 0, -0.5f}, {0.6f, 0.62f, -1, -1}, {1, 0, -2, 0}});
    c->MaxTurnAngle = 34.0f;
    c->turnCurve =
        AnimationCurve({{-1, 0.5f, 0, 0}, {0, 1, 0, 0}, {0.35f, 0.55f, -1, -1}, {1, 0.3f, 0, 0}});
    c->sideFrictionCurve = AnimationCurve(
        {{0, 0.7f, 3, 3}, {0.2f, 1, 0, 0}, {0.6f, 0.8f, -0.5f, -0.5f}, {1, 0.7f, 0, 0}});
    c->forwardFrictionCurve = AnimationCurve::Linear(0, 1, 1, 0.85f);
    c->RollingResistance = 2.0f;
    c->brakeAcceleration = 50.0f;
    c->driftFactor = 0.2f;
    c->maxDriftAngle = 60.0f;
    c->DownForce = 5.0f;
    c->skidmarkWidth = 0.28f;
    AddCarDriving(e, *root);
    return root;
}

}  // namespace ty::content
