#pragma once
// The player's timed buffs. There is no None: an inactive buff is an empty slot of the save record's list.

#include "engine/content/EnumNames.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class BuffType : int32_t { MovementSpeed = 0, LootValue = 1, InstantKill = 2, Spin = 3, Count = 4 };

inline constexpr int kBuffTypeCount = static_cast<int>(BuffType::Count);

}  // namespace game

template <> struct engine::EnumNames<game::BuffType> {
    static constexpr std::pair<game::BuffType, std::string_view> values[] = {
        {game::BuffType::MovementSpeed, "MovementSpeed"},
        {game::BuffType::LootValue, "LootValue"},
        {game::BuffType::InstantKill, "InstantKill"},
        {game::BuffType::Spin, "Spin"},
        {game::BuffType::Count, "Count"},
    };
};
