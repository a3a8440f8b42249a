#include "vehicles/RoadgripVehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/FailSoft.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "vehicles/GearSystem.h"
#include "vehicles/Skidmarks.h"
#include "vehicles/VehicleInputManager.h"
#include "vehicles/WheelSkid.h"

namespace ty {
namespace {

constexpr float kRad2Deg = 57.29578f;

Vector3 NormalisedOrZero(Vector3 v) {
    const float m = v.magnitude();
    return m > 1e-5f ? v / m : Vector3::zero();
}

}  // namespace

void RoadgripVehicleController::VisitRefs(RefRemapper& r) {
    r(inputManager);
    r(CenterOfMass_air);
    r(VehicleBody);
    r(WheelSkidTemplate);
    r(SkidMarkController);
    for (auto& h : HardPoints) r(h);
    for (auto& w : Wheels) r(w);
    r(gearSystem);
    for (auto& s : wheelSkids) r(s);
    r(rb);
    r(skidMarks);
    VehicleEvents.OnTakeOff.VisitRefs(r);
    VehicleEvents.OnGrounded.VisitRefs(r);
    VehicleEvents.OnGearChange.VisitRefs(r);
}

void RoadgripVehicleController::SetGroundedProperty(bool value) {
    if (value == tempGroundedProperty) return;
    tempGroundedProperty = value;
    if (value) {
        Log::Info("Grounded");
        VehicleEvents.OnGrounded.Invoke();
    } else {
        Log::Info("Take off");
        VehicleEvents.OnTakeOff.Invoke();
    }
}

void RoadgripVehicleController::Awake() {
    if (!inputManager) inputManager = Ref<VehicleInputManager>(GetComponent<VehicleInputManager>());
    usable = static_cast<bool>(inputManager);
    TY_FAIL_NULL(this, inputManager, "Input Manager is missing.");

    // The skid marks are the effects' business; a car without their templates simply has none.
    Skidmarks* marks = nullptr;
    if (SkidMarkController) {
        skidMarks = Ref<GameObject>(engine().Instantiate(*SkidMarkController));
        marks = skidMarks->GetComponent<Skidmarks>();
        if (marks) marks->SkidmarkWidth = skidmarkWidth;
    }

    CanDrive = true;
    CanAccelerate = true;
    rb = Ref<Rigidbody>(GetComponent<Rigidbody>());
    lastVelocity = Vector3::zero();
    for (int i = 0; i < kWheels; ++i) {
        const Vector3 w = Wheels[i]->localPosition();
        HardPoints[i]->setLocalPosition({w.x, 0.0f, w.z});
        wheelSkids[i] = Ref<WheelSkid>();
        if (!WheelSkidTemplate || Wheels[i]->childCount() == 0) continue;
        GameObject* made = engine().Instantiate(*WheelSkidTemplate, Wheels[i]->GetChild(0));
        if (WheelSkid* skid = made->GetComponent<WheelSkid>()) {
            skid->skidmarks = Ref<Skidmarks>(marks);
            skid->radius = wheelRadius;
            wheelSkids[i] = Ref<WheelSkid>(skid);
        }
    }
    MaxSpringDistance = std::fabs(Wheels[0]->localPosition().y - HardPoints[0]->localPosition().y) +
                        0.1f + wheelRadius;
    wheelBase = Vector3::Distance(Wheels[0]->position(), Wheels[2]->position());
    rearTrack = Vector3::Distance(Wheels[0]->position(), Wheels[1]->position());
    gearSystem = Ref<GearSystem>(GetComponent<GearSystem>());
}

// The marks live at the scene root, so they would outlast the car without this.
void RoadgripVehicleController::OnDestroy() {
    if (skidMarks) engine().Destroy(skidMarks.get());
}

void RoadgripVehicleController::Start() {
    if (usable && rb && CenterOfMass_air) rb->setCenterOfMass(CenterOfMass_air->localPosition());
}

void RoadgripVehicleController::Update() {
    if (!usable) return;
    if (isActive && CanDrive) {
        steerInput = inputManager->SteerInput();
        accelerationInput = CanAccelerate ? inputManager->AccelerationInput() : 0.0f;
        handbrakeInput = inputManager->HandbrakeInput();
    } else {
        steerInput = 0.0f;
        accelerationInput = 0.0f;
        handbrakeInput = 1.0f;
    }
}

void RoadgripVehicleController::FixedUpdate() {
    if (!usable) return;
    Transform& t = transform();
    const Vector3 up = t.up();
    localVehicleVelocity = t.InverseTransformDirection(rb->velocity());
    driftAngle =
        std::fabs(Vector3::Angle(t.forward(), Vector3::ProjectOnPlane(rb->velocity(), up)));

    AckermannSteering(steerInput);
    suspensionForce.fill(0.0f);
    for (int i = 0; i < kWheels; ++i) {
        bool grounded = false;
        AddSuspensionForce_2(HardPoints[i]->position(), wheelHits[i], grounded, suspensionForce[i],
                             i);
        if (grounded) ++NumberOfGroundedWheels;
        tireVisual(grounded, *Wheels[i], *HardPoints[i], wheelHits[i].distance, i);
        if (WheelSkid* skid = wheelSkids[i].get()) {
            skid->skidTotal = skidTotal[i];
            skid->skidPoint = wheelHits[i].point;
            skid->normal = wheelHits[i].normal;
        }
    }
    float mean = 0.0f;
    for (float f : suspensionForce) mean += f;
    suspensionForce.fill(mean / kWheels);
    vehicleIsGrounded = NumberOfGroundedWheels > 1;

    if (!vehicleIsGrounded) {
        const Vector3 air = CenterOfMass_air->localPosition();
        if ((rb->centerOfMass() - air).sqrMagnitude() >= 1e-10f) rb->setCenterOfMass(air);
        rb->setAngularDrag(airAngularDrag);
    } else {
        AddAcceleration(accelerationInput);
        AddRollingResistance();
        brakeLogic(handbrakeInput);
        bodyAnimation();
        rb->setAngularDrag(1.0f);
        rb->AddForce(-up * DownForce * rb->mass());
    }

    for (int i = 0; i < kWheels; ++i) {
        const bool drifting = i >= 2 && handbrakeInput > 0.1f && driftAngle < maxDriftAngle;
        AddLateralFriction_2(HardPoints[i]->position(), *Wheels[i], wheelHits[i], vehicleIsGrounded,
                             drifting ? driftFactor : 1.0f, suspensionForce[i], i);
    }

    lastGroundedWheels = NumberOfGroundedWheels;
    NumberOfGroundedWheels = 0;
    if (GroundedProperty() != vehicleIsGrounded) SetGroundedProperty(vehicleIsGrounded);
    carVelocity = rb->velocity();
}

void RoadgripVehicleController::AckermannSteering(float steer) {
    const float R = wheelBase / std::tan(MaxTurnAngle / kRad2Deg);
    const float h = rearTrack * 0.5f;
    const float outer = std::atan(wheelBase / (R + h)) * kRad2Deg * steer;
    const float inner = std::atan(wheelBase / (R - h)) * kRad2Deg * steer;
    // The wheel on the inside of the turn steers more: left turns (steer < 0) swap the roles.
    float left = steer > 0.0f ? outer : steer < 0.0f ? inner : 0.0f;
    float right = steer > 0.0f ? inner : steer < 0.0f ? outer : 0.0f;

    const Transform& t = transform();
    if (localVehicleVelocity.z > 0.0f && AutoCounterSteer &&
        std::fabs(localVehicleVelocity.x) > 1.0f) {
        const float c = Vector3::SignedAngle(t.forward(), rb->velocity() + t.forward(), t.up());
        left = Mathf::Clamp(left + c, -70.0f, 70.0f);
        right = Mathf::Clamp(right + c, -70.0f, 70.0f);
    }
    ackermennLeftAngle = left;
    ackermennRightAngle = right;
    const float k = turnCurve.Evaluate(localVehicleVelocity.z / MaxSpeed);
    Wheels[0]->setLocalRotation(Quaternion::Euler(0.0f, left * k, 0.0f));
    Wheels[1]->setLocalRotation(Quaternion::Euler(0.0f, right * k, 0.0f));
}

void RoadgripVehicleController::AddSuspensionForce_2(Vector3 hardPoint, RaycastHit& wheelHit,
                                                     bool& wheelIsGrounded, float& force,
                                                     int wheelNum) {
    const Transform& t = transform();
    const Vector3 up = t.up();
    wheelIsGrounded = Physics::SphereCast(PhysicsWorld::Get(engine()), hardPoint + up * wheelRadius,
                                          wheelRadius, -up, wheelHit, MaxSpringDistance,
                                          _wheelLayerMask, QueryTriggerInteraction::Ignore, &t);
    if (!wheelIsGrounded) {
        force = 0.0f;
        return;
    }
    const float dt = time().fixedDeltaTime;
    const float mass = rb->mass();
    const float reach = MaxSpringDistance + 0.1f - wheelHit.distance;
    const float offset = Mathf::Clamp01(reach / (MaxSpringDistance - wheelRadius - 0.1f));
    const float prev = offset_Prev[wheelNum];
    offset_Prev[wheelNum] = offset;
    const float vUp = Vector3::Dot(rb->GetPointVelocity(wheelHit.point), up);

    float s = 0.0f;
    if (offset >= 0.3f) {
        s = -(offset - prev) / dt;
        // Hard compression near the bump stop is damped ten times harder.
        if (s < 0.0f && offset > 0.6f && vUp < 10.0f) s *= 10.0f;
    }
    const float cap = std::fabs(vUp) * mass * 0.25f / dt;
    const float damper = reach < 0.1f ? 0.0f : Mathf::Clamp(springDamper * -s, -cap, cap);
    force = offset * offset * springForce + damper;
    rb->AddForceAtPosition(Vector3::Project(wheelHit.normal, up) * force, hardPoint);
}

void RoadgripVehicleController::tireVisual(bool wheelIsGrounded, Transform& wheel,
                                           const Transform& hardPoint, float hitDistance,
                                           int tireNum) {
    const Vector3 hp = hardPoint.localPosition();
    const Vector3 w = wheel.localPosition();
    const float r = wheelRadius;
    const float o = offset_Prev[tireNum];
    float y;
    if (wheelIsGrounded) {
        const float target = hp.y + r - hitDistance;
        y = o > 0.3f ? target : w.y + (target - w.y) * 0.1f;
        y = std::min(y, hp.y + r + maxWheelTravel - MaxSpringDistance);
    } else {
        y = w.y + (hp.y + r - MaxSpringDistance - w.y) * 0.05f;
    }
    wheel.setLocalPosition({hp.x, y, hp.z});

    const float dt = time().fixedDeltaTime;
    const float along = Vector3::Dot(rb->GetPointVelocity(hardPoint.position()), wheel.forward());
    const float roll = dt * (along / r) * kRad2Deg;
    const float full = dt * ((along >= 0.0f ? MaxSpeed : -MaxSpeed) / r) * kRad2Deg;
    float spin = 0.0f;
    Transform* mesh = wheel.GetChild(0);
    if (handbrakeInput <= 0.1f) {
        // Under throttle the wheel shows wheelspin, otherwise it rolls with the ground.
        const bool driven = std::fabs(accelerationInput) > 0.1f;
        mesh->RotateAround(wheel.position(), wheel.right(), driven ? full * 0.5f : roll);
        spin = driven ? full : roll;
    }
    mesh->setLocalPosition(Vector3::zero());
    const Quaternion q = mesh->localRotation();
    mesh->setLocalRotation(Quaternion(q.x, 0.0f, 0.0f, q.w).normalized());

    forwardSlip[tireNum] = std::fabs(Mathf::Clamp((spin - roll) / full, -1.0f, 1.0f));
    skidTotal[tireNum] =
        wheelIsGrounded
            ? Mathf::MoveTowards(skidTotal[tireNum],
                                 (forwardSlip[tireNum] + slipCoeff[tireNum]) * 0.5f, 0.05f)
            : 0.0f;
}

void RoadgripVehicleController::AddAcceleration(float throttle) {
    const Transform& t = transform();
    const float dt = time().fixedDeltaTime;
    const float incline =
        InclineAccelerationCurve.Evaluate(Vector3::Angle(t.up(), Vector3::up()) / 180.0f);
    const float th = incline * throttle;
    const float vz = localVehicleVelocity.z;
    float step = Mathf::Clamp(Acceleration * th * dt, -MaxSpeed, MaxSpeed);
    const float k = AccelerationCurve.Evaluate(std::fabs(vz / MaxSpeed));
    // Throttle against the direction of travel brakes harder the faster the car goes.
    if ((th > 0.0f && vz < 0.0f) || (th < 0.0f && vz > 0.0f))
        step = dt * th * Acceleration * (std::fabs(vz / MaxSpeed) + 1.0f);
    else
        step *= k;
    if (handbrakeInput < 0.1f && vz < MaxSpeed)
        rb->setVelocity(rb->velocity() + t.forward() * step);
}

void RoadgripVehicleController::SlowAlongForward(float step) {
    const Vector3 fwd = transform().forward();
    const Vector3 v = rb->velocity();
    rb->setVelocity(Vector3::Dot(v, fwd) > 0.0f ? v - fwd * step : v + fwd * step);
}

void RoadgripVehicleController::AddRollingResistance() {
    const float f = Vector3::Dot(rb->velocity(), transform().forward());
    const float step =
        Mathf::Clamp(RollingResistance * time().fixedDeltaTime * std::min(std::fabs(f), 1.0f),
                     -MaxSpeed, MaxSpeed);
    // Through a gear change's throttle cut the clutch is in: the car coasts freely
    // instead of losing speed and dropping straight back a gear.
    if (accelerationInput == 0.0f && CanAccelerate) SlowAlongForward(step);
}

void RoadgripVehicleController::brakeLogic(float brake) {
    const float f = Vector3::Dot(rb->velocity(), transform().forward());
    SlowAlongForward(Mathf::Clamp(
        brakeAcceleration * brake * time().fixedDeltaTime * std::min(std::fabs(f), 1.0f), -MaxSpeed,
        MaxSpeed));
}

void RoadgripVehicleController::bodyAnimation() {
    const Transform& t = transform();
    const Vector3 v = rb->velocity();
    const Vector3 a = (v - lastVelocity) / time().fixedDeltaTime;
    const Vector3 l = t.InverseTransformDirection(Vector3::ProjectOnPlane(a, t.up()));
    lastVelocity = v;
    const float pitch = Mathf::Clamp(l.z / -10.0f, -forwardBodyTilt, forwardBodyTilt);
    const float roll = Mathf::Clamp(l.x / 5.0f, -sidewaysBodyTilt, sidewaysBodyTilt);
    VehicleBody->setLocalRotation(
        Quaternion::Lerp(VehicleBody->localRotation(), Quaternion::Euler(pitch, 0.0f, roll), 0.1f));
}

void RoadgripVehicleController::AddLateralFriction_2(Vector3 hardPoint, const Transform& wheel,
                                                     const RaycastHit& wheelHit,
                                                     bool wheelIsGrounded, float factor,
                                                     float force, int wheelNum) {
    if (!wheelIsGrounded) return;
    const Transform& t = transform();
    const float dt = time().fixedDeltaTime;
    const float mass = rb->mass();
    const Vector3 gravity = PhysicsWorld::Get(engine()).gravity();
    const Vector3 local = wheel.InverseTransformDirection(rb->GetPointVelocity(hardPoint));
    const Vector3 side = wheel.right() * local.x;
    const Vector3 fwd = wheel.forward() * local.z;
    slipCoeff[wheelNum] = side.magnitude() / (side.magnitude() + std::max(fwd.magnitude(), 0.1f));

    const Vector3 sp = Vector3::ProjectOnPlane(side, wheelHit.normal);
    const float limit = std::min(sp.magnitude() / dt * mass * 0.25f, mass * -gravity.y);
    const Vector3 grip =
        Vector3::ClampMagnitude(-NormalisedOrZero(side) * FrictionCoefficient * force *
                                    sideFrictionCurve.Evaluate(slipCoeff[wheelNum]) *
                                    forwardFrictionCurve.Evaluate(fwd.magnitude() / MaxSpeed),
                                limit);

    // A quarter of the car's weight per wheel holds it on a slope it may still stand on.
    const Vector3 g = Vector3::up() * gravity.y * mass * 0.25f;
    const bool holds = Vector3::Angle(t.up(), Vector3::up()) <= slopeSlideAngle;
    const Vector3 sideHold = holds ? -Vector3::Project(g, t.right()) : Vector3::zero();
    const Vector3 forwardHold = holds ? -Vector3::Project(g, t.forward()) : Vector3::zero();
    rb->AddForceAtPosition(grip * factor + sideHold, hardPoint);
    if (handbrakeInput > 0.0f || localVehicleVelocity.magnitude() < 0.1f) rb->AddForce(forwardHold);
}

}  // namespace ty
