/*
 * Manages ownership of coroutine frames and the suspend side of the awaitables. A suspending await
 * writes into the waiting routine's promise what it waits for and the values needed to test that
 * later. The promise must have its engine set before a routine awaits a child, a frame or a time.
 */
#include "platform/core/Routine.h"

#include <cstdio>
#include <exception>

#include "platform/core/Engine.h"

namespace ty {

void Routine::promise_type::unhandled_exception() {
    std::fprintf(stderr, "routine threw; routines must not throw\n");
    std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::await_suspend(Handle parent) {
    Engine* e = parent.promise().engine;
    // Release() empties this object, so its destructor cannot destroy the frame just handed to the
    // engine.
    uint64_t id = e->StartChildRoutine(parent, Release());
    if (id == 0) return false;  // the child finished without waiting
    parent.promise().wait = RoutineWait::Child;
    parent.promise().childId = id;
    return true;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait::NextFrame;
    p.waitFrame = p.engine->time().frameCount;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait::ScaledTime;
    p.waitFrame = p.engine->time().frameCount;
    p.waitUntilTime = p.engine->time().time + seconds;
}

void WaitSecondsRealtime::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait::RealTime;
    p.waitFrame = p.engine->time().frameCount;
    p.waitUntilTime = p.engine->time().realtimeSinceStartup + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait::Until;
    // Stored in the promise so the test can be repeated; await_ready() has already found it false
    // once.
    p.predicate = predicate;
}

}  // namespace ty
