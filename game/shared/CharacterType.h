#pragma once
// What kind of character a scene object is, derived from its tag once when the character is created
// (Functions::GetCharacterTypeByTag).

#include "engine/content/EnumNames.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class CharacterType : int32_t { None = -1, Player = 0, Minion = 1, Enemy = 2, Pet = 3, Count = 4 };

}  // namespace game

template <> struct engine::EnumNames<game::CharacterType> {
    static constexpr std::pair<game::CharacterType, std::string_view> values[] = {
        {game::CharacterType::None, "None"},     {game::CharacterType::Player, "Player"},
        {game::CharacterType::Minion, "Minion"}, {game::CharacterType::Enemy, "Enemy"},
        {game::CharacterType::Pet, "Pet"},       {game::CharacterType::Count, "Count"},
    };
};
