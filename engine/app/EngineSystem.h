#pragma once
// A service the engine drives at fixed points of the frame (input, physics, rendering, audio...).
// Each overrides only the phases it needs.

namespace engine {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollInput() {}
    virtual void PhysicsStep() {}     // after FixedUpdate, once per physics step: simulate and deliver contacts
    virtual void LateFrame() {}       // after LateUpdate, before rendering (e.g. animation, UI layout)
    virtual void Render() {}
    virtual void EndFrame() {}        // after end-of-frame destruction
};

}  // namespace engine
