/*
 * Turns frame phases into display names and picks the phase that took the longest in a profile.
 */
#include "engine/app/FrameProfile.h"

namespace engine {

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
    case FramePhase::Input: return "input";
    case FramePhase::Starts: return "starts";
    case FramePhase::FixedUpdate: return "fixed update";
    case FramePhase::Physics: return "physics";
    case FramePhase::Update: return "update";
    case FramePhase::Routines: return "routines";
    case FramePhase::LateUpdate: return "late update";
    case FramePhase::LateSystems: return "late systems";
    case FramePhase::Render: return "render";
    case FramePhase::EndOfFrame: return "end of frame";
    }
    // Reached only by a value that is no enumerator, such as a bad cast.
    return "?";
}

FramePhase FrameProfile::Slowest() const {
    int slowest = 0;
    for (int i = 1; i < kFramePhaseCount; ++i) {
        // Strictly greater, so a tie goes to the earlier phase and an all-zero profile gives
        // Input.
        if (seconds[i] > seconds[slowest]) slowest = i;
    }
    return static_cast<FramePhase>(slowest);
}

}  // namespace engine
