#pragma once
// The sphere cast with every broad-phase candidate sent through the narrow phase,
// as it was before objects it ignores were dropped early: the reference the
// quicker cast is checked against.
#include "platform/physics/Physics.h"

namespace ty::physics_detail {

bool SphereCastUnpruned(PhysicsWorld& world, Vector3 origin, float radius, Vector3 direction,
                        RaycastHit& hit, float maxDistance, LayerMask mask, Physics::QTI qti,
                        const Transform* ignoreHierarchy);

}  // namespace ty::physics_detail
