/*
 * Turns changes of active flags and newly attached components into engine activation. SetActive
 * compares the state of the whole parent chain before and after the change, while Attach registers
 * a component and activates it if that chain is active. Both hand the object to NoteCreated
 * instead while the engine defers activation. Template objects stop before any of these engine
 * calls.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace ty {

const std::shared_ptr<LifeToken>& LifeOf(const Object* o) { return o->lifeToken(); }
const std::shared_ptr<LifeToken>& LifeOf(const Transform* t) { return t->gameObject().lifeToken(); }

GameObject::GameObject(Engine* engine, Scene* scene, std::string n)
    : name(std::move(n)), engine_(engine), scene_(scene) {}

GameObject::~GameObject() {
    // Children first, then components; by now the engine has run their hooks.
    children_.clear();
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    // Sampled before the flag changes: under an inactive parent both samples are false, so the
    // flag is stored and no hooks are triggered.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    if (isTemplate()) return;
    bool now = activeInHierarchy();
    if (was && !now) engine_->DeactivateTree(*this);
    if (!was && now) {
        if (engine_->activationDeferred())
            engine_->NoteCreated(*this);
        else
            engine_->ActivateTree(*this);
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (isTemplate()) return;
    engine_->Register(raw);
    if (engine_->activationDeferred())
        engine_->NoteCreated(*this);
    else if (activeInHierarchy())
        engine_->ActivateComponent(*raw);
}

Scene::~Scene() = default;

}  // namespace ty
