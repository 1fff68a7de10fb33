/*
 * Checks the save codec in both directions: records built in code are encoded and compared byte
 * for byte with fixtures kept as hex text, and the same fixtures are decoded and compared with the
 * records. A larger record goes out and back without a fixture. Apart from one that reads a
 * ready-made binary file, the refusal cases patch a few bytes of a fixture and look for the
 * matching error text, so they depend on the exact ids, sizes and versions stored there. The last
 * tests alter streams that are still legal and show which of them must be read.
 */
#include "save/SaveDataCodec.h"

#include "save/SaveDataRepair.h"
#include "save/SaveDataSamples.h"
#include "save/nrbf/TestBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace game {
namespace {

using ::testing::HasSubstr;
using nrbf::fixtures::Hex;
using nrbf::fixtures::ReadFileBytes;
using nrbf::fixtures::SourceDir;

using Construction = std::optional<ConstructionSaveData>;

// The fixture files hold hex text, not raw bytes, so what is read goes through Hex. The view only
// borrows `text`, which has to stay alive until Hex returns.
std::vector<std::uint8_t> Fixture(const char* name) {
    const std::vector<std::uint8_t> text = ReadFileBytes(SourceDir() / "save" / "testdata" / name);
    return Hex(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

// RepairSaveData fills the empty record, so this fixture pins the repair rules too: a changed
// start value or padding changes the expected bytes. Even the list edits show, since the loot
// counts are stored with size 4 and version 5, from four items and then one Set for the start
// gold.
SaveData NewInstall() {
    SaveData d;
    RepairSaveData(d, SaveRepairInputs {10, 4, {0, 2}, 10});
    return d;
}

SaveData Progress() {
    SaveData d;
    d.m_levelIndex = 3;
    d.m_numCompletedLevels = 5;
    d.m_settings = {true, false, true, 2};
    d.m_hasSeenPrivacyPolicy = true;
    d.m_hasConsentAnalytics = true;
    // A list given its items like this is stored as if they had been added one by one: the two
    // constructions below go out as size 2, version 2, in an array of 4 slots.
    // SlotsBeyondTheSizeAreNotEntries searches the fixture for those numbers, so another item
    // count here breaks its patch.
    d.m_lootTypeCounts = List<int> {120, 45, 300, 2};
    d.m_lootTypeStack = List<int> {0, 0, 1};
    d.m_constructions = List<Construction> {ConstructionSaveData {"bridge-01", List<int> {10, 4}, 1},
                                            ConstructionSaveData {"gate-02", List<int> {0}, 0}};
    d.m_lootMiners = List<std::optional<LootMinerSaveData>> {LootMinerSaveData {"miner-01", 2, 17}};
    d.m_buildings = List<std::optional<BuildingSaveData>> {BuildingSaveData {"hall-01", 3}};
    // All eight bytes differ, so a wrong byte order or a value cut to 32 bits cannot pass the
    // comparison.
    d.m_timeLastSave = 0x48dcb2a4f1c21a30;
    // This and the buff values below are exact in binary, so the decoded floats can be compared
    // with plain equality.
    d.m_totalPlayTime = 1234.5f;
    d.m_hasSeenReviewPrompt = true;
    d.m_buffs = List<std::optional<BuffData>> {BuffData {0.5f, 12.25f}, std::nullopt, std::nullopt, std::nullopt};
    d.m_unlockSkinIndices = List<int> {0, 2, 5};
    d.m_equippedSkins = List<int> {5, 2};
    d.m_rvWatchCounts = List<int> {0, 3, 0, 1, 0, 0};
    d.m_playerLevel = 7;
    d.m_statLevels = List<int> {1, 2, 0, 3, 1};
    d.m_lastPeacefulLevelIndex = 2;
    d.m_dungeonLevelIndex = 1;
    d.m_dungeonLevelCount = 4;
    d.m_pets = List<std::optional<PetSaveData>> {PetSaveData {"cat", PetSaveState::Equipped},
                                                 PetSaveData {"owl", PetSaveState::Unlocked}};
    d.m_playerExp = 55;
    d.m_gameplayStartCount = 9;
    d.m_lootTypesVisible = List<int> {0, 2};
    d.m_skinPopupsSeen = List<std::optional<std::string>> {"King"};
    return d;
}

SaveData Nulls() {
    SaveData d;
    d.m_settings = {false, true, false, 1};
    d.m_hasConsentAdvertising = true;
    // Filled and then cleared, so this list is empty but has been used, unlike the lists below
    // that are only emplaced.
    d.m_lootTypeStack = List<int> {1, 2, 3};
    d.m_lootTypeStack->Clear();
    // Null entries on both sides of an object whose own id and counts are null, so null is tested
    // both as a list entry and as a member.
    d.m_constructions = List<Construction> {std::nullopt, ConstructionSaveData {std::nullopt, std::nullopt, 2},
                                            std::nullopt};
    // Present but empty, which the record keeps apart from an absent list: the optional holds a
    // list with no entries.
    d.m_buildings.emplace();
    d.m_totalPlayTime = 0.25f;
    d.m_buffs = List<std::optional<BuffData>> {std::nullopt, std::nullopt, BuffData {1.f, 2.5f}, std::nullopt};
    d.m_unlockSkinIndices.emplace();
    d.m_equippedSkins.emplace();
    d.m_rvWatchCounts = List<int> {1};
    d.m_statLevels.emplace();
    // A bare number cast to the enum. The round trip expects 7 back, so the decoder must not
    // refuse or replace it. The pet_state_null case also finds its place in the stream by this
    // value.
    d.m_pets = List<std::optional<PetSaveData>> {PetSaveData {"dog", PetSaveState(7)}};
    // Has a single null and a run of two between strings, because the format can write a run of
    // nulls as one record, and the entries after it must still land in the right slots.
    d.m_skinPopupsSeen = List<std::optional<std::string>> {std::nullopt, "A", std::nullopt, std::nullopt, "B"};
    return d;
}

struct GoldenCase {
    const char* fixture;
    // A function rather than a record, so each test builds its own copy when it runs.
    std::function<SaveData()> record;
};

// Both tests below run for each case, so one fixture fixes what is written as well as what is
// read.
class GoldenBytes : public ::testing::TestWithParam<GoldenCase> {};

// Reports the first differing byte rather than two walls of numbers.
::testing::AssertionResult SameBytes(const std::vector<std::uint8_t>& actual, const std::vector<std::uint8_t>& expected) {
    const std::size_t common = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (actual[i] != expected[i]) {
            // The casts make the bytes print as numbers; a std::uint8_t sent to a stream prints as
            // a character.
            return ::testing::AssertionFailure() << "first difference at byte " << i << ": " << int(actual[i])
                                                 << " written, " << int(expected[i]) << " in the fixture";
        }
    }
    // Reached only when the common part is equal, so here one stream is the beginning of the other
    // and the sizes say it all.
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << actual.size() << " bytes written, " << expected.size() << " in the fixture";
    }
    return ::testing::AssertionSuccess();
}

TEST_P(GoldenBytes, EncodingMatchesTheHandWrittenStream) {
    EXPECT_TRUE(SameBytes(EncodeSaveData(GetParam().record()), Fixture(GetParam().fixture)));
}

TEST_P(GoldenBytes, DecodingGivesTheRecordBack) {
    nrbf::Result<SaveData> decoded = DecodeSaveData(Fixture(GetParam().fixture));
    // Must stop the test on failure, because the next line takes the value out of the result.
    ASSERT_TRUE(decoded) << decoded.GetError().ToString();
    EXPECT_EQ(decoded.Value(), GetParam().record());
}

INSTANTIATE_TEST_SUITE_P(Save, GoldenBytes,
    ::testing::Values(GoldenCase {"new-install.hex", NewInstall}, GoldenCase {"progress.hex", Progress},
                      GoldenCase {"nulls.hex", Nulls}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the extension and the
        // dashes go: "new-install.hex" becomes "newinstall".
        std::string name = info.param.fixture;
        name = name.substr(0, name.find('.'));
        std::erase(name, '-');
        return name;
    });

TEST(SaveDataCodec, LargeRecordRoundTripsExactly) {
    const SaveData large = MakeLargeSaveData();
    const std::vector<std::uint8_t> bytes = EncodeSaveData(large);
    nrbf::Result<SaveData> decoded = DecodeSaveData(bytes);
    ASSERT_TRUE(decoded) << decoded.GetError().ToString();
    EXPECT_EQ(decoded.Value(), large);
    // Encoding the decoded record again compares all that reaches the stream, without relying on
    // what the record's == looks at.
    EXPECT_EQ(EncodeSaveData(decoded.Value()), bytes);
    EXPECT_LT(bytes.size(), 64u * 1024);
}

// --- Streams that are not a save record ------------------------------------------------------------------

// Replaces the first occurrence of `from` in the stream by `to`.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, const std::vector<std::uint8_t>& from,
                                  const std::vector<std::uint8_t>& to) {
    // Only the first match is changed, so a pattern has to take in enough neighbouring bytes to
    // hit the intended place. The two patterns may differ in length.
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(at, bytes.end()) << "pattern not in the stream";
    // A function that returns a value cannot use ASSERT, so after the failed EXPECT it hands the
    // stream back unpatched instead of erasing past the end.
    if (at == bytes.end()) return bytes;
    // Kept as a number because erase invalidates `at`.
    const auto offset = at - bytes.begin();
    bytes.erase(at, at + from.size());
    bytes.insert(bytes.begin() + offset, to.begin(), to.end());
    return bytes;
}

