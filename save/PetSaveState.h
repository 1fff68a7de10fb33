#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// How far the player has got with one pet. Stored as a 32-bit number; a file may hold values outside the names.
enum class PetSaveState : std::int32_t {
    Locked = 0,
    Unlocked = 1,
    Equipped = 2,
    Count = 3,
};

// The name of a named value, or empty for any other number.
std::string_view PetSaveStateName(PetSaveState state);

}  // namespace game
