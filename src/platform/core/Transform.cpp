#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ty {

Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then rotate, then translate. With position (1,0,0), scale 2 and no rotation, (1,1,1)
    // becomes (3,2,2), which the parent then transforms in turn.
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    Transform* par = parent();
    return par ? par->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* par = parent();
    // Undoes TransformPoint in reverse order, so the outermost ancestor is undone first and this
    // transform last.
    Vector3 inParent = par ? par->InverseTransformPoint(world) : world;
    Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(Vector3 v) const {
    return TransformPoint(v) - TransformPoint({});
}
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return InverseTransformPoint(v + position()) - InverseTransformPoint(position());
}

Vector3 Transform::position() const {
    Transform* par = parent();
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 p) {
    Transform* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    Transform* par = parent();
    return par ? par->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion q) {
    Transform* par = parent();
    // World rotation is parent * local, so local is inverse(parent) * world. Normalizing stops
    // rounding errors from building up over repeated calls.
    localRotation_ = (par ? Quaternion::Inverse(par->rotation()) * q : q).normalized();
}

Vector3 Transform::lossyScale() const {
    Transform* par = parent();
    return par ? Vector3::Scale(par->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    Transform* par = parent();
    return par ? par->localToWorldMatrix() * local : local;
}

void Transform::Translate(Vector3 v, Space space) {
    // Both cases move by a world offset. Self turns v by the world rotation but does not scale it,
    // so the distance moved is the length of v.
    if (space == Space::World)
        setPosition(position() + v);
    else
        setPosition(position() + TransformDirection(v));
}

void Transform::Rotate(Vector3 e, Space space) {
    Quaternion q = Quaternion::Euler(e);
    // Multiplying on the right turns about the object's own axes; multiplying the world rotation
    // on the left turns about the world axes.
    if (space == Space::Self)
        localRotation_ = (localRotation_ * q).normalized();
    else
        setRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 d = target - position();
    // A target at this very position gives no direction, so the rotation is left as it was.
    if (d.sqrMagnitude() > 0.0f) setRotation(Quaternion::LookRotation(d, up));
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return *t;
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_->children_[static_cast<size_t>(index)]->transform_;
}

// Consumes one name per round: "Hips/Spine" looks for "Hips" among the children, then "Spine"
// among its children. The first child with a matching name is taken, with no return to a later
// namesake if the rest fails. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& ch : t->owner_->children_)
            if (ch->name == part) {
                next = &ch->transform_;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (auto& ch : owner_->children_) {
        if (ch->name == name) return &ch->transform_;
        // Searches a child's whole subtree before its next sibling, so a deep match can win over a
        // shallower one further on.
        if (Transform* t = ch->transform_.FindDeep(name)) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    auto& list = owner_->engine_->OwnerList(*owner_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner_) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = owner_->engine_->OwnerList(*owner_);
    int cur = GetSiblingIndex();
    if (cur < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    // Taking the pointer out first keeps the object alive through erase. The index counts
    // positions after removal: moving A to 2 in [A,B,C] gives [B,C], then [B,C,A].
    auto self = std::move(list[static_cast<size_t>(cur)]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(owner_->engine_->OwnerList(*owner_).size()) - 1);
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so a transform counts as a child of itself; SetParent relies on
    // that to reject itself as parent.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* g = owner_;
    GameObject* np = newParent ? &newParent->gameObject() : nullptr;
    if (np == g->parent_) return;
    TY_ASSERT(!newParent || !newParent->IsChildOf(*this),
              "SetParent: a transform cannot become its own descendant");
    Scene* targetScene = np ? np->scene_ : g->engine_->active_.get();
    if (np && np->isTemplate()) targetScene = nullptr;
    TY_ASSERT(g->isTemplate() == (np ? np->isTemplate() : g->isTemplate()),
              "SetParent: templates and live objects do not mix; Instantiate the template instead");
    if (!np && g->isTemplate()) targetScene = nullptr;

    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = g->activeInHierarchy();

    Engine& e = *g->engine_;
    std::unique_ptr<GameObject> self = e.Detach(*g);
    g->parent_ = np;
    if (np) {
        np->children_.push_back(std::move(self));
    } else if (targetScene) {
        targetScene->roots_.push_back(std::move(self));
    } else {
        e.templates_.loose_.push_back(std::move(self));
    }
    if (targetScene != g->scene_ && !g->isTemplate()) e.SetSceneRecursive(*g, targetScene);

    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vector3 ps = np ? np->transform_.lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }

    if (!g->isTemplate()) {
        bool nowActive = g->activeInHierarchy();
        if (wasActive && !nowActive) e.DeactivateTree(*g);
        if (!wasActive && nowActive) e.ActivateTree(*g);
    }
}

}  // namespace ty
