/*
 * Builds and tears down the engine's parts, loads the content and drives each frame through the
 * world, the scene loader and the systems. The scene loader needs the world and the content, and
 * the world needs the clock, so construction follows that order and teardown reverses it. Frame
 * runs the phases in a fixed order and charges the time between two laps to one phase of the
 * profile; RunFrames and RunUntil repeat it. A file-level pointer holds the engine constructed
 * last, for code without a reference to one.
 */
#include "engine/app/Engine.h"

#include "engine/app/ProjectSettings.h"
#include "engine/app/SceneLoader.h"
#include "engine/content/ContentLibrary.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace engine {
namespace {
Engine* s_current = nullptr;
}

Engine::Engine(EngineOptions options)
    : m_options(options), m_content(std::make_unique<ContentLibrary>()) {
    m_time.SetFixedDeltaTime(options.fixedStep);
    // The lambda keeps `this`, which stays valid because an Engine can be neither copied nor
    // moved.
    if (options.ClockIsSimulated()) m_time.SetRealClock([this] { return m_time.UnscaledTime(); });
    m_world = std::make_unique<World>(m_time);
    m_scenes = std::make_unique<SceneLoader>(*m_world, *m_content);
    m_content->RegisterDataType<LayerSettings>("LayerSettings");
    m_content->RegisterDataType<SceneList>("SceneList");
    Random::Shared().Seed(options.seed);
    s_current = this;
}

Engine::~Engine() {
    // Objects die before the systems they registered with (colliders with physics, renderers with the renderer).
    m_scenes.reset();
    // The content library outlives the world: it is freed with the members, after this body.
    m_world.reset();
    m_systems.clear();
    if (s_current == this) s_current = nullptr;
}

Engine& Engine::Current() {
    assert(s_current && "no engine is running");
    return *s_current;
}

Engine* Engine::CurrentOrNull() { return s_current; }

std::optional<ContentError> Engine::LoadContentFolder(const std::filesystem::path& folder) {
    if (auto error = m_content->AddFolder(folder)) return error;
    try {
        DecodeContext context;
        context.library = m_content.get();
        context.file = "settings/layers";
        auto layers = std::static_pointer_cast<const LayerSettings>(
            m_content->Resolve(typeid(LayerSettings), "settings/layers", context));
        for (const auto& pair : layers->ignoreCollisions) {
            for (const std::string& name : pair) {
                // A name passes if the settings list it or Layers already knows it. The test runs
                // before Apply, so Layers alone can't answer for names the settings introduce.
                if (std::find(layers->names.begin(), layers->names.end(), name) == layers->names.end() &&
                    Layers::NameToLayer(name) < 0) {
                    context.file = "content/settings/layers.json";
                    context.path = "/values/ignoreCollisions";
                    context.Fail("unknown layer \"" + name + "\"");
                }
            }
        }
        layers->Apply();
    } catch (const ContentError& e) {
        return e;
    }
    return m_content->CompileAll();
}

void Engine::Frame(float unscaledDelta) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    Clock::time_point mark = begin;
    m_profile.seconds.fill(0);
    m_profile.fixedSteps = 0;
    m_profile.note = nullptr;
    // Adds the time since the previous lap to the phase.
    const auto lap = [&](FramePhase phase) {
        const Clock::time_point now = Clock::now();
        // Adds rather than assigns because Starts is lapped several times: with two fixed steps
        // due, four times, once per step and twice outside the loop.
        m_profile.seconds[static_cast<size_t>(phase)] += std::chrono::duration<double>(now - mark).count();
        mark = now;
    };

    m_time.BeginFrame(unscaledDelta);
    m_profile.frame = m_time.FrameCount();
    for (auto& s : m_systems) s->PollInput();
    lap(FramePhase::Input);
    m_world->RunStarts();
    lap(FramePhase::Starts);
    // FixedStepsDue is read once, so the number of steps is settled before the first one runs.
    for (int steps = m_time.FixedStepsDue(); steps > 0; --steps) {
        m_time.BeginFixedStep();
        m_world->RunStarts();
        lap(FramePhase::Starts);
        m_world->RunFixedUpdate();
        lap(FramePhase::FixedUpdate);
        for (auto& s : m_systems) s->PhysicsStep();
        m_time.EndFixedStep();
        lap(FramePhase::Physics);
        ++m_profile.fixedSteps;
    }
    m_world->RunStarts();
    lap(FramePhase::Starts);
    m_world->RunUpdate();
    lap(FramePhase::Update);
    m_world->RunRoutines();
    lap(FramePhase::Routines);
    m_world->RunLateUpdate();
    lap(FramePhase::LateUpdate);
    for (auto& s : m_systems) s->LateFrame();
    lap(FramePhase::LateSystems);
    for (auto& s : m_systems) s->Render();
    lap(FramePhase::Render);
    m_world->EndFrame();
    m_scenes->EndFrame();
    for (auto& s : m_systems) s->EndFrame();
    lap(FramePhase::EndOfFrame);
    // mark is the end of the last lap, so the phases add up to the total, apart from rounding.
    m_profile.total = std::chrono::duration<double>(mark - begin).count();
}

void Engine::RunFrames(int count) {
    // A quit requested during a frame lets that frame finish and stops the loop before the next.
    for (int i = 0; i < count && !m_quitRequested; ++i) Frame();
}

bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    // The predicate is tested before each frame and once after the last, so a maxFrames of 0 tests
    // it once and runs no frame.
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Frame();
    }
    return predicate();
}

}  // namespace engine
