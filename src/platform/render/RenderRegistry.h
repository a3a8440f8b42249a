#pragma once
// Enabled render components, so the renderer walks only what it draws instead
// of every component of the engine. Components add themselves in OnEnable and
// leave in OnDisable; several engines may share the lists (tests), so readers
// filter by engine.
#include <algorithm>
#include <vector>

namespace ty::render_detail {

template <class T>
struct Registry {
    static std::vector<T*>& list() {
        static std::vector<T*> items;
        return items;
    }
    static void Add(T* item) {
        auto& l = list();
        if (std::find(l.begin(), l.end(), item) == l.end()) l.push_back(item);
    }
    static void Remove(T* item) {
        auto& l = list();
        auto it = std::find(l.begin(), l.end(), item);
        if (it != l.end()) l.erase(it);
    }
};

}  // namespace ty::render_detail
