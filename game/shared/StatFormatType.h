#pragma once
// How a stat's value reads in the upgrade window: a whole number, or a number with up to two decimals.

#include "engine/content/EnumNames.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class StatFormatType : int32_t { Integer = 0, Float = 1 };

}  // namespace game

template <> struct engine::EnumNames<game::StatFormatType> {
    static constexpr std::pair<game::StatFormatType, std::string_view> values[] = {
        {game::StatFormatType::Integer, "Integer"},
        {game::StatFormatType::Float, "Float"},
    };
};
