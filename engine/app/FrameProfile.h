#pragma once
// Where one frame's time went: the engine times each phase of Engine::Frame, and the game may name what happened
// in the frame ("level load", "save") so a slow frame can be told apart from a slow phase.

#include <array>
#include <cstdint>

namespace engine {

enum class FramePhase : uint8_t {
    Input,
    Starts,         // Start hooks of components that joined, wherever the frame ran them
    FixedUpdate,
    Physics,        // the systems' physics steps: simulation and contact callbacks
    Update,
    Routines,
    LateUpdate,
    LateSystems,    // animation, UI layout and the other systems' LateFrame
    Render,
    EndOfFrame,     // destruction, scene loads and the systems' EndFrame
};
inline constexpr int kFramePhaseCount = static_cast<int>(FramePhase::EndOfFrame) + 1;

const char* FramePhaseName(FramePhase phase);

struct FrameProfile {
    std::array<double, kFramePhaseCount> seconds {};
    double total = 0;                 // seconds, the whole of Engine::Frame
    int64_t frame = 0;                // Time::FrameCount() of the frame
    int fixedSteps = 0;
    const char* note = nullptr;       // a static string the game set with Engine::NoteFrame, or null

    FramePhase Slowest() const;
};

}  // namespace engine
