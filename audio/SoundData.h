#pragma once
// One entry of the sound table: a sound id, the clip it plays and how loud.

#include "engine/audio/AudioClip.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"

#include <string>

namespace game {

struct SoundData {
    static void Describe(engine::Fields<SoundData>& f);

    std::string m_ID;                         // lower snake case ("player_footstep"), unique in its table
    engine::AssetRef<engine::AudioClip> m_clip;
    float m_volume = 1.f;                     // 0..1
    float m_pitchVariation = 0.f;             // 0..0.5: each play picks a pitch in 1 ± this, so repeats differ
    float m_volumeVariation = 0.f;            // 0..0.5: each play is up to this fraction quieter, never louder
};

}  // namespace game
