#pragma once
// Tweens: a value driven from its current state to an end value over a
// duration, through a getter and a setter. The TweenSystem advances every
// tween once per frame after LateUpdate, in scaled time unless a tween asks
// for unscaled time (so at time scale 0 only unscaled tweens move).
//
// Lifetime: each tween is bound to a target (a scene object, component or
// transform); once the target is destroyed the tween dies quietly without
// touching it again. The start value is read when the tween starts, that is
// on its first update after its delay, so chained tweens pick up where the
// previous one left off. On completion the end value is set exactly.
//
//   DoLocalMove(door, {0, 2, 0}, 0.5f).SetDelay(1).SetEase(Ease::Linear).OnComplete(fn);
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"

namespace ty {

class Engine;

namespace detail {

// The state shared by a tween's handles and the system.
struct TweenCore {
    virtual ~TweenCore() = default;
    virtual void Begin() = 0;             // reads the start value
    virtual void Apply(float eased) = 0;  // eased may overshoot [0, 1]
    virtual void Finish() = 0;            // sets the end value exactly

    bool targetAlive() const { return !life || life->alive; }

    const void* key = nullptr;
    std::shared_ptr<LifeToken> life;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;  // since creation, delay included
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool started = false;
    bool done = false;  // completed or killed
    std::function<void()> onComplete;
};

inline float TweenLerp(float a, float b, float k) { return a + (b - a) * k; }
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float k) { return Vector3::LerpUnclamped(a, b, k); }
// Slerp picks the shorter arc, so 350 degrees to 10 degrees passes through 0.
inline Quaternion TweenLerp(Quaternion a, Quaternion b, float k) {
    return Quaternion::SlerpUnclamped(a, b, k);
}
inline Color TweenLerp(Color a, Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
            a.a + (b.a - a.a) * k};
}

template <class V>
struct ValueTween final : TweenCore {
    std::function<V()> get;
    std::function<void(V)> set;
    V from{};
    V to{};
    void Begin() override { from = get(); }
    void Apply(float k) override { set(TweenLerp(from, to, k)); }
    void Finish() override { set(to); }
};

}  // namespace detail

// A handle to one tween; copies share it. A default handle is inactive and
// ignores every call.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // Seconds before the tween starts; call before it has started.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Called once when the tween reaches its end (or is killed with complete = true).
    Tween& OnComplete(std::function<void()> fn);
    // true: advance on unscaled (real) time, unaffected by the time scale.
    Tween& SetUpdate(bool unscaledTime);
    // Stops the tween; with complete = true its end value is set and OnComplete runs.
    void Kill(bool complete = false);
    // False once completed, killed or its target is gone.
    bool IsActive() const;

private:
    std::shared_ptr<detail::TweenCore> core_;
};

class TweenSystem : public EngineSystem {
public:
    // The engine's tween system, installed on first use.
    static TweenSystem& Get(Engine& engine);

    void OnAfterLateUpdate(Engine& engine) override;

    // A tween of any supported value (float, Vector3, Quaternion, Color) bound
    // to `life`; `key` identifies the target for KillTweensOf. A null life
    // binds to nothing (the tween lives until it ends or is killed).
    template <class V>
    Tween To(const void* key, std::shared_ptr<LifeToken> life, std::function<V()> get,
             std::function<void(V)> set, V end, float duration) {
        auto core = std::make_shared<detail::ValueTween<V>>();
        core->key = key;
        core->life = std::move(life);
        core->get = std::move(get);
        core->set = std::move(set);
        core->to = end;
        core->duration = duration > 0.0f ? duration : 0.0f;
        tweens_.push_back(core);
        return Tween(std::move(core));
    }

    // Kills every live tween of the target; returns how many.
    int KillTweensOf(const void* key, bool complete = false);
    void KillAll(bool complete = false);
    int activeCount() const;

private:
    void Step(detail::TweenCore& t, float dt);
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

inline Engine& EngineOf(const Component& c) { return c.engine(); }
inline Engine& EngineOf(const GameObject& g) { return g.engine(); }
inline Engine& EngineOf(const Transform& t) { return t.gameObject().engine(); }

namespace detail {

template <class V, class T, class Get, class Set>
Tween DoValue(const Ref<T>& target, Get getter, Set setter, V end, float duration) {
    T* p = target.get();
    if (!p) return Tween();
    std::function<V()> get;
    std::function<void(V)> set;
    // Accessors may take the target or nothing; the target is only passed while it lives.
    if constexpr (std::is_invocable_v<Get&, T&>) {
        get = [p, getter]() mutable -> V { return getter(*p); };
    } else {
        get = std::move(getter);
    }
    if constexpr (std::is_invocable_v<Set&, T&, V>) {
        set = [p, setter](V v) mutable { setter(*p, v); };
    } else {
        set = std::move(setter);
    }
    return TweenSystem::Get(EngineOf(*p))
        .template To<V>(p, target.life(), std::move(get), std::move(set), end, duration);
}

}  // namespace detail

// World position.
Tween DoMove(Transform& t, Vector3 end, float duration);
Tween DoLocalMove(Transform& t, Vector3 end, float duration);
// World rotation, along the shorter arc.
Tween DoRotate(Transform& t, Quaternion end, float duration);
Tween DoLocalRotate(Transform& t, Quaternion end, float duration);
Tween DoScale(Transform& t, Vector3 end, float duration);

// Value tweens on a target; getter is `V()` or `V(T&)`, setter `void(V)` or `void(T&, V)`.
// An absent target gives an inactive tween.
template <class T, class Get, class Set>
Tween DoFloat(const Ref<T>& target, Get getter, Set setter, float end, float duration) {
    return detail::DoValue<float>(target, std::move(getter), std::move(setter), end, duration);
}
template <class T, class Get, class Set>
Tween DoVector3(const Ref<T>& target, Get getter, Set setter, Vector3 end, float duration) {
    return detail::DoValue<Vector3>(target, std::move(getter), std::move(setter), end, duration);
}
template <class T, class Get, class Set>
Tween DoQuaternion(const Ref<T>& target, Get getter, Set setter, Quaternion end, float duration) {
    return detail::DoValue<Quaternion>(target, std::move(getter), std::move(setter), end, duration);
}
template <class T, class Get, class Set>
Tween DoColor(const Ref<T>& target, Get getter, Set setter, Color end, float duration) {
    return detail::DoValue<Color>(target, std::move(getter), std::move(setter), end, duration);
}

// Kills the tweens made on this target (a transform, component or object); returns how many.
template <class T>
requires requires(T& t) { EngineOf(t); }
int KillTweensOf(T& target, bool complete = false) {
    TweenSystem* s = EngineOf(target).template GetSystem<TweenSystem>();
    return s ? s->KillTweensOf(&target, complete) : 0;
}
template <class T>
int KillTweensOf(const Ref<T>& target, bool complete = false) {
    T* p = target.get();
    return p ? KillTweensOf(*p, complete) : 0;
}

}  // namespace ty
