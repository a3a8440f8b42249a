#pragma once
// A subsystem the engine drives each frame (physics, input, tweens, render, audio).
namespace ty {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Start of the frame, before any component hook (input polling).
    virtual void OnFrameBegin(Engine&) {}
    // After every FixedUpdate of one fixed step (the physics step and its callbacks).
    virtual void OnFixedStep(Engine&, float /*dt*/) {}
    // After LateUpdate (tweens).
    virtual void OnAfterLateUpdate(Engine&) {}
    // After deferred destruction, last in the frame.
    virtual void OnRender(Engine&) {}
};

}  // namespace ty
