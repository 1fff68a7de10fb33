#pragma once
// Moments as the save record stores them: 100-nanosecond ticks since 0001-01-01 00:00 UTC, with bit 62 set to
// mark the time as UTC (0 means never).

#include <cstdint>

namespace game::BinaryDate {

inline constexpr int64_t kUtcKind = int64_t(1) << 62;
inline constexpr int64_t kTicksMask = (int64_t(1) << 62) - 1;
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
inline constexpr int64_t kTicksPerSecond = 10'000'000;

int64_t UtcNowTicks();   // the system clock
constexpr int64_t FromUtcTicks(int64_t ticks) { return (ticks & kTicksMask) | kUtcKind; }
constexpr int64_t TicksOf(int64_t binary) { return binary & kTicksMask; }

}  // namespace game::BinaryDate
