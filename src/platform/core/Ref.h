#pragma once
// A reference to a scene object, component or transform that may be destroyed
// under its holder. It reads as absent (nullptr) once the target is destroyed;
// the engine never clears it, callers test it.
// Main thread only: a worker must not hold, copy or test one.
#include <memory>
#include <type_traits>

#include "platform/core/Assert.h"
#include "platform/core/Object.h"

namespace ty {

class Transform;
class GameObject;
class RefRemapper;

// The life token of anything a Ref can point at (overloaded for Transform).
const std::shared_ptr<LifeToken>& LifeOf(const Object* o);
const std::shared_ptr<LifeToken>& LifeOf(const Transform* t);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = LifeOf(target);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.get()) {
        if (ptr_) life_ = other.life();
    }

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        TY_ASSERT(p, "Ref used after its target was destroyed; test it before use");
        return p;
    }
    T& operator*() const { return *operator->(); }

    // True when both point at the same live target, or both are absent.
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    const std::shared_ptr<LifeToken>& life() const { return life_; }
    // The pointer it was set to, even if the target is gone; only for identity checks.
    T* raw() const { return ptr_; }

private:
    friend class RefRemapper;
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace ty
