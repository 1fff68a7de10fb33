/*
 * Turns the game's integer haptic kinds into engine pulses: Play asks PulseOf for the match and
 * sends it to the engine's haptics, or does nothing when there is none.
 */
#include "sdk/PlatformHaptics.h"

#include "engine/platform/Haptics.h"

namespace sdk {

std::optional<engine::HapticPulse> PlatformHaptics::PulseOf(int kind) {
    using engine::HapticPulse;
    switch (static_cast<HapticKind>(kind)) {
    case HapticKind::Selection: return HapticPulse::Selection;
    case HapticKind::Success: return HapticPulse::Success;
    case HapticKind::Warning: return HapticPulse::Warning;
    case HapticKind::Failure: return HapticPulse::Failure;
    case HapticKind::LightImpact: return HapticPulse::LightImpact;
    case HapticKind::MediumImpact: return HapticPulse::MediumImpact;
    case HapticKind::HeavyImpact: return HapticPulse::HeavyImpact;
    case HapticKind::RigidImpact: return HapticPulse::RigidImpact;
    case HapticKind::SoftImpact: return HapticPulse::SoftImpact;
    // None leaves the switch like a number without a case, and both end as nullopt, so callers may
    // pass unchecked integers.
    case HapticKind::None: break;
    }
    return std::nullopt;
}

void PlatformHaptics::Play(int kind) {
    if (auto pulse = PulseOf(kind)) m_haptics.Pulse(*pulse);
}

}  // namespace sdk
