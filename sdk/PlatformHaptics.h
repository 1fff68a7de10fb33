#pragma once
// Haptic pulses through the engine's platform haptics.

#include "sdk/IHaptics.h"

#include <cstdint>
#include <optional>

namespace engine {
class Haptics;
enum class HapticPulse : uint8_t;
}  // namespace engine

namespace sdk {

class PlatformHaptics final : public IHaptics {
public:
    explicit PlatformHaptics(engine::Haptics& haptics) : m_haptics(haptics) {}
    void Play(int kind) override;

    static std::optional<engine::HapticPulse> PulseOf(int kind);

private:
    engine::Haptics& m_haptics;
};

}  // namespace sdk
