#pragma once
// The tools of the farm mini-game; the RV variants have their own parameters and are used the same way.

#include "engine/content/EnumNames.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class FarmToolType : int32_t {
    None = -1,
    Seed = 0,
    SeedRV = 1,
    WaterCan = 2,
    WaterCanRV = 3,
    Sickle = 4,
    SickleRV = 5,
    ShakeTree = 6,
    ShakeTreeRV = 7,
};

}  // namespace game

template <> struct engine::EnumNames<game::FarmToolType> {
    static constexpr std::pair<game::FarmToolType, std::string_view> values[] = {
        {game::FarmToolType::None, "None"},
        {game::FarmToolType::Seed, "Seed"},
        {game::FarmToolType::SeedRV, "SeedRV"},
        {game::FarmToolType::WaterCan, "WaterCan"},
        {game::FarmToolType::WaterCanRV, "WaterCanRV"},
        {game::FarmToolType::Sickle, "Sickle"},
        {game::FarmToolType::SickleRV, "SickleRV"},
        {game::FarmToolType::ShakeTree, "ShakeTree"},
        {game::FarmToolType::ShakeTreeRV, "ShakeTreeRV"},
    };
};
