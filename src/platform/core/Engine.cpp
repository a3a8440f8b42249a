#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/ProcessMemory.h"

namespace ty {

Engine::Engine(uint32_t seed)
    : random_(seed), templates_(*this), active_(std::make_unique<Scene>("")) {}

Engine::~Engine() {
    // Objects go first, while systems, templates and routine records still exist for their
    // OnDisable and OnDestroy hooks. Coroutine frames are destroyed by hand, because clearing the
    // records does not free them, and the systems go last.
    shuttingDown_ = true;
    DestroyAllIn(*active_);
    DestroyAllIn(persistent_);
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    templates_.templates_.clear();
    templates_.loose_.clear();
    systems_.clear();
}

TemplateLibrary::~TemplateLibrary() = default;

GameObject* TemplateLibrary::Create(const std::string& name) {
    auto g = std::unique_ptr<GameObject>(new GameObject(&engine_, nullptr, name));
    GameObject* raw = g.get();
    // Creating a name a second time destroys the earlier template, so raw pointers to it must not
    // be kept across that.
    templates_[name] = std::move(g);
    return raw;
}

GameObject* TemplateLibrary::Get(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : templates_) out.push_back(k);
    return out;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    if (parent) {
        GameObject& p = parent->gameObject();
        auto g = std::unique_ptr<GameObject>(new GameObject(this, p.scene_, std::move(name)));
        GameObject* raw = g.get();
        g->parent_ = &p;
        p.children_.push_back(std::move(g));
        return raw;
    }
    auto g = std::unique_ptr<GameObject>(new GameObject(this, active_.get(), std::move(name)));
    GameObject* raw = g.get();
    active_->roots_.push_back(std::move(g));
    return raw;
}

GameObject* Engine::CloneTree(const GameObject& src, Scene* scene, GameObject* parent,
                              RefRemapper& map, std::vector<Component*>& cloned) {
    auto g = std::unique_ptr<GameObject>(new GameObject(this, scene, src.name));
    GameObject* raw = g.get();
    raw->tag = src.tag;
    raw->layer = src.layer;
    raw->activeSelf_ = src.activeSelf_;
    raw->transform_.CopyLocalFrom(src.transform_);
    raw->parent_ = parent;
    map.Map(src.lifeToken().get(), {raw, nullptr});
    for (auto& c : src.components_) {
        if (c->destroyPending_) continue;
        std::unique_ptr<Component> copy = c->Clone();
        copy->gameObject_ = raw;
        map.Map(c->lifeToken().get(), {raw, copy.get()});
        cloned.push_back(copy.get());
        raw->components_.push_back(std::move(copy));
    }
    for (auto& ch : src.children_) {
        if (ch->destroyPending_) continue;
        GameObject* child = CloneTree(*ch, scene, raw, map, cloned);
        (void)child;
    }
    if (parent)
        parent->children_.push_back(std::move(g));
    else
        pendingRoot_ = std::move(g);
    return raw;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = nullptr;
    Scene* scene = parent ? parent->gameObject().scene_ : active_.get();
    RefRemapper map;
    std::vector<Component*> cloned;
    BeginDeferredActivation();
    copy = CloneTree(original, scene, nullptr, map, cloned);
    std::unique_ptr<GameObject> root = std::move(pendingRoot_);
    // Remapping waits until the whole tree is copied, because a component may refer to an object
    // that is cloned after it.
    for (Component* c : cloned) c->VisitRefs(map);
    if (parent) {
        root->parent_ = &parent->gameObject();
        parent->gameObject().children_.push_back(std::move(root));
    } else if (scene) {
        scene->roots_.push_back(std::move(root));
    } else {
        templates_.loose_.push_back(std::move(root));
    }
    // Without a scene the copy belongs to the templates, so its components are neither registered
    // nor activated and get no frame hooks.
    if (scene) {
        for (Component* c : cloned) Register(c);
        NoteCreated(*copy);
    }
    EndDeferredActivation();
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    // Place before activation so Awake sees the final pose.
    BeginDeferredActivation();
    // The outer deferral keeps the inner call from activating: called at depth 0, the depth goes
    // 1, 2, 1, and only the last End brings it to 0 and runs Awake.
    GameObject* g = Instantiate(original, parent);
    g->transform_.SetPositionAndRotation(position, rotation);
    EndDeferredActivation();
    return g;
}

