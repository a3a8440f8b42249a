/*
 * Reacts to voxel objects being hit, split, changed or destroyed: it pushes fragments, finishes
 * off small pieces, keeps the mass in step with the voxel count, spawns an effect and turns
 * collisions into destruction requests. The components derived from VoxModification settle their
 * target in Awake and subscribe to its events in Start, so the target must be known by then.
 * VoxCollider works the other way round: it looks up the object it ran into at each collision.
 */
#include "voxel/modifications/Modifications.h"

#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {
namespace {

// Unit direction, or zero for a vector too short to have one.
Vector3 DirectionOrZero(Vector3 v) {
    // The length check avoids dividing by zero or by a tiny number. (0, 3, 4) has length 5 and
    // becomes (0, 0.6, 0.8).
    const float m = v.magnitude();
    return m > 1e-5f ? v * (1.0f / m) : Vector3(0, 0, 0);
}

}  // namespace

// Gives null both when no target is set and when the target is of another kind, so callers have to
// check the result.
DynamicVoxelObj* VoxModification::dyn_targetObj() const {
    return dynamic_cast<DynamicVoxelObj*>(targetObj.get());
}

void VoxModification::Awake() {
    // A target assigned beforehand is kept; otherwise the one on the same game object is used.
    if (!targetObj) targetObj = Ref<VoxelObjBase>(GetComponent<VoxelObjBase>());
}

// ---- Mod_DestructionForce ----

void Mod_DestructionForce::VisitRefs(RefRemapper& r) {
    VoxModification::VisitRefs(r);
    // Bodies waiting for their push are references too and must be remapped along with the fields.
    for (auto& [body, v] : cachedFragments) r(body);
}

void Mod_DestructionForce::Start() {
    cachedFragments.clear();
    if (DynamicVoxelObj* d = dyn_targetObj())
        d->onFragmentSpawned.AddListener(this, &Mod_DestructionForce::OnFragmentSpawned);
    else
        Log::Warning("No dynamicVoxelobject found! (" + gameObject().name + ")");
}

void Mod_DestructionForce::OnFragmentSpawned(GameObject* fragment) {
    DynamicVoxelObj* d = dyn_targetObj();
    if (!fragment || !d) return;
    auto* body = fragment->GetComponent<Rigidbody>();
    if (!body) return;
    // The direction is worked out at spawn time, because the object's last destruction point may
    // have changed by the time the push is applied.
    Vector3 dir = DirectionOrZero(fragment->transform().position() - d->lastDestructionPoint);
    if (inverseDirection) dir = dir * -1.0f;
    cachedFragments.emplace_back(Ref<Rigidbody>(body), dir * destructionForce);
}

