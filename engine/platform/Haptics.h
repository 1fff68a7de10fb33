#pragma once
// Haptic feedback. The desktop has no motor, so a pulse is logged and announced through OnPulse, which the UI
// turns into a short on-screen pulse.

#include "engine/time/Event.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

enum class HapticPulse : uint8_t {
    Selection,      // a value changed under the finger
    LightImpact,
    MediumImpact,
    HeavyImpact,
    SoftImpact,
    RigidImpact,
    Success,
    Warning,
    Failure,
    LongPress,
};
inline constexpr size_t kHapticPulseCount = 10;

// How strong and long each pulse feels, for whoever draws or plays it.
struct HapticShape {
    float intensity;   // 0..1
    float seconds;
};
HapticShape ShapeOf(HapticPulse pulse);
std::string_view HapticPulseName(HapticPulse pulse);

class Haptics {
public:
    // Logs "Haptic pulse <name>" and raises OnPulse; does nothing while disabled (the player turned it off).
    void Pulse(HapticPulse pulse);

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Enabled() const { return m_enabled; }

    Event<HapticPulse> OnPulse;

private:
    bool m_enabled = true;
};

}  // namespace engine
