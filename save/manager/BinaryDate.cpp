/*
 * Converts the system clock's 1970-based nanoseconds to ticks since year 1, without the UTC mark.
 */
#include "save/manager/BinaryDate.h"

#include <chrono>

namespace game::BinaryDate {

int64_t UtcNowTicks() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return kUnixEpochTicks + sinceEpoch / 100;
}

}  // namespace game::BinaryDate
