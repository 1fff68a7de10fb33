#pragma once
// The loot kinds. The value indexes every per-kind table: the tuning data's templates and icons, the save record's
// counts and a holder's counts.

#include "engine/content/EnumNames.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class LootType : int32_t {
    Invalid = -1,   // no kind; a floating text of this kind shows experience
    Wood = 0,
    Stone = 1,
    Gold = 2,       // the soft currency, never limited by the carrying capacity
    GoldBar = 3,
    Count = 4,
};

inline constexpr int kLootTypeCount = static_cast<int>(LootType::Count);

constexpr int Index(LootType type) { return static_cast<int>(type); }

}  // namespace game

template <> struct engine::EnumNames<game::LootType> {
    static constexpr std::pair<game::LootType, std::string_view> values[] = {
        {game::LootType::Invalid, "Invalid"}, {game::LootType::Wood, "Wood"},       {game::LootType::Stone, "Stone"},
        {game::LootType::Gold, "Gold"},       {game::LootType::GoldBar, "GoldBar"}, {game::LootType::Count, "Count"},
    };
};
