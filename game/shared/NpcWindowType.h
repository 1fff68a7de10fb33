#pragma once
// The windows an NPC zone can open. A zone learns its kind from the window its template holds.

#include "engine/content/EnumNames.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class NpcWindowType : int32_t { None = 0, LootConverter = 1, LootMiner = 2, PlayerUpgrade = 3, SkinSelection = 4 };

}  // namespace game

template <> struct engine::EnumNames<game::NpcWindowType> {
    static constexpr std::pair<game::NpcWindowType, std::string_view> values[] = {
        {game::NpcWindowType::None, "None"},
        {game::NpcWindowType::LootConverter, "LootConverter"},
        {game::NpcWindowType::LootMiner, "LootMiner"},
        {game::NpcWindowType::PlayerUpgrade, "PlayerUpgrade"},
        {game::NpcWindowType::SkinSelection, "SkinSelection"},
    };
};
