/*
 * Advances tweens once per frame and writes their eased values through setters. Handles and the
 * system share each tween's core, so a handle's calls change state that the next Step reads. Step
 * adds time, waits out the delay, reads the start value, then applies eased progress until the end
 * value is set and the callback runs. Ended tweens are only marked done at first; the frame pass
 * drops them from the list.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"

namespace ty {

float EaseValue(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The two halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1.0f;
            float u = t - 1.0f;
            // At t = 0, u is -1 and the terms cancel to 0; at t = 0.5 the result is about 1.088,
            // already past the end.
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(Mathf::PI * t));
    }
    return t;
}

// ---------------------------------------------------------------- handle

Tween& Tween::SetDelay(float seconds) {
    if (core_) {
        TY_ASSERT(!core_->started,
                  "SetDelay on a tween that already started; set it when creating the tween");
        // A negative delay counts as none.
        core_->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    // Replaces an earlier callback; a tween holds one.
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (core_) core_->unscaled = unscaledTime;
    return *this;
}

void Tween::Kill(bool complete) {
    if (!core_ || core_->done) return;
    // Marked before the callback runs, so a Kill from inside it returns at once and completion
    // cannot happen twice. The core stays listed until the system's next pass.
    core_->done = true;
    if (complete && core_->targetAlive()) {
        // Works during the delay too, since the end value doesn't depend on a start value having
        // been read.
        core_->Finish();
        if (core_->onComplete) core_->onComplete();
    }
}

bool Tween::IsActive() const { return core_ && !core_->done && core_->targetAlive(); }

// ---------------------------------------------------------------- system

TweenSystem& TweenSystem::Get(Engine& engine) {
    if (auto* s = engine.GetSystem<TweenSystem>()) return *s;
    return *engine.AddSystem(std::make_unique<TweenSystem>());
}

void TweenSystem::OnAfterLateUpdate(Engine& engine) {
    const Time& time = engine.time();
    // Tweens created by callbacks during this pass wait for the next frame.
    const size_t count = tweens_.size();
    // Callbacks may append and reallocate the list, so it is walked by index and each core is held
    // by its own pointer. Nothing is erased until the loop is over, which keeps the indices valid.
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::TweenCore> t = tweens_[i];
        Step(*t, t->unscaled ? time.unscaledDeltaTime : time.deltaTime);
    }
    std::erase_if(tweens_, [](const auto& t) { return t->done || !t->targetAlive(); });
}

void TweenSystem::Step(detail::TweenCore& t, float dt) {
    if (t.done) return;
    if (!t.targetAlive()) {
        t.done = true;
        return;
    }
    t.elapsed += dt;
    if (!t.started) {
        // Time beyond the delay isn't lost: it counts towards progress in this same step.
        if (t.elapsed < t.delay) return;
        t.started = true;
        t.Begin();
    }
    // With delay 1, duration 0.5 and elapsed 1.25, progress is 0.5, which OutQuad turns into 0.75.
    // A zero duration finishes on its first step after the delay, without dividing by zero.
    float progress = t.duration > 0.0f ? (t.elapsed - t.delay) / t.duration : 1.0f;
    if (progress >= 1.0f) {
        // Set ahead of the setter and callback, so a Kill from either does nothing.
        t.done = true;
        t.Finish();
        if (t.onComplete) t.onComplete();
        return;
    }
    t.Apply(EaseValue(t.ease, progress));
}

int TweenSystem::KillTweensOf(const void* key, bool complete) {
    int n = 0;
    // Copy: a completion callback may start new tweens.
    auto snapshot = tweens_;
    for (auto& t : snapshot) {
        // The done check also skips tweens that an earlier callback in this loop has killed, so
        // they aren't counted twice.
        if (t->key != key || t->done) continue;
        Tween(t).Kill(complete);
        ++n;
    }
    return n;
}

void TweenSystem::KillAll(bool complete) {
    auto snapshot = tweens_;
    // Tweens started by completion callbacks are not in the snapshot and survive.
    for (auto& t : snapshot) Tween(t).Kill(complete);
}

int TweenSystem::activeCount() const {
    // Ended tweens can linger in the list until the next pass, so its size would count too many.
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return !t->done && t->targetAlive();
    }));
}

// ---------------------------------------------------------------- transforms

namespace {
// The lambdas hold a raw pointer; the life token passed along stops the system from calling them
// once the transform is gone. The same pointer serves as the key, which is how KillTweensOf finds
// these tweens.
template <class V>
Tween TransformTween(Transform& t, V end, float duration, V (Transform::*get)() const,
                     void (Transform::*set)(V)) {
    Transform* p = &t;
    return TweenSystem::Get(EngineOf(t))
        .To<V>(
            p, LifeOf(p), [p, get]() { return (p->*get)(); }, [p, set](V v) { (p->*set)(v); }, end,
            duration);
}
}  // namespace

// An earlier move of the same transform is not stopped: both run, and the one added later writes
// last each frame.
Tween DoMove(Transform& t, Vector3 end, float duration) {
    return TransformTween(t, end, duration, &Transform::position, &Transform::setPosition);
}
Tween DoLocalMove(Transform& t, Vector3 end, float duration) {
    return TransformTween(t, end, duration, &Transform::localPosition,
                          &Transform::setLocalPosition);
}
// With V as Quaternion, each step interpolates through the slerp overload of TweenLerp.
Tween DoRotate(Transform& t, Quaternion end, float duration) {
    return TransformTween(t, end, duration, &Transform::rotation, &Transform::setRotation);
}
Tween DoLocalRotate(Transform& t, Quaternion end, float duration) {
    return TransformTween(t, end, duration, &Transform::localRotation,
                          &Transform::setLocalRotation);
}
Tween DoScale(Transform& t, Vector3 end, float duration) {
    return TransformTween(t, end, duration, &Transform::localScale, &Transform::setLocalScale);
}

}  // namespace ty
