#pragma once
// Rewrites refs inside a copied hierarchy so that those pointing into the
// original point at the matching part of the copy; refs to anything outside
// the original stay as they are.
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"

namespace ty {

class GameObject;
class Component;

class RefRemapper {
public:
    struct Target {
        GameObject* object = nullptr;
        Component* component = nullptr;
    };

    void Map(const LifeToken* original, Target copy) { map_[original] = copy; }

    template <class T>
    void operator()(Ref<T>& ref) {
        if (!ref.life_) return;
        auto it = map_.find(ref.life_.get());
        if (it == map_.end()) return;
        T* p = Resolve<T>(it->second);
        ref = Ref<T>(p);
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) {
        for (auto& r : refs) (*this)(r);
    }

private:
    template <class T>
    static T* Resolve(const Target& t);

    std::unordered_map<const LifeToken*, Target> map_;
};

}  // namespace ty
