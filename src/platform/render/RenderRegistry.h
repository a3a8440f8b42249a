#pragma once
// The enabled render components of one engine, so the renderer walks only what it
// draws instead of every component. Components join their engine's list in OnEnable
// and leave in OnDisable (or when destroyed); each engine has its own lists, so two
// engines in one process never see each other's components.
#include <algorithm>
#include <vector>

namespace ty {

class Engine;
class Camera;
class Light;
class Environment;
class MeshRenderer;
class LineRenderer;
class ParticleSystem;

namespace render_detail {

struct RenderRegistry {
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<Environment*> environments;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<LineRenderer*> lineRenderers;
    std::vector<ParticleSystem*> particleSystems;

    static RenderRegistry& Of(Engine& engine);
    // Null while no render component of the engine has been enabled.
    static const RenderRegistry* Find(const Engine& engine);
};

// A component's place in one of those lists. A copy of the component starts unlisted,
// and a component destroyed while listed leaves its list.
template <class T>
class Listing {
public:
    Listing() = default;
    Listing(const Listing&) {}
    Listing& operator=(const Listing&) { return *this; }
    ~Listing() { Leave(); }

    void Join(std::vector<T*>& list, T* self) {
        if (list_ == &list) return;
        Leave();
        list.push_back(self);
        list_ = &list;
        self_ = self;
    }
    void Leave() {
        if (!list_) return;
        auto it = std::find(list_->begin(), list_->end(), self_);
        if (it != list_->end()) list_->erase(it);
        list_ = nullptr;
    }

private:
    std::vector<T*>* list_ = nullptr;
    T* self_ = nullptr;
};

}  // namespace render_detail
}  // namespace ty
