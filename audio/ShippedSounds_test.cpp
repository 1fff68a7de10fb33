// The shipped sound table: it loads, has a sound for every id the game plays, and its clips are fit to play: heard,
// short, and each alone at most half of full scale, so the mix keeps room for a chord of them.

#include "audio/SoundTable.h"
#include "audio/TestSounds.h"

#include <numeric>

namespace game {
namespace {

// Every id the game's code and content play (the manager's own, the interface's, the characters', the
// economy's and the levels'), and the music.
constexpr const char* kPlayedIds[] = {
    "open_messagebox_info", "open_messagebox_error", "skin_unlock", "skin_equip", "open_window",
    "close_window_or_messagebox", "button_click", "button_click_release", "skin_unlock_random_tick",
    "currency_added_tick", "toggle", "player_hit_enemy_melee", "player_level_up", "player_footstep",
    "player_take_damage", "enemy_take_damage", "player_death", "player_revive", "cut_wood", "cut_stone",
    "loot_collect_wood", "loot_collect_stone", "loot_collect_gold", "loot_collect_gold_bar", "loot_build",
    "construction_finished", "building_upgrade", "loot_miner_upgrade", "player_upgrade", "level_start",
    "level_complete", "level_failed", "music_main",
};
// Sounds heard many times in a row, which vary in pitch and loudness so they do not sound mechanical.
constexpr const char* kVariedIds[] = {"player_footstep", "cut_wood", "cut_stone", "loot_collect_wood", "loot_build"};

// -6 dBFS: the loudest any one sound may be at full settings.
constexpr float kSoundCeiling = 0.5012f;

class ShippedSounds : public engine::TestWorld {
protected:
    ShippedSounds() {
        engine::RegisterAudioDataTypes(Content());
        RegisterGameAudioContent(Content());
        testing::AddShippedAudio(Content());
        if (auto error = Content().CompileAll()) ADD_FAILURE() << error->what();
        m_table = Content().Find<SoundTable>("audio/sound_table");
    }
    std::shared_ptr<const SoundTable> m_table;
};

TEST_F(ShippedSounds, EveryPlayedIdIsAudibleShortAndLeavesHeadroom) {
    ASSERT_TRUE(m_table);
    for (const char* id : kPlayedIds) {
        SCOPED_TRACE(id);
        const SoundData* entry = m_table->GetById(id);
        ASSERT_TRUE(entry);
        const engine::AudioClip& clip = *entry->m_clip;
        const float peak = testing::Peak({clip.Data(), clip.Length()}) * entry->m_volume;
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, kSoundCeiling) << "at most -6 dBFS on its own";
        EXPECT_LT(clip.Duration(), std::string_view(id) == "music_main" ? 60.f : 2.5f);
    }
    EXPECT_EQ(m_table->m_dataArray.size(), std::size(kPlayedIds)) << "no sound nobody plays";
}

TEST_F(ShippedSounds, RepeatedSoundsVaryInPitchAndLoudness) {
    ASSERT_TRUE(m_table);
    for (const char* id : kVariedIds) {
        const SoundData* entry = m_table->GetById(id);
        ASSERT_TRUE(entry) << id;
        EXPECT_GE(entry->m_pitchVariation, 0.04f) << id;
        EXPECT_GE(entry->m_volumeVariation, 0.1f) << id;
    }
}

TEST_F(ShippedSounds, MusicIsASeamlessLoopOfNotesWithoutOffset) {
    ASSERT_TRUE(m_table);
    const SoundData* music = m_table->GetById("music_main");
    ASSERT_TRUE(music);
    const engine::AudioClip& clip = *music->m_clip;
    ASSERT_TRUE(clip.Notes().has_value());
    EXPECT_TRUE(clip.Notes()->loop);
    EXPECT_GE(clip.Notes()->tracks.size(), 2u) << "melody and bass at least";
    EXPECT_GT(clip.Duration(), 8.f);
    // Exactly its beats long, so the repeat falls on the beat.
    const engine::NoteSequence& notes = *clip.Notes();
    EXPECT_EQ(clip.Length(), static_cast<size_t>(std::lround(notes.beats * 60.0 / notes.tempo * 48000.0)));
    const double mean = std::accumulate(clip.Data(), clip.Data() + clip.Length(), 0.0) / static_cast<double>(clip.Length());
    EXPECT_LT(std::abs(mean), 1e-3) << "no DC offset";

    // The seam: the second half starts with the same bars as the first, so the repeat sounds right when the wave
    // steps and bends across the seam no more than across the bar line in the middle, where nothing is cut.
    // A click, or a tail cut off at the end, shows at the seam alone.
    const float* s = clip.Data();
    const size_t n = clip.Length();
    const auto at = [&](size_t i) { return s[i % n]; };
    const auto step = [&](size_t i) { return std::abs(at(i + 1) - at(i)); };
    const auto bend = [&](size_t i) { return std::abs(at(i + 1) - 2.f * at(i) + at(i + n - 1)); };
    const size_t middle = n / 2;
    ASSERT_EQ(std::fmod(notes.beats, 2.f), 0.f);
    float middleStep = 0.f, middleBend = 0.f;
    for (size_t i = middle - 2; i <= middle + 1; ++i) {
        middleStep = std::max(middleStep, step(i));
        middleBend = std::max(middleBend, bend(i));
    }
    const float seamStep = std::max(step(n - 1), step(n - 2)), seamBend = std::max(bend(n - 1), bend(0));
    RecordProperty("seam_step", std::to_string(seamStep));
    RecordProperty("middle_step", std::to_string(middleStep));
    RecordProperty("seam_bend", std::to_string(seamBend));
    RecordProperty("middle_bend", std::to_string(middleBend));
    EXPECT_LE(seamStep, 1.5f * middleStep + 1e-4f);
    EXPECT_LE(seamBend, 1.5f * middleBend + 1e-4f);
}

}  // namespace
}  // namespace game
