#pragma once
// How long a managed element lives, and what happens to an element once it has finished closing (also the
// window animator's action after its last step).

#include "engine/content/EnumNames.h"

#include <cstdint>

namespace game {

enum class UILifeTime : int32_t {
    Permanent = 0,      // survives scene changes
    CurrentScene = 1,   // destroyed when the active scene changes
};

enum class FinalAction : int32_t { None = 0, DisableSelf = 1, DestroySelf = 2, Loop = 3 };

}  // namespace game

template <> struct engine::EnumNames<game::UILifeTime> {
    static constexpr std::pair<game::UILifeTime, std::string_view> values[] = {
        {game::UILifeTime::Permanent, "Permanent"}, {game::UILifeTime::CurrentScene, "CurrentScene"}};
};
template <> struct engine::EnumNames<game::FinalAction> {
    static constexpr std::pair<game::FinalAction, std::string_view> values[] = {
        {game::FinalAction::None, "None"}, {game::FinalAction::DisableSelf, "DisableSelf"},
        {game::FinalAction::DestroySelf, "DestroySelf"}, {game::FinalAction::Loop, "Loop"}};
};
