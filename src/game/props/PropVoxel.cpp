#include "game/props/PropVoxel.h"

#include "game/props/VoxelCollision.h"
#include "platform/core/FailSoft.h"
#include "platform/physics/PhysicsTypes.h"
#include "voxel/modifications/Modifications.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {

void PropVoxel::Start() {
    if (VoxelCollision::instance) radius = VoxelCollision::instance->propRadius;
    gameObject().layer = engine().layers().NameToLayer("Default");
    gameObject().tag = "Untagged";
    if (DynamicVoxelObj* vox = FindVoxelObject(); vox && !countingDamage) {
        vox->onVoxelsRemoved.AddListener(this, &PropVoxel::OnCellsRemoved);
        countingDamage = true;
    }
}

DynamicVoxelObj* PropVoxel::FindVoxelObject() {
    auto* vox = GetComponentInParent<DynamicVoxelObj>();
    return vox ? vox : GetComponentInChildren<DynamicVoxelObj>();
}

void PropVoxel::OnCellsRemoved(std::span<const int> cells) {
    if (!VoxelCollision::instance || cells.empty()) return;
    ++VoxelCollision::instance->propDestructions;
    VoxelCollision::instance->propCellsRemoved += static_cast<int64_t>(cells.size());
}

void PropVoxel::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || collision.gameObject->tag == "Untagged") return;
    if (collision.contacts.empty()) return;
    // A body that carves what it strikes sizes the cut by the blow; a fixed cut from
    // us would come first and leave the object busy for it.
    if (collision.gameObject->GetComponent<VoxCollider>()) return;
    DynamicVoxelObj* vox = FindVoxelObject();
    TY_FAIL_NULL(this, vox, "a breakable prop without a voxel object");
    const ContactPoint& c = collision.contacts[0];
    if (VoxelCollision::instance) VoxelCollision::instance->posParticle = c.point;
    vox->AddDestruction(std::make_shared<DestructionData>(
        DestructionData::DestructionType::Sphere, c.point, c.point - c.normal * radius, radius));
}

}  // namespace ty
