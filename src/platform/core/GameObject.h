/*
 * Component lookups walk the object tree and test each component with dynamic_cast, so asking for
 * a base class also finds derived ones. They skip components waiting for destruction, although the
 * list from components() still holds those. AddComponent builds a component and gives its
 * ownership to the object through Attach. The lookup templates of Component and
 * RefRemapper::Resolve are defined here because their bodies need the complete GameObject type.
 */
#pragma once
// A scene object: a transform, a name, a tag, a layer, an active flag and its
// components. Objects own their children. A live object belongs to a scene;
// a template object belongs to the template library and runs no hooks.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/RefRemapper.h"
#include "platform/core/Transform.h"

namespace ty {

class Engine;
class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }
    // Null for template objects.
    Scene* scene() const { return scene_; }
    // The null scene is what marks a template; SetActive and Attach test this to keep templates
    // away from activation.
    bool isTemplate() const { return scene_ == nullptr; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Unless activation is deferred, Attach activates the component before this returns when the
    // object is active, so anything it needs at that moment must come through the constructor
    // arguments.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // The first match in attach order wins; null when nothing matches.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first: this object's components, then each child's whole subtree in order. An inactive
    // template root is still searched, but inactive children are skipped unless includeInactive is
    // set.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy() && !isTemplate()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf_)
                if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The search begins with this object itself and ignores active flags on the way up.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Null for a root object.
    GameObject* parentObject() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class TemplateLibrary;
    friend class Component;
    GameObject(Engine* engine, Scene* scene, std::string name);

    void Attach(std::unique_ptr<Component> c);
    // An inactive object ends the descent, so its active children are left out too unless
    // includeInactive is set. Matches are appended parent before child.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeSelf_) return;
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }

    Engine* engine_;
    Scene* scene_;
    GameObject* parent_ = nullptr;
    // Held by value and bound to this object, so it exists from construction and is not an entry
    // in components_.
    Transform transform_{this};
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

// The requested type picks the branch at compile time. A Transform is reached through the mapped
// object, since it is not stored as a component target. A component of a different type than T
// gives null, as does any type outside these three groups.
template <class T>
T* RefRemapper::Resolve(const Target& t) {
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, const GameObject>) {
        return t.object;
    } else if constexpr (std::is_same_v<std::remove_const_t<T>, Transform>) {
        return t.object ? &t.object->transform() : nullptr;
    } else if constexpr (std::is_base_of_v<Component, std::remove_const_t<T>>) {
        return t.component ? dynamic_cast<T*>(t.component) : nullptr;
    } else {
        return nullptr;
    }
}

}  // namespace ty
