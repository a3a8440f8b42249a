#pragma once
// The car body slides freely along the ground and walls but grips on its roof
// or upper sides while airborne, so a rolled car does not skate on its roof.
#include "platform/core/Core.h"
#include "platform/physics/PhysicsTypes.h"

namespace ty {

class Collider;
class RoadgripVehicleController;

class CustomBodyFriction : public Behaviour<CustomBodyFriction> {
public:
    Ref<ty::RoadgripVehicleController> RoadgripVehicleController;
    Ref<Collider> bodyCollider;
    PhysicMaterial bodyFrictionMaterial;
    float LowerBodyFriction = 0.0f;
    float UpperBodyFriction = 0.5f;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override {
        CustomBodyFrictionLogic(collision);
    }
    void OnCollisionExit(const Collision&) override { resetFrictionMatProperties(); }
    void CustomBodyFrictionLogic(const Collision& contact);
    void resetFrictionMatProperties();
    void VisitRefs(RefRemapper& r) override;

private:
    void SetFriction(float friction);
};

}  // namespace ty