// `stream` is a function so that the patching, with its check that the pattern was found, runs
// inside the test and not while the cases are being registered. `message` need only be a part of
// the error text.
struct WrongCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> stream;
    const char* message;
};

class NotASaveRecord : public ::testing::TestWithParam<WrongCase> {};

TEST_P(NotASaveRecord, IsRefused) {
    nrbf::Result<SaveData> decoded = DecodeSaveData(GetParam().stream());
    // Stops here if the stream was accepted, since there would be no error to look at.
    ASSERT_FALSE(decoded);
    EXPECT_THAT(decoded.GetError().message, HasSubstr(GetParam().message));
}

// Numbers in the patterns are little-endian, and a string has its length in front: 1c is 28, the
// length of the root class name, so a replaced name must keep its length. In "09 11000000 04000000
// 05000000", 09 refers to object 17, the array, and the list's size 4 and version 5 follow.
// Raising the size to 5 leaves one entry without a slot. In "0f 11000000 04000000" the last number
// is the array's length; 00000080 there reads as a negative 32-bit number.
INSTANTIATE_TEST_SUITE_P(Save, NotASaveRecord, ::testing::Values(
    WrongCase {"standard_list_of_ints",
               [] { return ReadFileBytes(nrbf::fixtures::VectorsDir() / "list-int32.bin"); },
               "where Assets.Scripts.Game.SaveData was expected"},
    WrongCase {"root_of_another_class",
               [] { return Patched(Fixture("new-install.hex"), Hex("1c \"Assets.Scripts.Game.SaveData\""),
                                   Hex("1c \"Assets.Scripts.Game.SaveDatX\"")); },
               "class Assets.Scripts.Game.SaveDatX where Assets.Scripts.Game.SaveData was expected"},
    WrongCase {"member_renamed",
               [] { return Patched(Fixture("new-install.hex"), Hex("0d \"m_playerLevel\""), Hex("0d \"m_playerLevex\"")); },
               "member 18 is m_playerLevex, expected m_playerLevel"},
    WrongCase {"members_retyped",
               // m_timeLastSave and m_totalPlayTime swap types: the same 12 bytes, read another way
               [] { return Patched(Fixture("new-install.hex"), Hex("09 0b 01 8401"), Hex("0b 09 01 8401")); },
               "member m_timeLastSave is Primitive Single, expected Primitive Int64"},
    WrongCase {"settings_is_the_root",
               // A reference cycle: m_settings refers back to the root object.
               [] { return Patched(Fixture("new-install.hex"), Hex("00 00 00 00 09 03000000"), Hex("00 00 00 00 09 01000000")); },
               "class Assets.Scripts.Game.SaveData where Assets.Scripts.Game.Settings was expected"},
    WrongCase {"list_items_refer_to_the_list",
               // The loot counts list's _items refers to the list itself.
               [] { return Patched(Fixture("new-install.hex"), Hex("09 11000000 04000000 05000000"),
                                   Hex("09 04000000 04000000 05000000")); },
               "list items are not an array"},
    WrongCase {"list_size_beyond_its_array",
               [] { return Patched(Fixture("new-install.hex"), Hex("09 11000000 04000000 05000000"),
                                   Hex("09 11000000 05000000 05000000")); },
               "list size 5 does not fit its 4 slots"},
    WrongCase {"list_size_negative",
               [] { return Patched(Fixture("new-install.hex"), Hex("09 11000000 04000000 05000000"),
                                   Hex("09 11000000 ffffffff 05000000")); },
               "list size -1 does not fit"},
    WrongCase {"int_array_length_2_pow_31_minus_1",
               [] { return Patched(Fixture("new-install.hex"), Hex("0f 11000000 04000000"), Hex("0f 11000000 ffffff7f")); },
               "array of 2147483647 Int32 items is longer than the stream"},
    WrongCase {"int_array_length_2_pow_31",
               [] { return Patched(Fixture("new-install.hex"), Hex("0f 11000000 04000000"), Hex("0f 11000000 00000080")); },
               "array length is negative"},
    WrongCase {"string_list_of_ints",
               // m_skinPopupsSeen's _items refers to an Int32 array.
               [] { return Patched(Fixture("new-install.hex"), Hex("09 1d000000 00000000 00000000"),
                                   Hex("09 12000000 00000000 00000000")); },
               "list items are not of the list's item type"},
    WrongCase {"pet_state_null",
               [] {
                   // The pattern spans the whole enum object, from its class header to its value
                   // 7, and 0a, the null record, takes its place. The record has a single pet, so
                   // no later object needs the class description that goes with it.
                   return Patched(Fixture("nulls.hex"),
                                  Hex("05 e3ffffff 20 \"Assets.Scripts.Game.PetSaveState\" 01000000 07 \"value__\" 00 08 "
                                      "02000000 07000000"),
                                  Hex("0a"));
               },
               "pet state is null"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveDataCodec, SlotsBeyondTheSizeAreNotEntries) {
    // Sizes lowered by hand: the constructions list to 1 of its 2 objects, the miners list to none.
    std::vector<std::uint8_t> bytes = Patched(Fixture("progress.hex"), Hex("09 13000000 02000000 02000000"),
                                              Hex("09 13000000 01000000 02000000"));
    // The array and the miner object stay in the stream; only the size goes from 1 to 0.
    bytes = Patched(bytes, Hex("09 14000000 01000000 01000000"), Hex("09 14000000 00000000 01000000"));
    nrbf::Result<SaveData> decoded = DecodeSaveData(bytes);
    ASSERT_TRUE(decoded) << decoded.GetError().ToString();
    const SaveData& d = decoded.Value();
    // Has to hold before entry 0 is used below.
    ASSERT_EQ(d.m_constructions->Count(), 1);
    EXPECT_EQ((*d.m_constructions)[0]->id, "bridge-01");
    // The capacity comes from the length of the stored array, so lowering the size leaves it at 4.
    EXPECT_EQ(d.m_constructions->Capacity(), 4);
    EXPECT_EQ(d.m_lootMiners->Count(), 0);
    EXPECT_EQ(d.m_lootMiners->Capacity(), 4);
}

TEST(SaveDataCodec, NullSettingsReadAsNewSettings) {
    // The 05000000 in the pattern is m_numCompletedLevels, which stands just before the settings
    // and pins the place. One null byte replaces the five bytes of the reference, while the
    // settings object itself stays in the stream with nothing pointing to it.
    nrbf::Result<SaveData> decoded =
        DecodeSaveData(Patched(Fixture("progress.hex"), Hex("05000000 09 03000000"), Hex("05000000 0a")));
    ASSERT_TRUE(decoded) << decoded.GetError().ToString();
    EXPECT_EQ(decoded.Value().m_settings, Settings {});
    EXPECT_EQ(decoded.Value().m_numCompletedLevels, 5);
}

// A record of `count` constructions whose ids are all one string of 60 000 bytes: the first construction
// carries the string record, the others refer to it. Legal in the format.
std::vector<std::uint8_t> ConstructionsSharingOneId(int count) {
    SaveData d;
    d.m_constructions.emplace();
    // The short id "x" is a placeholder that the loop below finds and replaces.
    for (int i = 0; i < count; ++i) d.m_constructions->Add(ConstructionSaveData {"x", std::nullopt, 0});
    const std::vector<std::uint8_t> bytes = EncodeSaveData(d);
    std::vector<std::uint8_t> out;
    std::uint8_t firstId[4] = {};
    bool first = true;
    // Copies the stream byte by byte, except that a whole string record is swapped as a unit, so
    // `i` moves on by 1 or by 7.
    for (std::size_t i = 0; i < bytes.size();) {
        // Each id is a string record: 06, its id, length 1, "x".
        if (i + 7 <= bytes.size() && bytes[i] == 0x06 && bytes[i + 5] == 0x01 && bytes[i + 6] == 'x') {
            if (first) {
                std::memcpy(firstId, &bytes[i + 1], 4);
                // Copies the 06 and the four id bytes, leaving out the old length and text, so
                // that later references to this id find the long string.
                out.insert(out.end(), bytes.begin() + i, bytes.begin() + i + 5);
                // Lengths are stored seven bits at a time, lowest first, with the high bit set
                // while more follow: 0x60 + 0x54 * 128 + 3 * 16384 = 96 + 10752 + 49152 = 60000.
                const std::vector<std::uint8_t> length = Hex("e0d403");   // 60000
                out.insert(out.end(), length.begin(), length.end());
                out.insert(out.end(), 60000, 'u');
                first = false;
            } else {
                // 09 followed by an id refers to an object already in the stream, so each further
                // construction costs five bytes here but a full 60 000 when read.
                out.push_back(0x09);
                out.insert(out.end(), firstId, firstId + 4);
            }
            i += 7;
        } else {
            out.push_back(bytes[i++]);
        }
    }
    return out;
}

TEST(SaveDataCodec, SharedObjectsAreReadWithinABudget) {
    nrbf::Result<SaveData> few = DecodeSaveData(ConstructionsSharingOneId(3));
    ASSERT_TRUE(few) << few.GetError().ToString();
    EXPECT_EQ((*few.Value().m_constructions)[2]->id->size(), 60000u);

    // The stream holds the long string once, so its own size says little about the memory its
    // record would take. Three uses pass and 400 must be refused.
    nrbf::Result<SaveData> many = DecodeSaveData(ConstructionsSharingOneId(400));   // 24 MB of ids
    ASSERT_FALSE(many);
    EXPECT_THAT(many.GetError().message, HasSubstr("refers to the same data too often"));
}

}  // namespace
}  // namespace game
