#pragma once
// Resumable routines: C++20 coroutines owned by a component and resumed by
// the engine once per frame, after Update. Inside a routine:
//   co_await NextFrame{};             resume next frame
//   co_await WaitSeconds{1.5f};       scaled game time
//   co_await WaitSecondsRealtime{1};  real time, ignores the time scale
//   co_await WaitUntil{[&]{ return done; }};
//   co_await OtherRoutine();          run a child routine to its end
// A routine stops when its component is destroyed or its object deactivated.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace ty {

class Engine;

struct RoutineHandle {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
};

enum class RoutineWait { None, NextFrame, ScaledTime, RealTime, Until, Child };

class Routine {
public:
    struct promise_type {
        Engine* engine = nullptr;
        RoutineWait wait = RoutineWait::None;
        int waitFrame = 0;
        double waitUntilTime = 0.0;
        std::function<bool()> predicate;
        uint64_t childId = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle h_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace ty
