#pragma once
// A cross-fading player of named animation states on a bone hierarchy.
//
// Each state plays one clip. CrossFade fades at a fixed speed: every weight
// moves towards its goal by dt / fadeTime per second, so a full fade takes
// fadeTime and a fade from a part-way weight proportionally less (fading
// back to a state that was half faded out takes half the time). Weights are
// normalised when the pose is blended; bones a weighted clip does not animate
// blend towards their rest pose (their local pose when first bound), bones no
// playing clip animates keep whatever pose they have.
//
// The player advances and writes the pose in Update, in scaled time, so rig
// layers and IK (LateUpdate) see this frame's pose. Disabled, it leaves the
// bones alone. Timed events fire once per pass of the current (or fading in)
// state, also on each loop wrap; a state fading out passes its events silently.
// Handlers run after the pose is written and may start other states.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/FailSoft.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/RefRemapper.h"

namespace ty {

class Transform;

class AnimationPlayer : public Behaviour<AnimationPlayer> {
public:
    // Per-state settings; the player owns the runtime values.
    struct State {
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1.0f;
        // When a non-looping state ends while current, cross-fade to this state (if set).
        std::string exitTo;
        float exitFade = 0.25f;

        // Runtime.
        float time = 0.0f;  // seconds into the current pass
        int loops = 0;      // completed passes
        float weight = 0.0f;
        float targetWeight = 0.0f;
        float fadeSpeed = 0.0f;  // weight per second; 0 = instant
        size_t nextEvent = 0;    // events of this pass already passed
        bool active = false;     // playing or fading out
        bool finished = false;   // a non-looping clip reached its end
        bool fadedOut = false;   // reached zero weight this step; writes its last pose share
    };

    // Playback speed of every state (times each state's own speed); below 0 holds the time.
    float speed = 1.0f;
    // State played when the component starts; empty = none.
    std::string playOnStart;

    // Registers (or replaces) a state; a bad clip length or event time is logged and clamped.
    State& AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip);
    State& AddState(const std::string& name, AnimationClip clip) {
        return AddState(name, std::make_shared<const AnimationClip>(std::move(clip)));
    }
    bool HasState(const std::string& name) const { return states_.count(name) != 0; }

    // Snaps to the state at full weight; others stop. An unknown name is logged and ignored.
    void Play(const std::string& name);
    // Fades the state in and every other out at fixed speed; fadeTime <= 0 plays at once.
    void CrossFade(const std::string& name, float fadeTime);
    // Stops every state; the bones keep their pose.
    void Stop();
    void StopAll() { Stop(); }
    void Stop(const std::string& name);

    // The state last played or cross-faded to (empty when stopped).
    const std::string& currentState() const { return current_; }
    // True while `name` is the current state (a finished non-looping clip still is).
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const { return !current_.empty(); }
    float GetWeight(const std::string& name) const;
    // Passes completed plus the fraction of the current one (0 for an unknown state).
    float GetNormalizedTime(const std::string& name) const;
    float normalizedTime() const { return GetNormalizedTime(current_); }
    // Jumps within the current pass; events before the new time count as passed.
    void SetNormalizedTime(const std::string& name, float normalized);
    const State* FindState(const std::string& name) const;

    // Event handlers by event name; several may share a name and run in order added.
    void AddEventHandler(const std::string& event, std::function<void()> fn);
    void AddEventHandler(const std::string& event, std::function<void(const AnimationEvent&)> fn);
    // Routes the event to a component method; skipped once the component is gone and
    // remapped when the hierarchy is instantiated.
    template <class T>
    void AddEventHandler(const std::string& event, T* target, void (T::*method)()) {
        AddBound(event, target, [method](Component* c, const AnimationEvent&) {
            (static_cast<T*>(c)->*method)();
        });
    }
    template <class T>
    void AddEventHandler(const std::string& event, T* target, void (T::*method)(bool)) {
        AddBound(event, target, [method](Component* c, const AnimationEvent& e) {
            (static_cast<T*>(c)->*method)(e.intParameter != 0);
        });
    }
    template <class T>
    void AddEventHandler(const std::string& event, T* target, void (T::*method)(int)) {
        AddBound(event, target, [method](Component* c, const AnimationEvent& e) {
            (static_cast<T*>(c)->*method)(e.intParameter);
        });
    }
    template <class T>
    void AddEventHandler(const std::string& event, T* target, void (T::*method)(float)) {
        AddBound(event, target, [method](Component* c, const AnimationEvent& e) {
            (static_cast<T*>(c)->*method)(e.floatParameter);
        });
    }

    // Advances by dt seconds of game time and writes the pose (Update calls it).
    void Advance(float dt);

    void Start() override;
    void Update() override;
    void VisitRefs(RefRemapper& r) override;

private:
    struct Handler {
        std::string event;
        Ref<Component> target;
        bool hasTarget = false;
        std::function<void(Component*, const AnimationEvent&)> bound;
        std::function<void(const AnimationEvent&)> plain;
    };
    struct Bone {
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        bool missing = false;  // logged once
        // Blend scratch for one WritePose.
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        bool positionTouched = false;
        bool rotationTouched = false;
    };

    void AddBound(const std::string& event, Component* target,
                  std::function<void(Component*, const AnimationEvent&)> fn);
    State* Find(const std::string& name, const char* action);
    void StartState(State& s);
    void AdvanceState(State& s, float dt, std::vector<AnimationEvent>& fired);
    void WritePose();
    Bone* BindBone(const std::string& path);
    void Fire(const AnimationEvent& e);

    std::map<std::string, State> states_;
    std::string current_;
    std::vector<Handler> handlers_;
    std::map<std::string, Bone> bones_;
    WarnOnce warnings_;
};

}  // namespace ty
