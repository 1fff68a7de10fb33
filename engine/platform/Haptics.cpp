/*
 * Turns a pulse into a log line and an event, taking its name and shape from one table.
 */
#include "engine/platform/Haptics.h"

#include "engine/log/Log.h"

#include <array>

namespace engine {

namespace {
struct PulseInfo {
    std::string_view name;
    HapticShape shape;
};
// Rows follow the order of HapticPulse, whose value is the index: MediumImpact is 2, so it gets
// 0.65 for 0.06 seconds.
constexpr std::array<PulseInfo, kHapticPulseCount> kPulses = {{
    {"Selection", {0.3f, 0.02f}},
    {"LightImpact", {0.4f, 0.04f}},
    {"MediumImpact", {0.65f, 0.06f}},
    {"HeavyImpact", {1.0f, 0.08f}},
    {"SoftImpact", {0.5f, 0.1f}},
    {"RigidImpact", {0.8f, 0.03f}},
    {"Success", {0.6f, 0.15f}},
    {"Warning", {0.75f, 0.2f}},
    {"Failure", {0.9f, 0.25f}},
    {"LongPress", {0.5f, 0.3f}},
}};
// A pulse inserted before LongPress makes the left side 11 and stops the build until the count is
// raised.
static_assert(static_cast<size_t>(HapticPulse::LongPress) + 1 == kHapticPulseCount);
}  // namespace

HapticShape ShapeOf(HapticPulse pulse) { return kPulses[static_cast<size_t>(pulse)].shape; }

std::string_view HapticPulseName(HapticPulse pulse) { return kPulses[static_cast<size_t>(pulse)].name; }

void Haptics::Pulse(HapticPulse pulse) {
    if (!m_enabled) return;
    Log::Info("Haptic pulse {}", HapticPulseName(pulse));
    OnPulse(pulse);
}

}  // namespace engine
