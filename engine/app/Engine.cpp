#include "engine/app/Engine.h"

#include "engine/math/Random.h"

#include <cassert>

namespace engine {
namespace {
Engine* s_current = nullptr;
}

Engine::Engine(EngineOptions options) : m_options(options) {
    m_time.SetFixedDeltaTime(options.fixedStep);
    // Headless runs are reproducible: their "real" clock is the sum of the fixed frame deltas.
    if (options.headless) m_time.SetRealClock([this] { return m_time.UnscaledTime(); });
    m_world = std::make_unique<World>(m_time);
    Random::Shared().Seed(options.seed);
    s_current = this;
}

Engine::~Engine() {
    // Objects die before the systems they registered with (colliders with physics, renderers with the renderer).
    m_world.reset();
    m_systems.clear();
    if (s_current == this) s_current = nullptr;
}

Engine& Engine::Current() {
    assert(s_current && "no engine is running");
    return *s_current;
}

Engine* Engine::CurrentOrNull() { return s_current; }

void Engine::Frame(float unscaledDelta) {
    m_time.BeginFrame(unscaledDelta);
    for (auto& s : m_systems) s->PollInput();
    m_world->RunStarts();
    for (int steps = m_time.FixedStepsDue(); steps > 0; --steps) {
        m_time.BeginFixedStep();
        m_world->RunStarts();
        m_world->RunFixedUpdate();
        for (auto& s : m_systems) s->PhysicsStep();
        m_time.EndFixedStep();
    }
    m_world->RunStarts();
    m_world->RunUpdate();
    m_world->RunRoutines();
    m_world->RunLateUpdate();
    for (auto& s : m_systems) s->LateFrame();
    for (auto& s : m_systems) s->Render();
    m_world->EndFrame();
    for (auto& s : m_systems) s->EndFrame();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !m_quitRequested; ++i) Frame();
}

bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Frame();
    }
    return predicate();
}

}  // namespace engine
