#include "vehicles/CustomBodyFriction.h"

#include "platform/physics/Collider.h"
#include "vehicles/RoadgripVehicleController.h"

namespace ty {

void CustomBodyFriction::Start() {
    bodyFrictionMaterial = PhysicMaterial{};
    bodyFrictionMaterial.staticFriction = LowerBodyFriction;
    bodyFrictionMaterial.dynamicFriction = LowerBodyFriction;
    bodyFrictionMaterial.bounciness = 0.0f;
    bodyFrictionMaterial.frictionCombine = PhysicMaterialCombine::Minimum;
    bodyFrictionMaterial.bounceCombine = PhysicMaterialCombine::Minimum;
    if (bodyCollider)
        bodyCollider->material = bodyFrictionMaterial;
    else
        Log::Error("BodyFriction: bodyCollider is Null");
    if (RoadgripVehicleController)
        RoadgripVehicleController->VehicleEvents.OnGrounded.AddListener(
            this, &CustomBodyFriction::resetFrictionMatProperties);
}

void CustomBodyFriction::CustomBodyFrictionLogic(const Collision& contact) {
    if (contact.contacts.empty()) return;
    const Vector3 local = transform().InverseTransformPoint(contact.GetContact(0).point);
    const bool grounded = RoadgripVehicleController && RoadgripVehicleController->vehicleIsGrounded;
    SetFriction(grounded || local.y < 0.0f ? LowerBodyFriction : UpperBodyFriction);
}

void CustomBodyFriction::resetFrictionMatProperties() { SetFriction(LowerBodyFriction); }

// The collider holds its own copy of the material, so both are kept in step.
void CustomBodyFriction::SetFriction(float friction) {
    bodyFrictionMaterial.staticFriction = friction;
    bodyFrictionMaterial.dynamicFriction = friction;
    if (bodyCollider) bodyCollider->material = bodyFrictionMaterial;
}

void CustomBodyFriction::VisitRefs(RefRemapper& r) {
    r(RoadgripVehicleController);
    r(bodyCollider);
}

}  // namespace ty