std::vector<int> Engine::PathTo(const Component& c, int& componentIndex) {
    const GameObject& g = c.gameObject();
    componentIndex = 0;
    for (size_t i = 0, k = 0; i < g.components_.size(); ++i) {
        if (g.components_[i]->destroyPending_) continue;
        if (g.components_[i].get() == &c) {
            componentIndex = static_cast<int>(k);
            break;
        }
        ++k;
    }
    return {};
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object || !object->alive()) return;
    destroyQueue_.push_back(
        {object, false, object->lifeToken(), time_.time + std::max(0.0f, delay)});
}

void Engine::Destroy(Component* component, float delay) {
    if (!component || !component->alive()) return;
    destroyQueue_.push_back(
        {component, true, component->lifeToken(), time_.time + std::max(0.0f, delay)});
}

// Moves the whole hierarchy, not just the given object, because a child is owned by its parent and
// would be destroyed with it.
void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->isTemplate()) return;
    GameObject* root = &object->transform_.root().gameObject();
    if (root->scene_ == &persistent_) return;
    auto self = Detach(*root);
    persistent_.roots_.push_back(std::move(self));
    SetSceneRecursive(*root, &persistent_);
}

// Searches depth first, the active scene before the persistent one, and returns the first match.
// An inactive object hides its whole subtree, and templates are not searched.
GameObject* Engine::Find(std::string_view name) const {
    std::function<GameObject*(GameObject&)> search = [&](GameObject& g) -> GameObject* {
        if (!g.activeSelf_ || g.destroyPending_) return nullptr;
        if (g.name == name) return &g;
        for (auto& ch : g.children_)
            if (GameObject* f = search(*ch)) return f;
        return nullptr;
    };
    for (const Scene* s : std::initializer_list<const Scene*>{active_.get(), &persistent_})
        for (auto& r : s->roots_)
            if (GameObject* f = search(*r)) return f;
    return nullptr;
}

std::vector<std::unique_ptr<GameObject>>& Engine::OwnerList(GameObject& g) {
    if (g.parent_) return g.parent_->children_;
    if (g.scene_) return g.scene_->roots_;
    for (auto& [name, t] : templates_.templates_)
        if (t.get() == &g) {
            static thread_local std::vector<std::unique_ptr<GameObject>> none;
            return none;  // named template roots have no siblings
        }
    return templates_.loose_;
}

// Hands ownership to the caller, who must store the pointer or the whole tree is destroyed.
// parent_ and scene_ keep their old values, so moving an object also means updating them.
std::unique_ptr<GameObject> Engine::Detach(GameObject& g) {
    if (!g.parent_ && !g.scene_) {
        for (auto it = templates_.templates_.begin(); it != templates_.templates_.end(); ++it)
            if (it->second.get() == &g) {
                auto self = std::move(it->second);
                templates_.templates_.erase(it);
                return self;
            }
    }
    auto& list = OwnerList(g);
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &g) {
            auto self = std::move(*it);
            list.erase(it);
            return self;
        }
    TY_ASSERT(false, "object not found in its owner's list");
    return nullptr;
}

void Engine::SetSceneRecursive(GameObject& g, Scene* scene) {
    g.scene_ = scene;
    for (auto& ch : g.children_) SetSceneRecursive(*ch, scene);
}

// ---------------------------------------------------------------- lifecycle

void Engine::Register(Component* c) {
    if (c->registered_) return;
    c->registered_ = true;
    c->componentSlot_ = components_.size();
    components_.push_back(c);
    c->inPendingStart_ = true;
    c->pendingStartSlot_ = pendingStart_.size();
    pendingStart_.push_back(c);
}

void Engine::NoteCreated(GameObject& g) { pendingActivation_.push_back(Ref<GameObject>(&g)); }

void Engine::EndDeferredActivation() {
    if (--activationDepth_ > 0) return;
    // Activation may create more objects; they are appended and handled here too.
    for (size_t i = 0; i < pendingActivation_.size(); ++i) {
        GameObject* g = pendingActivation_[i].get();
        if (g && !g->destroyPending_ && !g->isTemplate() && g->activeInHierarchy())
            ActivateTree(*g);
    }
    pendingActivation_.clear();
}

void Engine::ActivateComponent(Component& c) {
    if (c.destroyPending_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enabledCalled_ && c.gameObject_->activeInHierarchy() &&
        !c.destroyPending_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

void Engine::ActivateTree(GameObject& g) {
    if (!g.activeSelf_ || g.destroyPending_) return;
    Ref<GameObject> self(&g);
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < g.components_.size(); ++i) {
        ActivateComponent(*g.components_[i]);
        // A hook may have destroyed or deactivated this object, in which case the rest of its tree
        // must not be activated.
        if (!self || !g.activeInHierarchy()) return;
    }
    for (size_t i = 0; i < g.children_.size(); ++i) {
        ActivateTree(*g.children_[i]);
        if (!self || !g.activeInHierarchy()) return;
    }
}

void Engine::DeactivateTree(GameObject& g) {
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        // Deactivating an object ends its routines for good, whereas disabling a component only
        // suspends them, since RunRoutines passes over owners that are not runnable.
        StopRoutinesOf(c);
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.OnDisable();
        }
    }
    for (size_t i = 0; i < g.children_.size(); ++i) DeactivateTree(*g.children_[i]);
}

