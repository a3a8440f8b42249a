/*
 * Solves bone constraints on top of a pose already in place and undoes them before the next solve.
 * Apply unwinds the layers, then walks them in order; each constraint's Run calls its OnSolve,
 * blends the result by weight and records what it wrote. An OnSolve has to pass a bone to Remember
 * before turning it, because Run blends and Release restores just the bones on that list. Without
 * a rig, the constraint's own LateUpdate starts the same Run.
 */
#include "platform/anim/Rig.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RefRemapper.h"
#include "platform/core/Transform.h"

namespace ty {

// ---------------------------------------------------------------- constraint base

void RigConstraint::Release() {
    for (const Saved& s : saved_) {
        Transform* t = s.bone.get();
        // An exact match with the last written rotation means nothing has turned the bone since,
        // so the old pose goes back. If a clip has posed it in the meantime, that newer pose
        // stays.
        if (t && t->localRotation() == s.written) t->setLocalRotation(s.before);
    }
    saved_.clear();
}

void RigConstraint::Remember(Transform* bone) {
    if (!bone) return;
    // The first call in a solve wins: a second entry would save an already turned rotation as the
    // one to go back to.
    for (const Saved& s : saved_)
        if (s.bone.get() == bone) return;
    saved_.push_back({Ref<Transform>(bone), bone->localRotation(), bone->localRotation()});
}

void RigConstraint::Run(float effectiveWeight) {
    Release();
    float w = Mathf::Clamp01(effectiveWeight);
    if (w <= 0.0f) return;
    OnSolve();
    for (Saved& s : saved_) {
        Transform* t = s.bone.get();
        if (!t) continue;
        // OnSolve works at full strength, so a weight of 0.25 keeps a quarter of the turn away
        // from the saved pose. At 1 the solved rotation stands as it is.
        if (w < 1.0f) t->setLocalRotation(Quaternion::Slerp(s.before, t->localRotation(), w));
        s.written = t->localRotation();
    }
}

void RigConstraint::LateUpdate() {
    if (!rig) Run(weight);
}

void RigConstraint::VisitRefs(RefRemapper& r) {
    r(rig);
    for (Saved& s : saved_) r(s.bone);
}

// ---------------------------------------------------------------- layers

int RigLayers::AddLayer(std::string name, float weight, bool active) {
    RigLayer l;
    l.name = std::move(name);
    l.weight = weight;
    l.active = active;
    layers_.push_back(std::move(l));
    return layerCount() - 1;
}

RigLayer& RigLayers::layer(int index) {
    TY_ASSERT(index >= 0 && index < layerCount(), "rig layer index out of range; AddLayer first");
    return layers_[static_cast<size_t>(index)];
}

RigLayer* RigLayers::FindLayer(const std::string& name) {
    for (auto& l : layers_)
        if (l.name == name) return &l;
    return nullptr;
}

void RigLayers::SetLayerActive(int index, bool active) {
    if (index < 0 || index >= layerCount()) {
        Log::Warning("RigLayers on '" + gameObject().name + "': no layer " + std::to_string(index) +
                     " to switch " + (active ? "on" : "off"));
        return;
    }
    layers_[static_cast<size_t>(index)].active = active;
}

bool RigLayers::IsLayerActive(int index) const {
    return index >= 0 && index < layerCount() && layers_[static_cast<size_t>(index)].active;
}

void RigLayers::AddConstraint(int layerIndex, RigConstraint* constraint) {
    TY_ASSERT(constraint, "AddConstraint needs a constraint component");
    layer(layerIndex).constraints.push_back(Ref<RigConstraint>(constraint));
    constraint->rig = Ref<RigLayers>(this);
}

void RigLayers::Apply() {
    // Unwind last frame's layers in reverse first, so every layer solves on top of this
    // frame's pose and a switched-off layer leaves no trace.
    Unwind();
    for (RigLayer& l : layers_) {
        if (!l.active || l.weight <= 0.0f) continue;
        if (l.apply) l.apply(l.weight);
        for (auto& ref : l.constraints) {
            RigConstraint* c = ref.get();
            if (c && c->isActiveAndEnabled()) c->Run(c->weight * l.weight);
        }
    }
}

void RigLayers::Unwind() {
    // Say layer 0 turned a bone from A to B and layer 1 from B to C. Backwards, C returns to B and
    // then B to A; forwards, layer 0 would find C instead of its B and drop its entry, and the
    // bone would end at B.
    for (auto l = layers_.rbegin(); l != layers_.rend(); ++l)
        for (auto c = l->constraints.rbegin(); c != l->constraints.rend(); ++c)
            if (RigConstraint* rc = c->get()) rc->Release();
}

void RigLayers::VisitRefs(RefRemapper& r) {
    for (auto& l : layers_) r(l.constraints);
}

// ---------------------------------------------------------------- two-bone IK

void TwoBoneIK::VisitRefs(RefRemapper& r) {
    RigConstraint::VisitRefs(r);
    r(root);
    r(mid);
    r(tip);
    r(target);
    r(hint);
}

void TwoBoneIK::OnSolve() {
    Transform* rt = root.get();
    Transform* md = mid.get();
    Transform* tp = tip.get();
    Transform* tg = target.get();
    if (!rt || !md || !tp || !tg) return;

    const Vector3 a = rt->position(), b = md->position(), c = tp->position();
    const Vector3 t = tg->position();
    const float upper = Vector3::Distance(a, b), lower = Vector3::Distance(b, c);
    constexpr float kEps = 1e-6f;
    if (upper < kEps || lower < kEps) return;

    Vector3 toTarget = t - a;
    float dist = toTarget.magnitude();
    Vector3 dir = dist > kEps ? toTarget / dist : (c - a).normalized();
    if (dir.sqrMagnitude() < 0.5f) return;
    // Beyond reach the chain straightens; too close it folds as far as it can.
    const float reach = std::max(Mathf::Clamp(dist, std::fabs(upper - lower), upper + lower), kEps);
    // With both bones 1 long and the target 1 away, cosRoot is 0.5 and the upper bone leaves the
    // target line by 60 degrees. At distance 3 reach is cut to 2, cosRoot is 1 and the chain is
    // straight.
    const float cosRoot = Mathf::Clamp(
        (upper * upper + reach * reach - lower * lower) / (2.0f * upper * reach), -1.0f, 1.0f);
    const float sinRoot = std::sqrt(std::max(0.0f, 1.0f - cosRoot * cosRoot));

    // Bend direction: towards the hint, else keep the current bend.
    auto perpendicular = [&](Vector3 v) { return v - dir * Vector3::Dot(v, dir); };
    Vector3 bend = hint ? perpendicular(hint->position() - a) : Vector3::zero();
    // A missing hint, or one on the line from root to target, leaves nothing perpendicular. If the
    // mid bone lies on that line too, an arbitrary axis across dir is used.
    if (bend.sqrMagnitude() < 1e-10f) bend = perpendicular(b - a);
    if (bend.sqrMagnitude() < 1e-10f)
        bend = Vector3::Cross(dir, std::fabs(dir.y) < 0.9f ? Vector3::up() : Vector3::right());
    bend = bend.normalized();

    const Vector3 midGoal = a + (dir * cosRoot + bend * sinRoot) * upper;
    const Vector3 tipGoal = a + dir * reach;

    Remember(rt);
    Remember(md);
    if (matchTargetRotation) Remember(tp);
    rt->setRotation(Quaternion::FromToRotation(b - a, midGoal - a) * rt->rotation());
    // Turning the root has carried mid and tip along, so their positions are read again before the
    // second turn is worked out.
    const Vector3 b1 = md->position(), c1 = tp->position();
    md->setRotation(Quaternion::FromToRotation(c1 - b1, tipGoal - b1) * md->rotation());
    if (matchTargetRotation) tp->setRotation(tg->rotation());
}

// ---------------------------------------------------------------- aim

void AimConstraint::VisitRefs(RefRemapper& r) {
    RigConstraint::VisitRefs(r);
    r(bone);
    r(target);
}

void AimConstraint::OnSolve() {
    Transform* b = bone.get();
    Transform* tg = target.get();
    if (!b || !tg) return;
    Vector3 from = b->rotation() * aimAxis;
    Vector3 to = tg->position() - b->position();
    // A target on the bone itself or a zero axis gives no direction, so the bone keeps its
    // incoming pose.
    if (from.sqrMagnitude() < 1e-10f || to.sqrMagnitude() < 1e-10f) return;
    Remember(b);
    b->setRotation(Quaternion::FromToRotation(from, to) * b->rotation());
}

}  // namespace ty
