#pragma once
// Components: the behaviour attached to scene objects. Override only the hooks
// a component needs; the engine calls them in the frame order documented in
// Engine.h. Derive from `Behaviour<Self>` (or `Behaviour<Self, Base>`) so the
// engine can copy the component when its object is instantiated.
// Main thread only: hooks run there, and no component may be touched from a worker.
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace ty {

class GameObject;
class Transform;
class Engine;
struct Time;
class Random;
struct Collision;
class Collider;

class Component : public Object {
public:
    Component() = default;
    // Copies the component's own fields; the copy belongs to no object yet.
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    Time& time() const;
    Random& random() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;
    // True from its OnDestroy on: the engine is destroying it.
    bool destroyPending() const { return destroyPending_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    bool CompareTag(std::string_view tag) const;

    // Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    virtual std::unique_ptr<Component> Clone() const = 0;
    // Report every Ref field (and Event) so that Instantiate can remap them.
    virtual void VisitRefs(RefRemapper&) {}

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // Whether OnCollisionStay is overridden: the physics world builds no stay report for an
    // object none of whose components would read it.
    virtual bool hearsCollisionStay() const { return false; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyPending_ = false;
    bool registered_ = false;
    // Where the engine's lists hold this component, so destroying many objects stays
    // linear; each is checked before use, the list being searched when it has moved.
    bool inPendingStart_ = false;
    size_t componentSlot_ = 0;
    size_t pendingStartSlot_ = 0;
};

// CRTP helper that provides Clone() by copy construction.
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    // Names the class that last declared the hook: Component's own unless someone overrides.
    bool hearsCollisionStay() const override {
        return !std::is_same_v<decltype(&Derived::OnCollisionStay),
                               void (Component::*)(const Collision&)> ||
               Base::hearsCollisionStay();
    }
};

}  // namespace ty
