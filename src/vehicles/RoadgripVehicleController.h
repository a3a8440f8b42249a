#pragma once
// The car's physics model: four sphere-cast wheels hold one rigid body up on
// springs, and drive, braking, grip, slope holding and down force act on that
// body as velocity changes and forces. Places and spins the wheel meshes, tilts
// the visible body, feeds the skid effects and reports take-off and landing.
// Input latch every frame, the rest every physics step. Main thread only.
#include <array>

#include "platform/core/Core.h"
#include "platform/core/math/AnimationCurve.h"
#include "platform/physics/PhysicsTypes.h"
#include "vehicles/VehicleEvents.h"

namespace ty {

class GearSystem;
class Rigidbody;
class VehicleInputManager;
class WheelSkid;

class RoadgripVehicleController : public Behaviour<RoadgripVehicleController> {
public:
    static constexpr int kWheels = 4;  // 0 front left, 1 front right, 2 and 3 rear

    bool isActive = false;  // a driver sits in the car; without one it parks on the handbrake
    Ref<VehicleInputManager> inputManager;
    float springForce = 30000.0f;
    float springDamper = 200.0f;
    float MaxSpringDistance = 0.0f;
    std::array<float, kWheels> suspensionForce{};
    float MaxSpeed = 200.0f;
    float Acceleration = 0.0f;
    AnimationCurve AccelerationCurve;
    AnimationCurve InclineAccelerationCurve = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    float MaxTurnAngle = 30.0f;
    AnimationCurve turnCurve;
    float brakeAcceleration = 50.0f;
    float RollingResistance = 2.0f;
    float driftFactor = 0.2f;
    float maxDriftAngle = 60.0f;
    float driftAngle = 0.0f;
    float FrictionCoefficient = 1.0f;
    float slopeSlideAngle = 30.0f;
    AnimationCurve sideFrictionCurve;
    AnimationCurve forwardFrictionCurve;
    Ref<Transform> CenterOfMass_air;
    bool AutoCounterSteer = false;
    float DownForce = 5.0f;
    float airAngularDrag = 0.2f;
    Ref<Transform> VehicleBody;
    float forwardBodyTilt = 3.0f;
    float sidewaysBodyTilt = 3.0f;
    Ref<GameObject> WheelSkidTemplate;
    Ref<GameObject> SkidMarkController;
    float wheelRadius = 0.0f;
    float maxWheelTravel = 0.2f;
    float skidmarkWidth = 0.0f;
    std::array<Ref<Transform>, kWheels> HardPoints;
    std::array<Ref<Transform>, kWheels> Wheels;
    Vector3 carVelocity;
    Vehicle_Events VehicleEvents;
    bool tempGroundedProperty = false;
    std::array<RaycastHit, kWheels> wheelHits{};
    float steerInput = 0.0f;
    float accelerationInput = 0.0f;
    float handbrakeInput = 0.0f;
    float rearTrack = 0.0f;
    float wheelBase = 0.0f;
    float ackermennLeftAngle = 0.0f;
    float ackermennRightAngle = 0.0f;
    Ref<Rigidbody> rb;
    Vector3 localVehicleVelocity;
    Vector3 lastVelocity;
    int NumberOfGroundedWheels = 0;
    int lastGroundedWheels = 0;  // wheels on the ground at the last step
    bool vehicleIsGrounded = false;
    std::array<float, kWheels> offset_Prev{};
    bool CanDrive = true;
    bool CanAccelerate = true;  // cleared for a moment by a gear change
    Ref<GearSystem> gearSystem;
    std::array<float, kWheels> forwardSlip{};
    std::array<float, kWheels> slipCoeff{};
    std::array<float, kWheels> skidTotal{};
    std::array<Ref<WheelSkid>, kWheels> wheelSkids;
    LayerMask _wheelLayerMask = LayerMask::Everything();

    // The skid-mark mesh object made from SkidMarkController at creation, if set.
    Ref<GameObject> skidMarks;
    // Creation found its input manager; without one the controller does nothing.
    bool usable = false;

    bool GroundedProperty() const { return tempGroundedProperty; }
    // Logs "Grounded" / "Take off" and raises the matching event on a change.
    void SetGroundedProperty(bool value);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void VisitRefs(RefRemapper& r) override;

private:
    void AckermannSteering(float steer);
    void AddSuspensionForce_2(Vector3 hardPoint, RaycastHit& wheelHit, bool& wheelIsGrounded,
                              float& force, int wheelNum);
    void tireVisual(bool wheelIsGrounded, Transform& wheel, const Transform& hardPoint,
                    float hitDistance, int tireNum);
    void AddAcceleration(float throttle);
    void AddRollingResistance();
    void brakeLogic(float brake);
    void bodyAnimation();
    void AddLateralFriction_2(Vector3 hardPoint, const Transform& wheel, const RaycastHit& wheelHit,
                              bool wheelIsGrounded, float factor, float force, int wheelNum);
    // Slows the body along its forward axis by `step`, never past a stop's direction.
    void SlowAlongForward(float step);
};

// A car's own keys (nitro, reset) count only while someone drives it; no car means always.
inline bool TakesDriverKeys(const RoadgripVehicleController* car) { return !car || car->isActive; }

}  // namespace ty
