#pragma once
// The engine: owns the clocks, the world, the content library and the systems, and runs the frame:
//   poll input → fixed steps (FixedUpdate, physics, contacts) → Update → routines → LateUpdate → late systems →
//   render → end-of-frame destruction.
// Headless mode feeds a fixed frame delta; windowed mode feeds the real clock (the window loop passes it in).

#include "engine/app/EngineSystem.h"
#include "engine/app/FrameProfile.h"
#include "engine/content/ContentError.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Held by pointer so that the many files which only reach the world or the clock do not compile the content
// library's JSON headers; code that registers or finds assets includes ContentLibrary.h itself.
class ContentLibrary;
class SceneLoader;

struct EngineOptions {
    bool headless = true;
    float frameDelta = 1.f / 60.f;   // headless frame length, seconds
    float fixedStep = 0.02f;         // physics step, seconds
    uint32_t seed = 1;
    // The "real" clock is the sum of the frame deltas, so a run repeats exactly: always headless, and for a window
    // that records a set number of frames.
    bool simulatedClock = false;

    bool ClockIsSimulated() const { return headless || simulatedClock; }
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    const EngineOptions& Options() const { return m_options; }
    Time& GetTime() { return m_time; }
    World& GetWorld() { return *m_world; }
    ContentLibrary& Content() { return *m_content; }
    SceneLoader& Scenes() { return *m_scenes; }

    template <class T> T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        m_systems.push_back(std::move(system));
        return ref;
    }
    template <class T> T* GetSystem() const {
        for (const auto& s : m_systems) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    // Adds every file of a content folder and compiles it, the layer settings ("settings/layers") first, since
    // templates name layers. Returns the first problem.
    std::optional<ContentError> LoadContentFolder(const std::filesystem::path& folder);

    void Frame(float unscaledDelta);
    void Frame() { Frame(m_options.frameDelta); }   // one headless frame
    void RunFrames(int count);
    // Headless helper: frames until the predicate holds or maxFrames pass; true if it held.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames);

    // Where the last finished frame's time went (during a frame: the one before it is being overwritten).
    const FrameProfile& LastFrameProfile() const { return m_profile; }
    // Names what happens in the running frame, for the profile; `what` must be a string literal.
    void NoteFrame(const char* what) { m_profile.note = what; }

    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

private:
    EngineOptions m_options;
    Time m_time;
    std::unique_ptr<ContentLibrary> m_content;
    std::unique_ptr<World> m_world;
    std::unique_ptr<SceneLoader> m_scenes;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    bool m_quitRequested = false;
    FrameProfile m_profile;
};

}  // namespace engine
