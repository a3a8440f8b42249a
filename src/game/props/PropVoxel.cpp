/*
 * Turns the first contact of a collision into one spherical cut, looking for the voxel model among
 * the parents before the children.
 */
#include "game/props/PropVoxel.h"

#include "game/props/VoxelCollision.h"
#include "platform/physics/PhysicsTypes.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {

void PropVoxel::Start() {
    if (VoxelCollision::instance) radius = VoxelCollision::instance->propRadius;
    gameObject().layer = Layers::NameToLayer("Default");
    // Untagged props are skipped by the collision test below, so props do not carve each other.
    gameObject().tag = "Untagged";
}

void PropVoxel::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || collision.gameObject->tag == "Untagged") return;
    if (collision.contacts.empty()) return;
    auto* vox = GetComponentInParent<DynamicVoxelObj>();
    if (!vox) vox = GetComponentInChildren<DynamicVoxelObj>();
    if (!vox) return;
    const ContactPoint& c = collision.contacts[0];
    // Set before the cut, so debris it causes appears at the touch point.
    if (VoxelCollision::instance) VoxelCollision::instance->posParticle = c.point;
    // With contact (0, 5, 0), normal (0, 1, 0) and radius 3, the second point is (0, 2, 0).
    vox->AddDestruction(std::make_shared<DestructionData>(
        DestructionData::DestructionType::Sphere, c.point, c.point - c.normal * radius, radius));
}

}  // namespace ty
