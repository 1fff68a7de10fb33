/*
 * Gives three int32_t enums fixed numeric values and pairs each with an engine::EnumNames table
 * that lists its enumerators beside their text names. The tables are constexpr arrays written out
 * by hand, so a new enumerator needs a row of its own there too.
 */
#pragma once
// Kinds and states of levels, and what a level-exit trigger leads to.

#include "engine/content/EnumNames.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class LevelType : int32_t { Peaceful = 0, Dungeon = 1 };
enum class LevelState : int32_t { Playing = 0, Dead = 1, Won = 2 };
enum class SwitchLevelTriggerType : int32_t { CurrentDungeon = 0, FixedLevelPoint = 1 };

}  // namespace game

// Placed outside namespace game because a template of engine can't be specialised from within
// another, unrelated namespace.
template <> struct engine::EnumNames<game::LevelType> {
    static constexpr std::pair<game::LevelType, std::string_view> values[] = {
        {game::LevelType::Peaceful, "Peaceful"}, {game::LevelType::Dungeon, "Dungeon"}};
};

template <> struct engine::EnumNames<game::LevelState> {
    static constexpr std::pair<game::LevelState, std::string_view> values[] = {
        {game::LevelState::Playing, "Playing"}, {game::LevelState::Dead, "Dead"}, {game::LevelState::Won, "Won"}};
};

template <> struct engine::EnumNames<game::SwitchLevelTriggerType> {
    static constexpr std::pair<game::SwitchLevelTriggerType, std::string_view> values[] = {
        {game::SwitchLevelTriggerType::CurrentDungeon, "CurrentDungeon"},
        {game::SwitchLevelTriggerType::FixedLevelPoint, "FixedLevelPoint"}};
};
