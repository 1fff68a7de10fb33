#pragma once
// The mixer's volume groups under the master volume: effects and music are set separately by the player.

#include "engine/content/EnumNames.h"

#include <cstddef>
#include <cstdint>

namespace engine {

enum class AudioGroup : uint8_t { Sfx, Music };
inline constexpr size_t kAudioGroupCount = 2;

template <> struct EnumNames<AudioGroup> {
    static constexpr std::pair<AudioGroup, std::string_view> values[] = {
        {AudioGroup::Sfx, "Sfx"},
        {AudioGroup::Music, "Music"},
    };
};

}  // namespace engine
