// A component switched off keeps its record, Bullet body and shape out of the
// world until it is switched on again: pooled shots come and go every second,
// and each return would otherwise build them anew.
#include <btBulletDynamicsCommon.h>

#include "platform/core/Core.h"
#include "platform/physics/PhysicsInternal.h"

namespace ty {

using namespace physics_detail;

namespace {

// Swaps the record at `i` to the back and hands it over.
template <class Record>
std::unique_ptr<Record> TakeOut(std::vector<std::unique_ptr<Record>>& list, size_t i) {
    std::swap(list[i], list.back());
    list[i]->index = i;
    std::unique_ptr<Record> owned = std::move(list.back());
    list.pop_back();
    return owned;
}

// A new id, so pairs and events from before the park are not taken for this life's.
void Relive(std::unordered_set<uint64_t>& liveIds, std::unordered_set<uint64_t>::node_type& node,
            uint64_t id) {
    if (node) {
        node.value() = id;
        liveIds.insert(std::move(node));
    } else {
        liveIds.insert(id);
    }
}

}  // namespace

void PhysicsWorld::Impl::ParkBody(BodyRecord* rec) {
    std::unique_ptr<BodyRecord> owned = UnlinkBody(*rec);
    owned->revive = true;
    owned->index = parkedBodies.size();
    parkedBodies.push_back(std::move(owned));
}

BodyRecord* PhysicsWorld::Impl::UnparkBody(BodyRecord* rec) {
    std::unique_ptr<BodyRecord> owned = TakeOut(parkedBodies, rec->index);
    rec->info.id = nextId++;
    Relive(liveIds, rec->idNode, rec->info.id);
    if (rec->objectNode) {
        auto placed = bodyByObject.insert(std::move(rec->objectNode));
        if (!placed.inserted) {
            rec->objectNode = std::move(placed.node);
            ClaimObjectSlot(*rec);
        }
    } else {
        ClaimObjectSlot(*rec);
    }
    rec->layer = rec->go->layer;
    rec->smallDebris = rec->rb->isSmallDebris();
    rec->hasMovePos = rec->hasMoveRot = false;
    rec->dirty = true;
    rec->index = bodies.size();
    bodies.push_back(std::move(owned));
    structureDirty = true;
    return rec;
}

void PhysicsWorld::Impl::FreeParkedBody(BodyRecord* rec) {
    FreeBodyObjects(*TakeOut(parkedBodies, rec->index));
}

void PhysicsWorld::Impl::ParkCollider(ColliderRecord* rec) {
    std::unique_ptr<ColliderRecord> owned = UnlinkCollider(*rec);
    owned->owner = nullptr;
    owned->index = parkedColliders.size();
    parkedColliders.push_back(std::move(owned));
}

ColliderRecord* PhysicsWorld::Impl::UnparkCollider(ColliderRecord* rec) {
    std::unique_ptr<ColliderRecord> owned = TakeOut(parkedColliders, rec->index);
    rec->info.id = nextId++;
    Relive(liveIds, rec->idNode, rec->info.id);
    // A mesh's shape depends on the body it joins; the primitives' only on their size and scale.
    if (rec->collider->shapeKind() == ColliderShape::Mesh) rec->shapeDirty = true;
    rec->index = colliders.size();
    colliders.push_back(std::move(owned));
    structureDirty = true;
    return rec;
}

void PhysicsWorld::Impl::FreeParkedCollider(ColliderRecord* rec) {
    FreeShape(*TakeOut(parkedColliders, rec->index));
}

}  // namespace ty