void Engine::FlushStarts() {
    // A component starts once it is active and enabled; others wait their turn. The
    // waiting list keeps its storage, so a scene with inactive parts allocates nothing here.
    std::vector<Component*>& waiting = startWaiting_;
    waiting.clear();
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || !c->registered_ || c->destroyPending_ || c->started_) {
            if (c) c->inPendingStart_ = false;
            continue;
        }
        if (c->isActiveAndEnabled() && c->awoken_) {
            c->inPendingStart_ = false;
            c->started_ = true;
            c->Start();
        } else {
            c->pendingStartSlot_ = waiting.size();
            waiting.push_back(c);
        }
    }
    pendingStart_.swap(waiting);
}

namespace {
bool Runnable(const Component* c) {
    return c && c->enabled() && !c->gameObject().isTemplate() &&
           c->gameObject().activeInHierarchy();
}
}  // namespace

void Engine::Frame(double realDt) {
    const int64_t frameStart = NowNanoseconds();
    frameStats_.BeginFrame();
    if (!(realDt > 0.0)) realDt = 0.0;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(realDt);
    time_.unscaledTime += realDt;
    time_.realtimeSinceStartup += realDt;
    // The cap applies to the scaled delta: it bounds the fixed steps of one frame
    // however large the time scale.
    double scaled = std::min(realDt * std::max(0.0f, time_.timeScale),
                             static_cast<double>(time_.maximumDeltaTime));
    float dt = static_cast<float>(scaled);
    time_.deltaTime = dt;
    time_.time += scaled;

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameBegin(*this);
    FlushStarts();

    // Fixed steps: catch the fixed clock up with the scaled clock.
    // Index loops over systems: a hook may install another system.
    float fixedDt = time_.fixedDeltaTime;
    if (fixedDt > 0.0f) {
        const double eps = 1e-9;
        while (time_.fixedTime + fixedDt <= time_.time + eps) {
            time_.fixedTime += fixedDt;
            time_.inFixedTimeStep = true;
            time_.deltaTime = fixedDt;
            for (size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i];
                if (c && c->started_ && !c->destroyPending_ && Runnable(c)) c->FixedUpdate();
            }
            for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(*this, fixedDt);
            time_.inFixedTimeStep = false;
            time_.deltaTime = dt;
            fixedDt = time_.fixedDeltaTime;
            if (fixedDt <= 0.0f) break;
        }
    }

    FlushStarts();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && !c->destroyPending_ && Runnable(c)) c->Update();
    }
    RunRoutines();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && !c->destroyPending_ && Runnable(c)) c->LateUpdate();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnAfterLateUpdate(*this);

    ProcessDestroyQueue(false);
    if (hasPendingScene_) {
        hasPendingScene_ = false;
        DoLoadScene(pendingScene_);
    }
    CompactComponents();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender(*this);
    frameStats_.EndFrame(NowNanoseconds() - frameStart);
}

void Engine::SetApplicationPaused(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && Runnable(c)) c->OnApplicationPause(paused);
}

// Reaches disabled and inactive components too, provided Awake has run on them.
void Engine::Quit() {
    quitRequested_ = true;
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->awoken_) c->OnApplicationQuit();
}

// ---------------------------------------------------------------- destruction

void Engine::ProcessDestroyQueue(bool all) {
    // Hooks may queue further destruction; those due now are handled in the same pass.
    for (int guard = 0; guard < 64; ++guard) {
        // Each pass splits the queue again, so destruction queued by the previous pass's hooks is
        // found. After 64 passes whatever is left stays queued for the next call, which bounds a
        // chain of hooks that keep queuing more.
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : destroyQueue_) {
            if (!p.life->alive) continue;
            if (all || p.due <= time_.time + 1e-9)
                due.push_back(p);
            else
                later.push_back(p);
        }
        destroyQueue_ = std::move(later);
        if (due.empty()) return;
        for (auto& p : due) {
            // An earlier entry of this batch may have destroyed this one, for example a parent
            // queued before its child or the same object queued twice.
            if (!p.life->alive) continue;
            if (p.isComponent)
                DestroyComponentNow(static_cast<Component*>(p.object));
            else
                DestroyObjectNow(static_cast<GameObject*>(p.object));
        }
    }
}

