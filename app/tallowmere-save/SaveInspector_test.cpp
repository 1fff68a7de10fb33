/*
 * Runs the inspector inside the test process, on save files in a temporary folder, and checks the
 * status and the text of its two streams. Valid files are made with the game's own save functions,
 * and the dump's keys are held against the save schema, so a member added to the schema but not to
 * the dump shows up here. Each test gets a folder of its own, deleted at the end; Run makes the
 * call and keeps its text for the checks that follow.
 */
#include "app/tallowmere-save/SaveInspector.h"

#include "engine/log/Log.h"
#include "save/SaveDataCodec.h"
#include "save/SaveDataFunctions.h"
#include "save/SaveDataRepair.h"
#include "save/SaveDataSamples.h"
#include "save/SaveDataSchema.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace game {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using OrderedJson = nlohmann::ordered_json;

class Inspector : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp makes the folder and writes its unique name over the six X's, so it needs a
        // string it can change, and m_dir can take the name only afterwards.
        std::string pattern = (fs::temp_directory_path() / "tallowmere-inspector-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_file = (m_dir / "Tallowmere.dat").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Both streams are emptied first, so the checks see the text of the latest run alone. The
    // arguments are views: their strings must live until the call returns, which a temporary in
    // the same expression does.
    int Run(std::vector<std::string_view> args) {
        m_out.str({});
        m_err.str({});
        return RunSaveInspector(args, m_out, m_err);
    }

    fs::path m_dir;
    std::string m_file;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

// Needs OrderedJson: the plain nlohmann json sorts its keys by name, which would hide the order
// the dump was written in.
std::vector<std::string> Keys(const OrderedJson& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

std::vector<std::string> MemberNames(const nrbf::ClassDecl& type) {
    std::vector<std::string> names;
    for (const nrbf::MemberDecl& member : type.members) names.emplace_back(member.name);
    return names;
}

TEST_F(Inspector, DumpShowsEveryMemberInFileOrder) {
    SaveData data = MakeLargeSaveData();
    // Three edge cases on top of the sample: a missing record in a list, a pet without an id whose
    // state has no name, and a missing list.
    data.m_constructions->Add(std::nullopt);
    data.m_pets->Add(PetSaveData {std::nullopt, PetSaveState(9)});
    data.m_lootTypesVisible.reset();
    ASSERT_TRUE(SaveDataFunctions::Save(data, m_dir, m_file));
    ASSERT_EQ(Run({"dump", m_file}), 0) << m_err.str();
    const OrderedJson dump = OrderedJson::parse(m_out.str());

    EXPECT_EQ(Keys(dump), MemberNames(schema::kSaveData));
    EXPECT_EQ(Keys(dump["m_settings"]), MemberNames(schema::kSettings));
    EXPECT_EQ(Keys(dump["m_constructions"][0]), MemberNames(schema::kConstructionSaveData));
    EXPECT_EQ(Keys(dump["m_lootMiners"][0]), MemberNames(schema::kLootMinerSaveData));
    EXPECT_EQ(Keys(dump["m_buildings"][0]), MemberNames(schema::kBuildingSaveData));
    EXPECT_EQ(Keys(dump["m_buffs"][0]), MemberNames(schema::kBuffData));
    EXPECT_EQ(Keys(dump["m_pets"][0]), MemberNames(schema::kPetSaveData));

    // The sample's 200 constructions plus the missing one, which keeps its place as null at index
    // 200.
    EXPECT_EQ(dump["m_constructions"].size(), 201u);
    EXPECT_TRUE(dump["m_constructions"][200].is_null());
    EXPECT_EQ(dump["m_constructions"][7]["progressCounts"], OrderedJson::parse("[70, 36, 0, 250]"));
    EXPECT_EQ(dump["m_pets"][2]["state"], "Equipped");
    EXPECT_EQ(dump["m_pets"][50]["state"], 9);   // a number without a name
    EXPECT_TRUE(dump["m_pets"][50]["id"].is_null());
    EXPECT_TRUE(dump["m_lootTypesVisible"].is_null());
    EXPECT_EQ(dump["m_totalPlayTime"].dump(), "183245.75");
    EXPECT_EQ(dump["m_buffs"][0]["timeLeft"].dump(), "12.25");
    // This value needs 63 bits; on a way through a double, which holds 53, it would lose its low
    // bits and the comparison would fail.
    EXPECT_EQ(dump["m_timeLastSave"], 0x48dcb2a4f1c21a30);
}

TEST_F(Inspector, CheckAcceptsAValidFileAndNamesTheFirstProblemOfABadOne) {
    ASSERT_TRUE(SaveDataFunctions::Save(MakeLargeSaveData(), m_dir, m_file));
    EXPECT_EQ(Run({"check", m_file}), 0) << m_err.str();
    EXPECT_THAT(m_out.str(), HasSubstr("a valid save file"));

    std::vector<std::uint8_t> bytes = EncodeSaveData(MakeLargeSaveData());
    bytes.resize(1000);
    // The temporary stream closes at the end of this statement, so the shortened file is written
    // out before check reads it.
    std::ofstream(m_file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_EQ(Run({"check", m_file}), 1);
    EXPECT_THAT(m_err.str(), HasSubstr("at byte "));
    EXPECT_THAT(m_err.str(), HasSubstr("stream ends inside"));

    EXPECT_EQ(Run({"check", (m_dir / "missing.dat").string()}), 1);
    EXPECT_THAT(m_err.str(), HasSubstr("No such file"));
}

TEST_F(Inspector, NewWritesTheRecordOfANewInstall) {
    engine::Log::SetPrinting(false);
    ASSERT_EQ(Run({"new", m_file}), 0) << m_err.str();
    engine::Log::SetPrinting(true);
    // Built the way WriteNew does it, from a default record and the same inputs, so a default
    // changed in one place alone fails here.
    SaveData expected;
    RepairSaveData(expected, SaveRepairInputs {10, 2, {0, 1}, 10});
    EXPECT_EQ(SaveDataFunctions::Load(m_file), expected);

    // Replaces the file of the first run. The values checked below differ from the defaults, so an
    // ignored option cannot pass for one that works.
    ASSERT_EQ(Run({"new", m_file, "--start-gold", "25", "--skins", "5", "--first-skins", "2,4", "--stat-rows", "3"}), 0)
        << m_err.str();
    const std::optional<SaveData> custom = SaveDataFunctions::Load(m_file);
    ASSERT_TRUE(custom);
    EXPECT_EQ((*custom->m_lootTypeCounts)[2], 25);
    EXPECT_EQ(custom->m_rvWatchCounts->Count(), 5);
    EXPECT_EQ(custom->m_equippedSkins->Items(), (std::vector<int> {2, 4}));
}

struct UsageCase {
    const char* name;
    std::vector<std::string_view> args;
    int status;
    const char* text;   // in the output for status 0, in the errors otherwise
};

class InspectorUsage : public Inspector, public ::testing::WithParamInterface<UsageCase> {};

// The rows all end before a file is read or written, so names such as x and a need not exist and
// none is created.
TEST_P(InspectorUsage, AnswersWithStatusAndText) {
    const UsageCase& c = GetParam();
    EXPECT_EQ(Run(c.args), c.status);
    EXPECT_THAT(c.status == 0 ? m_out.str() : m_err.str(), HasSubstr(c.text));
}

INSTANTIATE_TEST_SUITE_P(SaveInspector, InspectorUsage, ::testing::Values(
    UsageCase {"help", {"--help"}, 0, "usage: tallowmere-save COMMAND FILE"},
    UsageCase {"nothing", {}, 2, "usage:"},
    UsageCase {"unknown_command", {"load", "x"}, 2, "unknown command load"},
    UsageCase {"missing_file", {"dump"}, 2, "dump needs a FILE"},
    UsageCase {"extra_argument", {"check", "a", "b"}, 2, "check takes one FILE"},
    UsageCase {"unknown_option", {"new", "x", "--gold", "3"}, 2, "unknown option --gold"},
    UsageCase {"bad_option_value", {"new", "x", "--skins", "many"}, 2, "bad value for --skins"},
    UsageCase {"option_without_value", {"new", "x", "--skins"}, 2, "option --skins needs a value"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
