/*
 * Ties the keys of a table entry to SoundData's members; a key not listed here is an unknown
 * field.
 */
#include "audio/SoundData.h"

#include "engine/content/Fields.h"

namespace game {

void SoundData::Describe(engine::Fields<SoundData>& f) {
    f("m_ID", &SoundData::m_ID)
     ("m_clip", &SoundData::m_clip)
     ("m_volume", &SoundData::m_volume)
     ("m_pitchVariation", &SoundData::m_pitchVariation)
     ("m_volumeVariation", &SoundData::m_volumeVariation);
}

}  // namespace game