// Runs OnDisable on the object's components before the first OnDestroy, then goes on to the
// children. Nothing is freed here, so hooks can still reach their siblings.
void Engine::CallDestroyHooks(GameObject& g) {
    g.destroyPending_ = true;
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        if (c.destroyPending_ && !c.registered_) continue;
        StopRoutinesOf(c);
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.OnDisable();
        }
    }
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        // OnDestroy pairs with Awake: a component that never awoke does not get it. Clearing the
        // flag first keeps it from running twice.
        bool awoken = c.awoken_;
        c.destroyPending_ = true;
        if (awoken) {
            c.awoken_ = false;
            c.OnDestroy();
        }
        StopRoutinesOf(c);
    }
    for (size_t i = 0; i < g.children_.size(); ++i) CallDestroyHooks(*g.children_[i]);
}

// Unregisters and marks the whole subtree before memory is released, so that components_ and life
// tokens no longer present it as living.
void Engine::MarkSubtreeDead(GameObject& g) {
    for (auto& c : g.components_) {
        Unregister(c.get());
        c->MarkDead();
    }
    g.MarkDead();
    for (auto& ch : g.children_) MarkSubtreeDead(*ch);
}

void Engine::DestroyObjectNow(GameObject* g) {
    if (!g || !g->alive()) return;
    Ref<GameObject> self(g);
    CallDestroyHooks(*g);
    if (!self) return;
    MarkSubtreeDead(*g);
    // The owner is looked up after the hooks, because one of them may have moved the object to
    // another parent.
    std::unique_ptr<GameObject> owned = Detach(*g);
    owned.reset();
}

// Follows the order of object destruction for a single component. Erasing it from the object's
// list frees it, so c must not be used after that.
void Engine::DestroyComponentNow(Component* c) {
    if (!c || !c->alive()) return;
    StopRoutinesOf(*c);
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    c->destroyPending_ = true;
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    StopRoutinesOf(*c);
    Unregister(c);
    c->MarkDead();
    auto& list = c->gameObject_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            list.erase(it);
            break;
        }
}

void Engine::Unregister(Component* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    componentsDirty_ = true;
    ForgetSlot(components_, c->componentSlot_, c);
    if (c->inPendingStart_) ForgetSlot(pendingStart_, c->pendingStartSlot_, c);
    c->inPendingStart_ = false;
}

void Engine::ForgetSlot(std::vector<Component*>& list, size_t slot, const Component* c) {
    if (slot < list.size() && list[slot] == c) {
        list[slot] = nullptr;
        return;
    }
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) *it = nullptr;
}

void Engine::CompactComponents() {
    if (!componentsDirty_) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                      components_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return c == nullptr; }),
                        pendingStart_.end());
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->componentSlot_ = i;
    for (size_t i = 0; i < pendingStart_.size(); ++i) pendingStart_[i]->pendingStartSlot_ = i;
    componentsDirty_ = false;
}

void Engine::DestroyAllIn(Scene& scene) {
    while (!scene.roots_.empty()) {
        GameObject* g = scene.roots_.back().get();
        DestroyObjectNow(g);
        // A hook that re-parented the object away keeps it alive; make progress anyway.
        if (!scene.roots_.empty() && scene.roots_.back().get() == g) scene.roots_.pop_back();
    }
    CompactComponents();
}

int Engine::liveComponentCount() const {
    int n = 0;
    for (Component* c : components_)
        if (c && !c->destroyPending_) ++n;
    return n;
}

int Engine::liveObjectCount() const {
    std::function<int(const GameObject&)> count = [&](const GameObject& g) {
        int n = g.destroyPending_ ? 0 : 1;
        for (auto& ch : g.children_) n += count(*ch);
        return n;
    };
    int n = 0;
    for (const Scene* s : std::initializer_list<const Scene*>{active_.get(), &persistent_})
        for (auto& r : s->roots_) n += count(*r);
    return n;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    sceneBuilders_[name] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const { return sceneBuilders_.count(name) > 0; }

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : sceneBuilders_) out.push_back(k);
    return out;
}

// Only notes the name; Frame loads it after the destroy queue. Of several calls in one frame, the
// last registered name wins.
void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    pendingScene_ = name;
    hasPendingScene_ = true;
}

// Destroys the active scene's objects before it returns, so the caller must not use pointers to
// them afterwards.
bool Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    DoLoadScene(name);
    return true;
}

