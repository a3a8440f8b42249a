#pragma once
// Event lists wired by content. Listeners bound to a component are remapped
// when their object is instantiated and skipped once the component is gone.
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/RefRemapper.h"

namespace ty {

class Component;

template <class... Args>
class Event {
public:
    void AddListener(std::function<void(Args...)> fn) {
        listeners_.push_back({nullptr, {}, std::move(fn)});
    }

    template <class T>
    void AddListener(T* target, void (T::*method)(Args...)) {
        // Listeners of destroyed components would only pile up.
        std::erase_if(listeners_, [](const Listener& l) { return l.hasTarget && !l.target; });
        Listener l;
        l.target = Ref<Component>(target);
        l.bound = [method](Component* c, Args... a) { (static_cast<T*>(c)->*method)(a...); };
        l.hasTarget = true;
        listeners_.push_back(std::move(l));
    }

    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        // Copy: a listener may add or remove listeners while we walk.
        auto snapshot = listeners_;
        for (auto& l : snapshot) {
            if (l.hasTarget) {
                if (Component* c = l.target.get()) l.bound(c, args...);
            } else if (l.plain) {
                l.plain(args...);
            }
        }
    }

    void VisitRefs(RefRemapper& r) {
        for (auto& l : listeners_)
            if (l.hasTarget) r(l.target);
    }

private:
    struct Listener {
        Ref<Component> target;
        std::function<void(Component*, Args...)> bound;
        std::function<void(Args...)> plain;
        bool hasTarget = false;
    };
    std::vector<Listener> listeners_;
};

}  // namespace ty
