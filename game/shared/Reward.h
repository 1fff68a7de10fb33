#pragma once
// What a chest of a chest room grants: an amount of one loot kind or a skin (by its name in the skin table).

#include "engine/content/EnumNames.h"
#include "engine/content/FieldsFwd.h"
#include "game/shared/LootType.h"

#include <cstdint>
#include <string>

namespace game {

enum class RewardType : int32_t { None = -1, Loot = 0, Skin = 1, Count = 2 };

struct Reward {
    static void Describe(engine::Fields<Reward>& f);
    RewardType rewardType = RewardType::None;
    LootType lootType = LootType::Invalid;
    int lootCount = 0;
    std::string skinName;   // a skin's name in the skin table
};

}  // namespace game

template <> struct engine::EnumNames<game::RewardType> {
    static constexpr std::pair<game::RewardType, std::string_view> values[] = {
        {game::RewardType::None, "None"}, {game::RewardType::Loot, "Loot"}, {game::RewardType::Skin, "Skin"},
        {game::RewardType::Count, "Count"},
    };
};
