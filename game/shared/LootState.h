#pragma once
// The life of a loot object: lying in the world, riding on a holder's stack, flying to where it was paid (then
// gone), or parked by the farm mini-game.

#include "engine/content/EnumNames.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class LootState : int32_t {
    Idle = 0,       // lies in the world; collectable once its collect delay has passed
    Held = 1,       // belongs to a holder's stack
    Consumed = 2,   // flies to a target and is removed there
    Frozen = 3,     // no collision, no physics, not collectable
};

}  // namespace game

template <> struct engine::EnumNames<game::LootState> {
    static constexpr std::pair<game::LootState, std::string_view> values[] = {
        {game::LootState::Idle, "Idle"},
        {game::LootState::Held, "Held"},
        {game::LootState::Consumed, "Consumed"},
        {game::LootState::Frozen, "Frozen"},
    };
};
