#pragma once
// The five stats of a character; the value indexes the player's stat levels in the save record.

#include "engine/content/EnumNames.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class StatType : int32_t {
    None = -1,
    MovementSpeed = 0,
    LootValue = 1,
    MaxHealth = 2,
    Strength = 3,
    LootCapacity = 4,
    Count = 5,
};

inline constexpr int kStatTypeCount = static_cast<int>(StatType::Count);

}  // namespace game

template <> struct engine::EnumNames<game::StatType> {
    static constexpr std::pair<game::StatType, std::string_view> values[] = {
        {game::StatType::None, "None"},
        {game::StatType::MovementSpeed, "MovementSpeed"},
        {game::StatType::LootValue, "LootValue"},
        {game::StatType::MaxHealth, "MaxHealth"},
        {game::StatType::Strength, "Strength"},
        {game::StatType::LootCapacity, "LootCapacity"},
        {game::StatType::Count, "Count"},
    };
};
