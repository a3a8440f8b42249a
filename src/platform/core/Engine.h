#pragma once
// The engine: owns the scene, the templates, the clock, the seeded random
// source and the subsystems, and drives every component hook.
//
// Frame order (Engine::Frame):
//   1. systems' OnFrameBegin (input)
//   2. Start of components that have not started
//   3. fixed steps, as many as the scaled clock owes: every FixedUpdate, then
//      the systems' OnFixedStep (one physics step, then contact and trigger callbacks)
//   4. Start of components created during the fixed steps
//   5. Update
//   6. routines
//   7. LateUpdate
//   8. systems' OnAfterLateUpdate (tweens)
//   9. deferred destruction (due Destroy calls), then a pending scene load
//  10. systems' OnRender
// Start always runs before a component's first FixedUpdate or Update.
// Main thread only, for the engine and everything it owns; jobs get plain data.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/FrameStats.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Time.h"

namespace ty {

class SettingsStore;

using SceneBuilder = std::function<void(Engine&)>;

class Engine {
public:
    explicit Engine(uint32_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    // Timing of this engine's frames, physics steps, voxel work and jobs.
    FrameStats& frameStats() { return frameStats_; }
    Random& random() { return random_; }
    TemplateLibrary& templates() { return templates_; }
    // The game registers its layer names here before it builds a scene.
    LayerNames& layers() { return layers_; }
    const LayerNames& layers() const { return layers_; }

    // ---- objects ----
    // A new object under `parent` (a template object makes a template child), or a root of the
    // active scene.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Deep copy of a live object or template; refs into the original are remapped into the copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    template <class T>
    T* Instantiate(const T& component, Vector3 position, Quaternion rotation,
                   Transform* parent = nullptr) {
        return CopyOfComponent(component,
                               Instantiate(component.gameObject(), position, rotation, parent));
    }
    template <class T>
    T* Instantiate(const T& component, Transform* parent = nullptr) {
        return CopyOfComponent(component, Instantiate(component.gameObject(), parent));
    }
    // Destroys at the end of the frame once `delay` seconds of scaled time have passed.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);
    // Moves the object's root to the objects that survive scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // Live, active objects (and inactive ones when asked).
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && !c->destroyPending_ && (includeInactive || c->isActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && !c->destroyPending_ && (includeInactive || c->isActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // First active object with this name, searching every loaded root.
    GameObject* Find(std::string_view name) const;

    // ---- scenes ----
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    std::vector<std::string> SceneNames() const;
    // Loads at the end of the current frame; an unknown name is logged and ignored.
    void LoadScene(const std::string& name);
    // Loads immediately; false (and logged) for an unknown name.
    bool LoadSceneNow(const std::string& name);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return persistent_; }

    // ---- frame ----
    void Frame(double realDeltaSeconds);
    void SetApplicationPaused(bool paused);
    // Calls OnApplicationQuit on every live component.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // ---- systems ----
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systemIndex_[std::type_index(typeid(T))] = raw;
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // ---- per-engine state of other layers ----
    // This engine's T, default-constructed on first use and destroyed after every object
    // and system, so their destructors may still reach it. Main thread only.
    template <class T>
    T& State() {
        auto& slot = states_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<StateOf<T>>();
        return static_cast<StateOf<T>*>(slot.get())->value;
    }
    // Null until State<T>() first ran.
    template <class T>
    const T* FindState() const {
        auto it = states_.find(std::type_index(typeid(T)));
        if (it == states_.end()) return nullptr;
        return &static_cast<const StateOf<T>*>(it->second.get())->value;
    }

    // Optional persistent store; null until the app installs one.
    SettingsStore* settings() const { return settings_; }
    void SetSettings(SettingsStore* store) { settings_ = store; }

    // ---- routines (used by Component) ----
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    // Registers `child` for the routine `parent`; returns its id (0 when it ended at once).
    uint64_t StartChildRoutine(Routine::Handle parent, Routine::Handle child);
    int RunningRoutineCount() const;

    // Counters for reports and tests.
    int liveComponentCount() const;
    int liveObjectCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct RoutineRecord {
        uint64_t id;
        Routine::Handle handle;
        Component* owner;
        std::shared_ptr<LifeToken> ownerLife;
        bool stopped = false;
        bool running = false;
    };
    struct PendingDestroy {
        Object* object;
        bool isComponent;
        std::shared_ptr<LifeToken> life;
        double due;
    };

    struct StateBase {
        virtual ~StateBase() = default;
    };
    template <class T>
    struct StateOf : StateBase {
        T value;
    };

    template <class T>
    static T* CopyOfComponent(const T& original, GameObject* copy);
    static std::vector<int> PathTo(const Component& c, int& componentIndex);

    GameObject* CloneTree(const GameObject& src, Scene* scene, GameObject* parent, RefRemapper& map,
                          std::vector<Component*>& cloned);
    void Register(Component* c);
    void Unregister(Component* c);
    static void ForgetSlot(std::vector<Component*>& list, size_t slot, const Component* c);
    void ActivateTree(GameObject& g);
    void DeactivateTree(GameObject& g);
    void ActivateComponent(Component& c);
    void BeginDeferredActivation() { ++activationDepth_; }
    void EndDeferredActivation();
    void NoteCreated(GameObject& g);
    bool activationDeferred() const { return activationDepth_ > 0; }

    void FlushStarts();
    void RunRoutines();
    bool RoutineReady(const RoutineRecord& r) const;
    void ResumeRoutine(RoutineRecord& r);
    void ProcessDestroyQueue(bool all);
    void DestroyObjectNow(GameObject* g);
    void DestroyComponentNow(Component* c);
    void CallDestroyHooks(GameObject& g);
    void MarkSubtreeDead(GameObject& g);
    void CompactComponents();
    std::vector<std::unique_ptr<GameObject>>& OwnerList(GameObject& g);
    std::unique_ptr<GameObject> Detach(GameObject& g);
    void SetSceneRecursive(GameObject& g, Scene* scene);
    void DoLoadScene(const std::string& name);
    void DestroyAllIn(Scene& scene);

    // First, so it is destroyed last.
    std::map<std::type_index, std::unique_ptr<StateBase>> states_;
    Time time_;
    FrameStats frameStats_;
    Random random_;
    TemplateLibrary templates_;
    LayerNames layers_;
    Scene persistent_{"DontDestroyOnLoad"};
    std::unique_ptr<Scene> active_;
    std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;

    std::vector<Component*> components_;
    bool componentsDirty_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startWaiting_;  // FlushStarts' scratch list
    std::vector<Ref<GameObject>> pendingActivation_;
    int activationDepth_ = 0;
    std::vector<PendingDestroy> destroyQueue_;
    std::unique_ptr<GameObject> pendingRoot_;
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    uint64_t nextRoutineId_ = 1;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::map<std::type_index, EngineSystem*> systemIndex_;
    SettingsStore* settings_ = nullptr;
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
};

// Finds, in the copy, the component at the same place as `original` in its hierarchy.
template <class T>
T* Engine::CopyOfComponent(const T& original, GameObject* copy) {
    int index = 0;
    std::vector<int> path = PathTo(original, index);
    GameObject* g = copy;
    for (int i : path) g = g->children()[static_cast<size_t>(i)].get();
    return dynamic_cast<T*>(g->components()[static_cast<size_t>(index)].get());
}

}  // namespace ty