void Engine::DoLoadScene(const std::string& name) {
    DestroyAllIn(*active_);
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [](const PendingDestroy& p) { return !p.life->alive; }),
                        destroyQueue_.end());
    active_ = std::make_unique<Scene>(name);
    auto it = sceneBuilders_.find(name);
    BeginDeferredActivation();
    it->second(*this);
    EndDeferredActivation();
    // The old scene's objects are freed by now; without this their pages stay with the
    // allocator's arenas, and a long session of reloads keeps growing in resident memory.
    TrimHeap();
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.isActiveAndEnabled()) {
        Log::Warning("Coroutine couldn't be started because the game object '" +
                     owner.gameObject().name + "' is inactive!");
        h.destroy();
        return {};
    }
    h.promise().engine = this;
    auto rec = std::make_unique<RoutineRecord>(
        RoutineRecord{nextRoutineId_++, h, &owner, owner.lifeToken()});
    RoutineRecord* r = rec.get();
    routines_.push_back(std::move(rec));
    ResumeRoutine(*r);
    return {r->id};
}

uint64_t Engine::StartChildRoutine(Routine::Handle parent, Routine::Handle child) {
    if (!child) return 0;
    RoutineRecord* owner = nullptr;
    for (auto& r : routines_)
        if (r->handle == parent) owner = r.get();
    TY_ASSERT(owner, "a child routine must be awaited from a running routine");
    child.promise().engine = this;
    // The child shares the parent's owner and life token, so it is suspended and ended along with
    // that component.
    auto rec = std::make_unique<RoutineRecord>(
        RoutineRecord{nextRoutineId_++, child, owner->owner, owner->ownerLife});
    RoutineRecord* r = rec.get();
    routines_.push_back(std::move(rec));
    ResumeRoutine(*r);
    // A child that finished without waiting gives 0, since there is nothing left to wait for.
    if (!r->handle || r->handle.done()) return 0;
    return r->id;
}

void Engine::ResumeRoutine(RoutineRecord& r) {
    // Clears the wait that has just been met; the routine sets a new one when it next suspends.
    r.handle.promise().wait = RoutineWait::None;
    r.running = true;
    r.handle.resume();
    r.running = false;
}

bool Engine::RoutineReady(const RoutineRecord& r) const {
    const auto& p = r.handle.promise();
    switch (p.wait) {
        case RoutineWait::None:
            return true;
        case RoutineWait::NextFrame:
            return time_.frameCount > p.waitFrame;
        case RoutineWait::ScaledTime:
            return time_.frameCount > p.waitFrame && time_.time + 1e-9 >= p.waitUntilTime;
        case RoutineWait::RealTime:
            return time_.frameCount > p.waitFrame &&
                   time_.realtimeSinceStartup + 1e-9 >= p.waitUntilTime;
        case RoutineWait::Until:
            return p.predicate && p.predicate();
        case RoutineWait::Child:
            for (auto& c : routines_)
                if (c->id == p.childId) return c->stopped || !c->handle || c->handle.done();
            return true;
    }
    return true;
}

void Engine::RunRoutines() {
    // Resuming may append routines, which this loop then reaches; they have already run up to
    // their first wait.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineRecord& r = *routines_[i];
        if (r.stopped || !r.handle || r.handle.done()) continue;
        // The life token is tested first, because r.owner may point to freed memory once the owner
        // is dead.
        if (!r.ownerLife->alive || !Runnable(r.owner) || r.owner->destroyPending_) continue;
        if (!RoutineReady(r)) continue;
        ResumeRoutine(*routines_[i]);
    }
    // Drop finished and stopped routines (never one that is running).
    std::vector<std::unique_ptr<RoutineRecord>> keep;
    keep.reserve(routines_.size());
    for (auto& r : routines_) {
        bool finished = r->stopped || !r->handle || r->handle.done() || !r->ownerLife->alive;
        if (finished && !r->running) {
            if (r->handle) r->handle.destroy();
        } else {
            keep.push_back(std::move(r));
        }
    }
    routines_ = std::move(keep);
}

// Only marks the record, so a routine can stop itself; RunRoutines destroys the frame later, when
// it is not running.
void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines_)
        if (r->id == handle.id) r->stopped = true;
}

void Engine::StopRoutinesOf(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner) r->stopped = true;
}

// Counts routines that are suspended with a disabled owner too, but not stopped ones still
// awaiting cleanup.
int Engine::RunningRoutineCount() const {
    int n = 0;
    for (auto& r : routines_)
        if (!r->stopped && r->handle && !r->handle.done() && r->ownerLife->alive) ++n;
    return n;
}

}  // namespace ty
