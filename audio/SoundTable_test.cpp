/*
 * Loads small tables through the content library and checks the lookups as well as the exact error
 * text of bad tables. The fixture registers the types and adds three clips; each test then wraps
 * its entries with Table() and either finds the loaded table or compares the message from
 * ContentErrorOf(). Messages are compared whole, so rewording an error in SoundTable::Link or
 * moving a limit means changing the expected text here too.
 */
#include "audio/GameAudio.h"
#include "audio/SoundTable.h"
#include "engine/audio/Audio.h"
#include "engine/testing/TestWorld.h"

namespace game {
namespace {

constexpr const char* kTick = R"({"data": "AudioClip", "values": {"synth": {"frequency": 1200, "sustain": 0.01}}})";
constexpr const char* kTock = R"({"data": "AudioClip", "values": {"synth": {"frequency": 600, "sustain": 0.01}}})";

class SoundTableContent : public engine::TestWorld {
protected:
    // Both registrations are needed: the clips are AudioClip data, the tables SoundTable data.
    SoundTableContent() {
        engine::RegisterAudioDataTypes(Content());
        RegisterGameAudioContent(Content());
        AddContent("clips/tick", kTick);
        AddContent("clips/tock", kTock);
        // Without a synth this clip exists but has zero length, for the case where the reference
        // resolves and there is still nothing to hear.
        AddContent("clips/silent", R"({"data": "AudioClip", "values": {}})");
    }
    // Takes the entries as comma-separated JSON objects, without the surrounding brackets.
    static std::string Table(const std::string& entries) {
        return R"({"data": "SoundTable", "values": {"m_dataArray": [)" + entries + "]}}";
    }
};

TEST_F(SoundTableContent, IdsWhoseHashesCollideFindTheirOwnEntries) {
    // Two ids with one 32-bit FNV-1a hash: a lookup by hash alone would give both the first entry.
    ASSERT_EQ(SoundTable::HashId("oxkfwunx"), SoundTable::HashId("zkckzgft"));
    // The colliding ids get different clips, so a lookup that stopped at the hash would show up as
    // a wrong clip name below.
    AddContent("sounds/table", Table(R"({"m_ID": "oxkfwunx", "m_clip": "clips/tick"},
                                        {"m_ID": "zkckzgft", "m_clip": "clips/tock", "m_volume": 0.5})"));
    const auto table = Content().Find<SoundTable>("sounds/table");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->IndexOf("oxkfwunx"), 0);
    EXPECT_EQ(table->IndexOf("zkckzgft"), 1);
    ASSERT_TRUE(table->GetById("zkckzgft"));
    EXPECT_EQ(table->GetById("zkckzgft")->m_clip.Name(), "clips/tock");
    EXPECT_EQ(table->IndexOf(""), -1);
    // A missing last letter or a capital makes another id: the match is exact and case-sensitive.
    EXPECT_EQ(table->IndexOf("oxkfwun"), -1);
    EXPECT_EQ(table->IndexOf("Oxkfwunx"), -1);
}

// One bad table: its JSON entries and the whole message they must produce, whose path counts
// entries from 0.
struct BadTableCase {
    const char* name;
    const char* entries;
    const char* error;
};

class SoundTableError : public SoundTableContent, public ::testing::WithParamInterface<BadTableCase> {};

TEST_P(SoundTableError, NamesTheEntry) {
    EXPECT_EQ(ContentErrorOf("sounds/table", Table(GetParam().entries)), GetParam().error);
}

// All but two cases meet a check in SoundTable::Link; the unknown clip and the unknown field fail
// with messages that Link does not write. The case name becomes the test's suffix, so it has to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SoundTableError, ::testing::Values(
    BadTableCase {"entry_without_clip", R"({"m_ID": "tick", "m_clip": "clips/tick"}, {"m_ID": "tock"})",
                  "sounds/table.json: /values/m_dataArray/1/m_clip: expected a clip with sound for \"tock\""},
    BadTableCase {"clip_without_description", R"({"m_ID": "tick", "m_clip": "clips/silent"})",
                  "sounds/table.json: /values/m_dataArray/0/m_clip: expected a clip with sound for \"tick\""},
    BadTableCase {"unknown_clip", R"({"m_ID": "tick", "m_clip": "clips/tik"})",
                  "sounds/table.json: /values/m_dataArray/0/m_clip: unknown AudioClip \"clips/tik\""},
    BadTableCase {"duplicate_id",
                  R"({"m_ID": "tick", "m_clip": "clips/tick"}, {"m_ID": "tock", "m_clip": "clips/tock"},
                     {"m_ID": "tick", "m_clip": "clips/tock"})",
                  "sounds/table.json: /values/m_dataArray/2/m_ID: expected a unique sound id, \"tick\" is also entry 0"},
    BadTableCase {"empty_id", R"({"m_ID": "", "m_clip": "clips/tick"})",
                  "sounds/table.json: /values/m_dataArray/0/m_ID: expected a sound id in lower snake case "
                  "(\"player_footstep\"), got \"\""},
    BadTableCase {"id_not_snake_case", R"({"m_ID": "Button Click", "m_clip": "clips/tick"})",
                  "sounds/table.json: /values/m_dataArray/0/m_ID: expected a sound id in lower snake case "
                  "(\"player_footstep\"), got \"Button Click\""},
    BadTableCase {"volume_out_of_range", R"({"m_ID": "tick", "m_clip": "clips/tick", "m_volume": 1.5})",
                  "sounds/table.json: /values/m_dataArray/0/m_volume: expected 0 to 1 for \"tick\", got 1.5"},
    BadTableCase {"pitch_variation_out_of_range",
                  R"({"m_ID": "tick", "m_clip": "clips/tick", "m_pitchVariation": -0.1})",
                  "sounds/table.json: /values/m_dataArray/0/m_pitchVariation: expected 0 to 0.5 for \"tick\", got "
                  "-0.1"},
    BadTableCase {"volume_variation_out_of_range",
                  R"({"m_ID": "tick", "m_clip": "clips/tick", "m_volumeVariation": 0.8})",
                  "sounds/table.json: /values/m_dataArray/0/m_volumeVariation: expected 0 to 0.5 for \"tick\", got "
                  "0.8"},
    BadTableCase {"unknown_field", R"({"m_ID": "tick", "m_clip": "clips/tick", "m_pitch": 2})",
                  "sounds/table.json: /values/m_dataArray/0/m_pitch: unknown field"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTableContent, ClipWithAParameterOutOfRangeIsAnErrorOfTheEntrysClipFile) {
    // Adding the source succeeds although a volume of 3 is out of range; the error comes out
    // below, and names the clip's own file rather than the table that refers to it.
    ASSERT_FALSE(Content().AddSource("clips/loud", "clips/loud.json",
                                     R"({"data": "AudioClip", "values": {"synth": {"frequency": 1200, "volume": 3}}})"));
    EXPECT_EQ(ContentErrorOf("sounds/table", Table(R"({"m_ID": "loud", "m_clip": "clips/loud"})")),
              "clips/loud.json: /values/synth/volume: expected 0 to 1, got 3");
}

}  // namespace
}  // namespace game
