#pragma once
// A scene singleton: a manager component placed once in a scene and reached
// through its class's static `instance`, which it claims in Awake. What a
// second one does is part of the declaration:
//   SingletonRule::LastCreated    each new one takes over; it lives with its scene.
//   SingletonRule::FirstSurvives  the first one moves to the objects that survive
//                                 scene loads; later copies remove their own object.
// The holder reads as absent from the moment its manager starts being
// destroyed (its OnDestroy included), so there is no clear to forget; a manager
// that bows out before its destruction calls Release. Main thread only.
#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ty {

enum class SingletonRule { LastCreated, FirstSurvives };

namespace singleton_detail {
// Moves `c`'s root to the surviving objects.
void Survive(Component& c);
// Queues `c`'s object for destruction at the end of the frame.
void RemoveCopy(Component& c);
}  // namespace singleton_detail

template <class T, SingletonRule Rule = SingletonRule::LastCreated>
class SceneSingleton {
public:
    static constexpr SingletonRule rule = Rule;

    // Null when there is none, or it is being destroyed.
    T* get() const {
        T* p = ref_.get();
        return p && !static_cast<const Component*>(p)->destroyPending() ? p : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        TY_ASSERT(p, "scene singleton used while absent; test `instance` before use");
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(const Ref<T>& r) const { return get() == r.get(); }

    // From `self`'s Awake. False when another one already holds the instance
    // (FirstSurvives only); `self`'s object is then queued for destruction.
    bool Claim(T& self) {
        if constexpr (Rule == SingletonRule::FirstSurvives) {
            if (T* held = get(); held && held != &self) {
                singleton_detail::RemoveCopy(self);
                return false;
            }
            if (get() != &self) {
                ref_ = Ref<T>(&self);
                singleton_detail::Survive(self);
            }
        } else {
            ref_ = Ref<T>(&self);
        }
        return true;
    }
    // Lets go while `self` still lives; does nothing when another one holds it.
    void Release(const T& self) {
        if (ref_.raw() == &self) ref_ = nullptr;
    }

private:
    Ref<T> ref_;
};

}  // namespace ty
