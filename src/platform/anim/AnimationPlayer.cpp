#include "platform/anim/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ty {

namespace {
// Shortest clip length in seconds; it keeps the division by length and the loop wrap in
// AdvanceState well defined.
constexpr float kMinLength = 1e-3f;
}

AnimationPlayer::State& AnimationPlayer::AddState(const std::string& name,
                                                  std::shared_ptr<const AnimationClip> clip) {
    TY_ASSERT(clip, "AddState needs a clip; build one with AnimationClip");
    const std::string where = "AnimationPlayer on '" + gameObject().name + "', clip '" +
                              clip->name + "' of state '" + name + "': ";
    // The negated comparisons also catch NaN, which fails every ordered comparison.
    bool bad = !(clip->length >= kMinLength) ||
               std::any_of(clip->events.begin(), clip->events.end(), [&](const AnimationEvent& e) {
                   return !(e.time >= 0.0f && e.time <= clip->length);
               });
    if (bad) {
        // The clip is shared and const, so corrections go into a private copy and other holders
        // keep theirs unchanged. The length is corrected first because the event times are clamped
        // against it.
        auto fixed = std::make_shared<AnimationClip>(*clip);
        if (!(fixed->length >= kMinLength)) {
            Log::Warning(where + "length " + std::to_string(clip->length) +
                         " is not positive; using " + std::to_string(kMinLength));
            fixed->length = kMinLength;
        }
        for (auto& e : fixed->events) {
            if (e.time >= 0.0f && e.time <= fixed->length) continue;
            Log::Warning(where + "event '" + e.name + "' at " + std::to_string(e.time) +
                         " s lies outside the clip; clamped");
            e.time = std::isfinite(e.time) ? Mathf::Clamp(e.time, 0.0f, fixed->length) : 0.0f;
        }
        // A time that is not finite becomes 0 and may now belong before earlier entries.
        // AdvanceState walks events by index and needs them in time order.
        std::stable_sort(
            fixed->events.begin(), fixed->events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        clip = std::move(fixed);
    }
    // Replacing a state resets it to inactive, so it can no longer be the current one. The
    // returned reference stays valid when more states are added, since std::map does not move its
    // elements.
    if (current_ == name) current_.clear();
    State& s = states_[name];
    s = State{};
    s.clip = std::move(clip);
    return s;
}

const AnimationPlayer::State* AnimationPlayer::FindState(const std::string& name) const {
    auto it = states_.find(name);
    return it == states_.end() ? nullptr : &it->second;
}

// Lookup for calls that act on a state, logging an unknown name; the plain queries use FindState,
// which stays silent.
AnimationPlayer::State* AnimationPlayer::Find(const std::string& name, const char* action) {
    auto it = states_.find(name);
    if (it != states_.end()) return &it->second;
    Log::Warning("AnimationPlayer on '" + gameObject().name + "': no state '" + name + "' to " +
                 action);
    return nullptr;
}

void AnimationPlayer::StartState(State& s) {
    // A state still playing or fading out carries on; a stopped or finished one starts over.
    if (!s.active || s.finished) {
        s.time = 0.0f;
        s.loops = 0;
        s.nextEvent = 0;
        s.finished = false;
    }
    s.active = true;
}

// Calling this for a state that is already running sets it to full weight but does not rewind it,
// because StartState resets only stopped or finished ones.
void AnimationPlayer::Play(const std::string& name) {
    State* target = Find(name, "play");
    if (!target) return;
    // The others are cut without being marked fadedOut, so bones that only they animated stay
    // where they are instead of returning to rest.
    for (auto& [n, s] : states_) {
        if (&s == target) continue;
        s.active = false;
        s.weight = s.targetWeight = 0.0f;
    }
    StartState(*target);
    target->weight = target->targetWeight = 1.0f;
    target->fadeSpeed = 0.0f;
    current_ = name;
}

void AnimationPlayer::CrossFade(const std::string& name, float fadeTime) {
    if (!(fadeTime > 0.0f)) {
        Play(name);
        return;
    }
    State* target = Find(name, "cross-fade to");
    if (!target) return;
    // A fade time of 0.25 s gives a speed of 4 per second, so a 0.05 s step moves a weight by 0.2.
    // The target starts from the weight it has, which may be part-way through fading out.
    const float fadeSpeed = 1.0f / fadeTime;
    for (auto& [n, s] : states_) {
        if (&s == target || !s.active) continue;
        s.targetWeight = 0.0f;
        s.fadeSpeed = fadeSpeed;
    }
    StartState(*target);
    target->targetWeight = 1.0f;
    target->fadeSpeed = fadeSpeed;
    current_ = name;
}

void AnimationPlayer::Stop() {
    for (auto& [n, s] : states_) {
        s.active = false;
        s.weight = s.targetWeight = 0.0f;
    }
    current_.clear();
}

// Other states carry on even when the current one is stopped; there is then just no current name.
void AnimationPlayer::Stop(const std::string& name) {
    auto it = states_.find(name);
    if (it == states_.end()) return;
    it->second.active = false;
    it->second.weight = it->second.targetWeight = 0.0f;
    if (current_ == name) current_.clear();
}

bool AnimationPlayer::IsPlaying(const std::string& name) const {
    return !current_.empty() && current_ == name;
}

float AnimationPlayer::GetWeight(const std::string& name) const {
    const State* s = FindState(name);
    return s && s->active ? s->weight : 0.0f;
}

float AnimationPlayer::GetNormalizedTime(const std::string& name) const {
    const State* s = FindState(name);
    if (!s) return 0.0f;
    // Two full loops and 0.5 s into a 2 s clip give 2.25. AddState keeps the length above zero.
    return static_cast<float>(s->loops) + s->time / s->clip->length;
}

void AnimationPlayer::SetNormalizedTime(const std::string& name, float normalized) {
    State* s = Find(name, "set the time of");
    if (!s) return;
    const AnimationClip& clip = *s->clip;
    float n = std::isfinite(normalized) ? std::max(0.0f, normalized) : 0.0f;
    // For 2.25 a looping clip jumps to a quarter of its length, while a non-looping one goes to
    // its end. The loop count is left alone.
    float fraction = clip.loop ? n - std::floor(n) : std::min(n, 1.0f);
    s->time = fraction * clip.length;
    // With events sorted, the count of earlier ones is the index of the next. An event exactly at
    // the new time is not counted and can still fire.
    s->nextEvent = static_cast<size_t>(
        std::count_if(clip.events.begin(), clip.events.end(),
                      [&](const AnimationEvent& e) { return e.time < s->time; }));
    // This does not activate a stopped state, and starting one rewinds it, so set the time after
    // Play or CrossFade.
    s->finished = false;
}

// ---------------------------------------------------------------- events

void AnimationPlayer::AddEventHandler(const std::string& event, std::function<void()> fn) {
    TY_ASSERT(fn, "AddEventHandler needs a callable");
    Handler h;
    h.event = event;
    h.plain = [fn = std::move(fn)](const AnimationEvent&) { fn(); };
    handlers_.push_back(std::move(h));
}

void AnimationPlayer::AddEventHandler(const std::string& event,
                                      std::function<void(const AnimationEvent&)> fn) {
    TY_ASSERT(fn, "AddEventHandler needs a callable");
    Handler h;
    h.event = event;
    h.plain = std::move(fn);
    handlers_.push_back(std::move(h));
}

void AnimationPlayer::AddBound(const std::string& event, Component* target,
                               std::function<void(Component*, const AnimationEvent&)> fn) {
    TY_ASSERT(target, "AddEventHandler needs a live target component");
    Handler h;
    h.event = event;
    // The target is held as a Ref outside the callable so that VisitRefs can remap it; objects
    // captured by a plain handler are not remapped.
    h.target = Ref<Component>(target);
    h.hasTarget = true;
    h.bound = std::move(fn);
    handlers_.push_back(std::move(h));
}

void AnimationPlayer::Fire(const AnimationEvent& e) {
    bool handled = false;
    // Copy: a handler may add handlers.
    auto snapshot = handlers_;
    for (auto& h : snapshot) {
        if (h.event != e.name) continue;
        handled = true;
        if (h.hasTarget) {
            if (Component* c = h.target.get()) h.bound(c, e);
        } else {
            h.plain(e);
        }
    }
    if (!handled)
        TY_WARN_ONCE_PER(warnings_, e.name,
                         "AnimationPlayer on '" + gameObject().name + "': no handler for event '" +
                             e.name + "'");
}

// ---------------------------------------------------------------- playback

void AnimationPlayer::Start() {
    // A state started before this component's Start takes precedence over playOnStart.
    if (!playOnStart.empty() && current_.empty()) Play(playOnStart);
}

void AnimationPlayer::Update() { Advance(time().deltaTime); }

// Due events are only collected here, because running a handler now could change states_ while
// Advance iterates over it.
void AnimationPlayer::AdvanceState(State& s, float dt, std::vector<AnimationEvent>& fired) {
    if (s.finished) return;
    const AnimationClip& clip = *s.clip;
    const float length = clip.length;
    // A state fading out has a target weight of 0: its event index still moves on, but nothing is
    // collected.
    const bool emit = s.targetWeight > 0.0f;
    s.time += std::max(0.0f, dt);
    for (int pass = 0;; ++pass) {
        // Each pass handles events up to the clip's end, then wraps. With length 1, time 0.9 and a
        // step of 0.3, the first pass covers events up to 1.0, and the second those from 0 to 0.2.
        const float limit = std::min(s.time, length);
        while (s.nextEvent < clip.events.size() && clip.events[s.nextEvent].time <= limit) {
            if (emit) fired.push_back(clip.events[s.nextEvent]);
            ++s.nextEvent;
        }
        if (s.time < length) break;
        if (!clip.loop) {
            s.time = length;
            s.finished = true;
            break;
        }
        s.time -= length;
        ++s.loops;
        s.nextEvent = 0;
        if (pass >= 64) {  // a huge step over a tiny clip: skip the rest silently
            s.time = Mathf::Repeat(s.time, length);
            break;
        }
    }
}

void AnimationPlayer::Advance(float dt) {
    if (!(dt >= 0.0f)) dt = 0.0f;
    std::vector<AnimationEvent> fired;
    std::string exitFrom;
    for (auto& [name, s] : states_) {
        if (!s.active) continue;
        // The fade uses dt alone, while the clip's clock below is also scaled by both speeds, so
        // playback speed does not change how long a fade takes.
        s.weight = s.fadeSpeed > 0.0f
                       ? Mathf::MoveTowards(s.weight, s.targetWeight, s.fadeSpeed * dt)
                       : s.targetWeight;
        const bool wasFinished = s.finished;
        AdvanceState(s, dt * speed * s.speed, fired);
        // Comparing with wasFinished triggers the exit only on the step in which the clip ends.
        if (!wasFinished && s.finished && name == current_ && !s.exitTo.empty()) exitFrom = name;
        if (s.weight <= 0.0f && s.targetWeight <= 0.0f) {
            s.active = false;
            s.fadedOut = true;
        }
    }
    WritePose();
    // The mark is needed by WritePose only, so it is cleared before handlers run. The fired events
    // are copies and stay valid if a handler replaces a state.
    for (auto& [name, s] : states_) s.fadedOut = false;
    for (const AnimationEvent& e : fired) Fire(e);
    // A handler that started another state overrides the exit.
    if (!exitFrom.empty() && current_ == exitFrom) {
        const State& s = states_[exitFrom];
        CrossFade(s.exitTo, s.exitFade);
    }
}

AnimationPlayer::Bone* AnimationPlayer::BindBone(const std::string& path) {
    auto [it, inserted] = bones_.try_emplace(path);
    Bone& b = it->second;
    if (b.transform) return &b;
    // A path that was not found is looked up again at each use, so a bone added later is picked
    // up.
    Transform* t = path.empty() ? &transform() : transform().Find(path);
    if (!t) {
        if (!b.missing)
            Log::Warning("AnimationPlayer on '" + gameObject().name + "': no bone '" + path +
                         "'; its tracks are skipped");
        b.missing = true;
        return nullptr;
    }
    // The rest pose is read before the player first writes to the bone. If a bound transform is
    // lost and found again, the original rest pose is kept rather than an animated one.
    if (inserted || b.missing) {
        b.restPosition = t->localPosition();
        b.restRotation = t->localRotation();
    }
    b.missing = false;
    b.transform = Ref<Transform>(t);
    return &b;
}

void AnimationPlayer::WritePose() {
    float total = 0.0f;
    // Weights need not add up to 1, so shares are taken of their sum. A single state fading in at
    // 0.2 has a share of 0.2 / 0.2 = 1 and shows its full pose at once.
    for (auto& [n, s] : states_)
        if (s.active) total += s.weight;
    if (total <= 0.0f) return;

    for (auto& [path, b] : bones_) {
        b.positionWeight = b.rotationWeight = 0.0f;
        b.positionTouched = b.rotationTouched = false;
    }
    for (auto& [n, s] : states_) {
        // A state that just faded out still claims its bones, so they settle on the others'
        // pose (or the rest pose) instead of freezing one step short.
        if (!(s.active && s.weight > 0.0f) && !s.fadedOut) continue;
        const float w = s.active ? s.weight / total : 0.0f;
        for (const BoneTrack& track : s.clip->tracks) {
            if (!track.hasPosition() && !track.hasRotation()) continue;
            Bone* b = BindBone(track.path);
            if (!b) continue;
            b->positionTouched |= track.hasPosition();
            b->rotationTouched |= track.hasRotation();
            if (w <= 0.0f) continue;
            if (track.hasPosition()) {
                Vector3 p = track.SamplePosition(s.time);
                // Positions add up as a weighted sum, and positionWeight records how much of the
                // whole has been supplied.
                b->position = b->positionWeight > 0.0f ? b->position + p * w : p * w;
                b->positionWeight += w;
            }
            if (track.hasRotation()) {
                Quaternion q = track.SampleRotation(s.time);
                // Slerping by w over the weight so far gives each state its share: with 0.5, 0.3
                // and 0.2, the second is mixed in by 0.3 / 0.8 = 0.375 and the third by 0.2 / 1.
                // With three or more states the result can depend on their order, which is by
                // name.
                b->rotationWeight += w;
                b->rotation = b->rotationWeight > w
                                  ? Quaternion::Slerp(b->rotation, q, w / b->rotationWeight)
                                  : q;
            }
        }
    }
    // States without a bone's track pull it towards its rest pose by their share.
    for (auto& [path, b] : bones_) {
        Transform* t = b.transform.get();
        if (!t) continue;
        if (b.positionTouched) {
            // The scratch position may hold an earlier frame's value when only a faded-out state
            // claimed the bone.
            if (b.positionWeight <= 0.0f) b.position = Vector3::zero();
            // If a state with share 0.75 moves the bone and one with 0.25 has no track for it, the
            // result is three quarters animated and one quarter rest. The max guards against
            // shares that round to slightly above 1.
            Vector3 p = b.position + b.restPosition * std::max(0.0f, 1.0f - b.positionWeight);
            t->setLocalPosition(p);
        }
        if (b.rotationTouched) {
            // No weight means pure rest; the small tolerance avoids a needless slerp when the
            // shares fall short of 1 only by rounding.
            Quaternion q =
                b.rotationWeight <= 0.0f ? b.restRotation
                : b.rotationWeight < 1.0f - 1e-6f
                    ? Quaternion::Slerp(b.rotation, b.restRotation, 1.0f - b.rotationWeight)
                    : b.rotation;
            t->setLocalRotation(q);
        }
    }
}

void AnimationPlayer::VisitRefs(RefRemapper& r) {
    for (auto& h : handlers_)
        if (h.hasTarget) r(h.target);
    // Cached bones are remapped too, so an instantiated copy moves its own transforms.
    for (auto& [path, b] : bones_) r(b.transform);
}

}  // namespace ty