void Mod_DestructionForce::FixedUpdate() {
    // Walking backwards makes erasing harmless to the loop: removing entry 1 of 3 only moves entry
    // 2, which was already handled.
    for (size_t i = cachedFragments.size(); i-- > 0;) {
        Rigidbody* body = cachedFragments[i].first.get();
        if (!body) {
            cachedFragments.erase(cachedFragments.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (body->isKinematic()) continue;  // still waiting for its collider
        body->AddForce(cachedFragments[i].second, ForceMode::VelocityChange);
        // The entry is dropped after its push, so a fragment is pushed once and not at every
        // physics step.
        cachedFragments.erase(cachedFragments.begin() + std::ptrdiff_t(i));
    }
}

// ---- Mod_SmallFragment ----

void Mod_SmallFragment::Start() {
    DynamicVoxelObj* d = dyn_targetObj();
    if (!d || !d->CurrentVoxelData()) return;
    // The size is judged once, at the start, and strictly: with a threshold of 10, a piece of 9
    // voxels is small and one of 10 is not.
    isSmallFragment = d->ActiveVoxelCount() < thresholdVoxelCount;
    if (isSmallFragment)
        d->onVoxelDestruction.AddListener(this, &Mod_SmallFragment::OnVoxelDestruction);
}

void Mod_SmallFragment::OnVoxelDestruction(DynamicVoxelObj* sender, VoxDestructionEventArgs& args) {
    // Blocking comes before any return, so a small piece never loses single voxels to a hit: it is
    // removed whole or pushed away.
    args.BlockDestruction = true;
    DynamicVoxelObj* d = sender ? sender : dyn_targetObj();
    if (!d) return;
    // The setting is a fraction, not a number up to 100: 0.25 removes the piece on roughly one hit
    // in four, and 1 on every hit.
    if (random().Range(0.0f, 1.0f) <= destructionPercentage) {
        d->objectDestructionRequested = true;
        return;
    }
    if (!args.DestructionDate) return;
    if (auto* body = GetComponent<Rigidbody>()) {
        const Vector3 dir = DirectionOrZero(transform().position() - args.DestructionDate->start);
        body->AddForce(dir * destructionForce, ForceMode::VelocityChange);
    }
}

// ---- Mod_VoxelMass ----

void Mod_VoxelMass::VisitRefs(RefRemapper& r) {
    VoxModification::VisitRefs(r);
    r(rb);
}

void Mod_VoxelMass::Awake() {
    VoxModification::Awake();
    if (!rb) rb = Ref<Rigidbody>(GetComponent<Rigidbody>());
}

void Mod_VoxelMass::Start() {
    VoxelObjBase* o = targetObj.get();
    if (!o) return;
    o->onVoxeldataChanged.AddListener(this, &Mod_VoxelMass::OnVoxeldataChanged);
    // Data that was already there before the listener was added would raise no event, so the mass
    // is set once by hand.
    if (o->CurrentVoxelData()) OnVoxeldataChanged(o->CurrentVoxelData());
}

void Mod_VoxelMass::OnVoxeldataChanged(VoxelData* data) {
    if (!data || !rb) return;
    // With a voxel mass of 0.5, 200 active voxels weigh 100.
    rb->setMass(voxelMass * static_cast<float>(data->GetActiveVoxelCount()));
}

// ---- Mod_DestroyParticleEffect ----

void Mod_DestroyParticleEffect::VisitRefs(RefRemapper& r) {
    VoxModification::VisitRefs(r);
    r(particleEffect);
}

void Mod_DestroyParticleEffect::Start() {
    if (VoxelObjBase* o = targetObj.get())
        o->onVoxelDestroy.AddListener(this, &Mod_DestroyParticleEffect::OnVoxelDestroy);
}

void Mod_DestroyParticleEffect::OnVoxelDestroy() {
    GameObject* tmpl = particleEffect.get();
    if (!tmpl) return;
    GameObject* fx = engine().Instantiate(*tmpl, transform().position(), transform().rotation());
    // The delayed removal is requested before the colour checks, so the early return below cannot
    // leave the effect behind.
    engine().Destroy(fx, destroyTime);
    VoxelObjBase* o = targetObj.get();
    // Without voxel data or palette entries there is no colour to read, and the effect keeps its
    // own.
    if (!setParticleColor || !o || !o->CurrentVoxelData() ||
        o->CurrentVoxelData()->palette.Length() == 0)
        return;
    if (auto* ps = fx->GetComponent<ParticleSystem>()) ps->startColor = o->GetColorFromVoxelData();
}

// ---- VoxCollider ----

float VoxCollider::RangeFor(float speed, float voxelSize) const {
    // A negative result means the impact was too slow to destroy anything. Otherwise, speed 20 and
    // radius 3 give 20 * 0.1 * 3 = 6 with relative velocity, or plain 3 without; a voxel size of
    // 0.5 then doubles either value.
    if (speed < minCollisionRelative) return -1.0f;
    float range = useRelativeVelocity ? speed * 0.1f * destructionRadius : destructionRadius;
    if (useObjScale && voxelSize > 0.0f) range /= voxelSize;
    return range;
}

void VoxCollider::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || collision.contacts.empty()) return;
    auto* target = collision.gameObject->GetComponentInParent<DynamicVoxelObj>();
    if (!target) return;
    const float range =
        RangeFor(collision.relativeVelocity.magnitude(), target->GetSingleVoxelSize());
    if (range < 0.0f) return;
    // Only the first contact counts, so one collision makes one request however many points touch.
    // The request's end point lies `range` away from the contact, against its normal.
    const ContactPoint& c = collision.contacts[0];
    target->AddDestruction(std::make_shared<DestructionData>(destructionType, c.point,
                                                             c.point - c.normal * range, range));
}

}  // namespace ty
