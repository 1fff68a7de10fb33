/*
 * Runs a real SaveDataManager against a temporary folder, with small fakes for the level's
 * components, the environment and the clock. SetUp fills in the skin table and tuning before
 * Create and Load, so a test starts from a repaired new record with no file on disk, no player and
 * no level. AddPlayer and AddTagged build the live side; a test then calls the manager and
 * compares its record, the file, the notice or the log. Save is refused until AddPlayer has
 * supplied a holder, which is why tests that write call it first. Cases that need a failing disk
 * freeze the temporary folder for a while.
 */
#include "save/manager/SaveDataManager.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/platform/FileIO.h"
#include "engine/testing/FileFaults.h"
#include "engine/testing/TestWorld.h"
#include "game/shared/IExperienceBar.h"
#include "game/shared/ILootHolder.h"
#include "save/SaveDataFunctions.h"
#include "save/manager/BinaryDate.h"
#include "save/manager/LevelObjectSaveState.h"
#include "save/manager/UUID.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <climits>
#include <fstream>
#include <functional>
#include <stdlib.h>

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// ---------------------------------------------------------------------------------------------- fakes

class FakeLootHolder final : public engine::Component, public ILootHolder {
public:
    // Ready from the start; a test that wants loot to go into the record while a holder exists
    // must switch this off.
    bool IsInitialized() const override { return ready; }
    int GetLootCount(LootType type) const override { return counts[Index(type)]; }
    // Replaces whatever the vector held, so this fake does not depend on the manager clearing it
    // first.
    void GetStackLootTypes(std::vector<LootType>& out) const override { out = stack; }
    // Adds at once, without a limit, and reports the full count. The flags and the position are
    // ignored.
    int AddLoot(LootType type, int count, bool, std::optional<engine::Vector3>, std::optional<engine::Quaternion>,
                bool, bool) override {
        counts[Index(type)] += count;
        return count;
    }
    // Only notes the call and leaves counts alone, so tests check what was asked for and not a
    // balance.
    void RemoveLoot(LootType type, int count, const engine::Vector3& offset, engine::Transform* parent) override {
        removals.push_back({type, count, offset, parent});
    }
    void CollectLyingLoot() override {}

    struct Removal {
        LootType type;
        int count;
        engine::Vector3 offset;
        engine::Transform* parent;
    };
    bool ready = true;
    std::array<int, kLootTypeCount> counts {};
    std::vector<LootType> stack;
    std::vector<Removal> removals;
};

class FakeConstruction final : public engine::Component, public IConstructionSaveState {
public:
    bool SavesState() const override { return saveState; }
    void GetProgressCounts(std::vector<int>& out) const override { out = progress; }
    int UpgradeLevel() const override { return level; }
    bool saveState = true;
    std::vector<int> progress;
    int level = 0;
};

// Reports the two numbers a test sets; the manager stores the first as the entry's upgradeLevel.
class FakeMiner final : public engine::Component, public ILootMinerSaveState {
public:
    int CurrentLevelIndex() const override { return level; }
    int FarmCount() const override { return farmCount; }
    int level = 0;
    int farmCount = 0;
};

class FakeBuilding final : public engine::Component, public IBuildingSaveState {
public:
    int UpgradeLevel() const override { return level; }
    // Starts as not built, so a test must raise it before it can open a world.
    int level = -1;
};

class FakeBar final : public engine::Component, public IExperienceBar {
public:
    int CurrentLevelIndex() const override { return level; }
    // Registering on enable is what makes IExperienceBar::Current() find this bar; until a test
    // adds one, worlds that open by player level stay locked.
    void OnEnable() override { Register(*this); }
    void OnDisable() override { Unregister(*this); }
    int level = 0;
};

struct FakeEnvironment final : ISaveDataEnvironment {
    bool IsGameInitialized() const override { return initialized; }
    ILootHolder* PlayerLootHolder() const override { return holder; }
    engine::GameObject* CurrentLevelObject() const override { return level; }
    // The game counts as initialised by default, yet Save is still refused because the holder
    // starts as null.
    bool initialized = true;
    ILootHolder* holder = nullptr;
    engine::GameObject* level = nullptr;
};

class ExpListener final : public IEventListener {
public:
    void OnEvent(const BaseEvent& event) override {
        // Other events are passed over. Nothing arrives until EventManager::Process runs, as the
        // manager only queues.
        if (const auto* exp = event.As<Event_PlayerExpAdded>()) amounts.push_back(exp->expAmount);
    }
    std::vector<int> amounts;
};

// ---------------------------------------------------------------------------------------------- fixture

class SaveManagerTest : public engine::TestWorld {
protected:
    void SetUp() override {
        // mkdtemp needs the name to end in six X characters and overwrites them in place, so after
        // the call this same string is the path of the new folder.
        std::string pattern = (fs::temp_directory_path() / "tallowmere-manager-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;

        auto skins = std::make_shared<SkinTable>();
        // The position in this list is the skin index the tests use: Woodcutter 0, Axe 1, Knight
        // 2, King 3, Hammer 4. The first character skin is therefore 0 and the first weapon 1.
        for (const auto& [name, category] : {std::pair{"Woodcutter", SkinCategory::Character}, {"Axe", SkinCategory::Weapon},
                                             {"Knight", SkinCategory::Character}, {"King", SkinCategory::Character},
                                             {"Hammer", SkinCategory::Weapon}}) {
            SkinData skin;
            skin.m_name = name;
            skin.m_category = category;
            skins->m_dataArray.push_back(skin);
        }
        m_manager.m_skinTable = engine::AssetRef<SkinTable>("skins", skins);
        SaveDataTuning tuning;
        tuning.playerExpEnabled = true;
        tuning.playerLevelCount = 10;
        // Nine rows for ten levels: the last level, index 9, has no next one to pay for.
        tuning.playerNeededExpPerLevel = {10, 20, 30, 40, 50, 60, 70, 80, 90};
        tuning.statsTableRowCount = 10;
        // World 1 asks for 3 on either measure, main building level or player level, and its
        // opener is the first row's "w0_hall".
        tuning.worlds = {{"w0_hall", 0, 1}, {"w1_hall", 3, 3}, {"w2_castle", 2, 6}};
        m_manager.SetTuning(tuning);
        m_manager.SetEnvironment(&m_environment);
        // Reads m_now at each call, so a test moves the clock by changing that member.
        m_manager.SetUtcClock([this] { return m_now; });
        m_manager.Create(m_root);
        bool isNewInstall = false;
        // Must follow the tuning and the skin table, as Load hands both to the repair. The folder
        // is empty, so this is the missing-file path.
        m_manager.Load(isNewInstall);
        ASSERT_TRUE(isNewInstall);
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Also creates the level when there is none, and leaves the holder ready, so after this call
    // Save has all it needs.
    FakeLootHolder& AddPlayer(engine::Vector3 position = {}) {
        engine::GameObject& level = Level();
        engine::GameObject& player = Create("Player", &level.GetTransform());
        player.GetTransform().SetPosition(position);
        FakeLootHolder& holder = player.AddComponent<FakeLootHolder>();
        m_environment.holder = &holder;
        return holder;
    }
    engine::GameObject& Level() {
        // Made on first use: a test that never asks for a level leaves the environment's pointer
        // null, and the manager then has only its record to go by.
        if (!m_environment.level) m_environment.level = &Create("Level");
        return *m_environment.level;
    }
    engine::GameObject& AddTagged(const char* tag, const std::string& id, engine::GameObject* parent = nullptr) {
        // Placed directly under the level unless a parent is given; the tag doubles as the
        // object's name.
        engine::GameObject& object = Create(tag, &(parent ? *parent : Level()).GetTransform());
        object.SetTag(engine::Tag::Of(tag));
        object.AddComponent<UUID>().m_UUID = id;
        return object;
    }
    SaveData& Record() { return m_manager.Data(); }
    std::vector<int> GetEquippedSkinsOf() { return Record().m_equippedSkins->Items(); }

    fs::path m_root;
    FakeEnvironment m_environment;
    SaveDataManager m_manager;
    // A fixed moment, 1.7 billion seconds after the Unix epoch, so that saved times can be
    // compared exactly.
    int64_t m_now = BinaryDate::kUnixEpochTicks + 1'700'000'000ll * BinaryDate::kTicksPerSecond;
};

// ---------------------------------------------------------------------------------------------- experience

struct ExpCase {
    const char* name;
    bool enabled;
    int level, exp, gain;
    int expectedLevel, expectedExp;
    // False where AddPlayerExp returns before it changes anything: switched off, or already at the
    // last level.
    bool event;
};

class PlayerExperience : public SaveManagerTest, public ::testing::WithParamInterface<ExpCase> {};

TEST_P(PlayerExperience, CrossesLevelsAndQueuesTheGain) {
    const ExpCase& c = GetParam();
    // SetTuning replaces the whole tuning, so the worlds from SetUp are gone in this test.
    SaveDataTuning tuning;
    tuning.playerExpEnabled = c.enabled;
    tuning.playerLevelCount = 10;
    tuning.playerNeededExpPerLevel = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    tuning.statsTableRowCount = 10;
    m_manager.SetTuning(tuning);
    ExpListener listener;
    EventManager::AddListener(&listener, Event_PlayerExpAdded::ID);
    // Written straight into the record, so a case can start at any level without earning its way
    // there.
    Record().m_playerLevel = c.level;
    Record().m_playerExp = c.exp;

    m_manager.AddPlayerExp(c.gain);
    EventManager::Process(1.0);
    // The listener is a local object, so it has to be taken off before the test returns.
    EventManager::RemoveListener(&listener, Event_PlayerExpAdded::ID);

    EXPECT_EQ(Record().m_playerLevel, c.expectedLevel);
    EXPECT_EQ(Record().m_playerExp, c.expectedExp);
    // The event carries the full gain, even when several levels have consumed most of it.
    EXPECT_EQ(listener.amounts, c.event ? std::vector<int>{c.gain} : std::vector<int>{});
}

// Worked through: 5 + 30 = 35, less 10 and 20, leaves 5 at level 2. Exactly 10 is enough for level
// 1 and leaves 0. From level 8, 200 pays the 90 needed, and the 110 left over is dropped at level
// 9.
INSTANTIATE_TEST_SUITE_P(SaveManager, PlayerExperience, ::testing::Values(
    ExpCase{"two_levels_at_once", true, 0, 5, 30, 2, 5, true},
    ExpCase{"not_enough", true, 0, 0, 9, 0, 9, true},
    ExpCase{"exactly_enough", true, 0, 0, 10, 1, 0, true},
    ExpCase{"into_the_last_level_keeps_no_exp", true, 8, 0, 200, 9, 0, true},
    ExpCase{"at_the_last_level_nothing", true, 9, 0, 50, 9, 0, false},
    ExpCase{"switched_off_nothing", false, 3, 4, 50, 3, 4, false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(SaveManagerTest, ExperiencePercentageIsOfTheCurrentLevelsNeed) {
    // Level 2 needs 30, so 15 is one half.
    Record().m_playerLevel = 2;
    Record().m_playerExp = 15;
    EXPECT_FLOAT_EQ(m_manager.GetExpPercentage(), 0.5f);
    // One past the last level index, 9: the answer is 0, not a read beyond the table.
    Record().m_playerLevel = 10;
    EXPECT_FLOAT_EQ(m_manager.GetExpPercentage(), 0.f);
}

// ---------------------------------------------------------------------------------------------- loot split

TEST_F(SaveManagerTest, LootGoesIntoTheRecordUntilThePlayersHolderIsReady) {
    m_manager.AddCoins(50);
    // The new record's 10 gold plus 50; there is no holder yet, so the record takes it.
    EXPECT_EQ((*Record().m_lootTypeCounts)[2], 60);

    FakeLootHolder& holder = AddPlayer();
    // A holder that is present but not ready must be treated as absent, or loot given while it
    // restores would go into it too early.
    holder.ready = false;
    m_manager.AddLoot(LootType::Wood, 7, false);
    EXPECT_EQ((*Record().m_lootTypeCounts)[0], 7);
    EXPECT_EQ(holder.counts[0], 0);

    holder.ready = true;
    // Gives the holder what the record has at this point, 7 wood and 60 gold, so the next 50 gold
    // makes 110.
    holder.counts = {7, 0, 60, 0};
    m_manager.AddCoins(50);
    EXPECT_EQ(holder.counts[2], 110);
    EXPECT_EQ((*Record().m_lootTypeCounts)[2], 60) << "the record is stale until the next save";
    EXPECT_EQ(m_manager.GetCoins(), 110);
    ASSERT_TRUE(m_manager.Save());
    EXPECT_EQ((*Record().m_lootTypeCounts)[2], 110);
}

// A loss has to reach the holder as a positive count, together with the holder's position and the
// level as parent.
TEST_F(SaveManagerTest, NegativeLootIsPaidOutTowardTheHoldersOwnPosition) {
    FakeLootHolder& holder = AddPlayer({3, 0, 4});
    m_manager.AddLoot(LootType::Wood, -5, false);
    ASSERT_EQ(holder.removals.size(), 1u);
    EXPECT_EQ(holder.removals[0].type, LootType::Wood);
    EXPECT_EQ(holder.removals[0].count, 5);
    EXPECT_EQ(holder.removals[0].offset, engine::Vector3(3, 0, 4));
    EXPECT_EQ(holder.removals[0].parent, &Level().GetTransform());
    // Zero takes neither branch of AddLoot, so no second removal is noted.
    m_manager.AddLoot(LootType::Wood, 0, false);
    EXPECT_EQ(holder.removals.size(), 1u);
}

// ---------------------------------------------------------------------------------------------- Save

struct GuardCase {
    const char* name;
    bool initialized;
    bool holder;
    bool holderReady;
    bool written;
};

class SaveGuards : public SaveManagerTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(SaveGuards, WriteOnlyOnceTheGameIsInitialisedAndTheHolderReady) {
    m_environment.initialized = GetParam().initialized;
    // A case without a holder has no level object either, since AddPlayer would create both.
    if (GetParam().holder) AddPlayer().ready = GetParam().holderReady;
    EXPECT_EQ(m_manager.Save(), GetParam().written);
    // SetUp's load writes nothing, so a file found here can only come from this Save.
    EXPECT_EQ(fs::exists(m_manager.FilePath()), GetParam().written);
}

// Each refused case breaks one condition of Save, and the last one meets them all.
INSTANTIATE_TEST_SUITE_P(SaveManager, SaveGuards, ::testing::Values(
    GuardCase{"before_init", false, true, true, false},
    GuardCase{"no_level_player", true, false, false, false},
    GuardCase{"holder_restoring", true, true, false, false},
    GuardCase{"ready", true, true, true, true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(SaveManagerTest, SaveWritesTheHolderTheTimeAndTheLevelsOwnObjects) {
    FakeLootHolder& holder = AddPlayer();
    holder.counts = {12, 3, 40, 1};
    holder.stack = {LootType::Wood, LootType::Wood, LootType::Stone};
    // An entry of another level, which this level's save leaves alone.
    ConstructionSaveData other;
    other.id = "elsewhere_bridge";
    other.upgradeLevel = 2;
    Record().m_constructions->Add(other);

    // Inactive objects are saved too: each kind sits under a part of the level that is switched off, so a walk
    // that skipped inactive branches would miss it.
    engine::GameObject& inactive = Create("Hidden part", &Level().GetTransform());
    inactive.SetActive(false);
    auto& saved = AddTagged("Construction", "bridge_1", &inactive).AddComponent<FakeConstruction>();
    saved.progress = {5, 0, 2};
    saved.level = 1;
    // This one is active and has a UUID, so only its SavesState of false can keep it out of the
    // record.
    engine::GameObject& hidden = AddTagged("Construction", "gate_1");
    hidden.AddComponent<FakeConstruction>().saveState = false;
    auto& miner = AddTagged("LootMiner", "mine_1", &inactive).AddComponent<FakeMiner>();
    miner.level = 2;
    miner.farmCount = 17;
    AddTagged("Building", "hall", &inactive).AddComponent<FakeBuilding>().level = 4;

    ASSERT_TRUE(m_manager.Save());
    // A reference to the manager's record, not a copy, so the checks after the second save see the
    // new state through it.
    const SaveData& r = Record();
    EXPECT_EQ(r.m_lootTypeCounts->Items(), (std::vector<int>{12, 3, 40, 1}));
    EXPECT_EQ(r.m_lootTypeStack->Items(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(r.m_timeLastSave, BinaryDate::FromUtcTicks(m_now));
    // The entry from elsewhere and bridge_1; gate_1 must not have added a third.
    ASSERT_EQ(r.m_constructions->Count(), 2);
    // Compared as a whole, so a change to any compared field of the other level's entry would
    // show.
    EXPECT_EQ(*(*r.m_constructions)[0], other);
    EXPECT_EQ(m_manager.GetConstruction("bridge_1")->progressCounts->Items(), (std::vector<int>{5, 0, 2}));
    EXPECT_EQ(m_manager.GetConstruction("bridge_1")->upgradeLevel, 1);
    EXPECT_EQ(m_manager.GetConstruction("gate_1"), nullptr);
    EXPECT_EQ(m_manager.GetLootMiner("mine_1")->upgradeLevel, 2);
    EXPECT_EQ(m_manager.GetLootMiner("mine_1")->farmCount, 17);
    EXPECT_EQ(m_manager.GetBuilding("hall")->upgradeLevel, 4);

    // A second save updates the entries in place instead of adding new ones.
    saved.level = 2;
    ASSERT_TRUE(m_manager.Save());
    // Still two: the second save found bridge_1 by its id. A search that missed it would have made
    // a third.
    EXPECT_EQ(r.m_constructions->Count(), 2);
    EXPECT_EQ(m_manager.GetConstruction("bridge_1")->upgradeLevel, 2);

    // Read back from disk without the manager, to show that the file holds the whole record and
    // not just the fields checked above.
    const std::optional<SaveData> file = SaveDataFunctions::Load(m_manager.FilePath());
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, r);
}

// ---------------------------------------------------------------------------------------------- Load

TEST_F(SaveManagerTest, TwoSavesInARowLeaveTheStackAndTheListsAsTheyWere) {
    FakeLootHolder& holder = AddPlayer();
    holder.counts = {1, 2, 3, 4};
    holder.stack = {LootType::Stone, LootType::Wood};
    AddTagged("Construction", "bridge_1").AddComponent<FakeConstruction>().progress = {3, 1};
    AddTagged("LootMiner", "mine_1").AddComponent<FakeMiner>();
    AddTagged("Building", "hall").AddComponent<FakeBuilding>();
    ASSERT_TRUE(m_manager.Save());
    // Has to be a copy: the second save changes the record in place, and a reference would compare
    // it with itself.
    const SaveData first = Record();
    ASSERT_TRUE(m_manager.Save());
    const SaveData& second = Record();
    // Guards the refilling of the lists. Were the stack not emptied first, two items would have
    // become four by now.
    EXPECT_EQ(second.m_lootTypeStack->Items(), first.m_lootTypeStack->Items());
    EXPECT_EQ(second.m_lootTypeCounts->Items(), first.m_lootTypeCounts->Items());
    EXPECT_EQ(second.m_constructions->Items(), first.m_constructions->Items());
    EXPECT_EQ(second.m_lootMiners->Items(), first.m_lootMiners->Items());
    EXPECT_EQ(second.m_buildings->Items(), first.m_buildings->Items());
}

// What may be found where the save should be. Each is moved aside whole, never overwritten, and the run saves
// as a new install; the player is told.
struct UnreadableCase {
    const char* name;
    // Puts something other than a save at the file's path. The root is passed in for the link
    // case, whose target lies there.
    std::function<void(const fs::path& file, const fs::path& root)> make;
};

class UnreadableSave : public SaveManagerTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSave, IsKeptAsideAndTheNewGameSaves) {
    // The target of the link case. Its text must survive both the move and the later save, which
    // would fail if either followed the link.
    engine::testing::WriteText(m_root / "elsewhere", "precious");
    GetParam().make(m_manager.FilePath(), m_root);
    struct stat before {};
    // lstat describes the entry itself, where stat would follow the link to its target. The inode
    // taken here is compared after the move.
    ASSERT_EQ(::lstat(m_manager.FilePath().c_str(), &before), 0);
    // Drops what SetUp logged, so the warning found below comes from this load.
    m_log.Clear();
    bool isNewInstall = false;
    m_manager.Load(isNewInstall);
    EXPECT_TRUE(isNewInstall);
    EXPECT_EQ((*Record().m_lootTypeCounts)[2], 10);
    EXPECT_TRUE(m_log.Contains(LogLevel::Warning, "kept as"));
    EXPECT_THAT(m_manager.NoticeText(), ::testing::HasSubstr("kept as Tallowmere.dat.bad1"));
    EXPECT_FALSE(m_manager.NoticeLasts());

    struct stat kept {};
    ASSERT_EQ(::lstat(engine::KeptAsidePath(m_manager.FilePath(), 1).c_str(), &kept), 0);
    EXPECT_EQ(kept.st_ino, before.st_ino);   // the same entry, renamed, not a copy
    AddPlayer();
    // Works because the move has freed the path, whatever was there before.
    ASSERT_TRUE(m_manager.Save());
    EXPECT_TRUE(SaveDataFunctions::Load(m_manager.FilePath()));
    EXPECT_EQ(engine::testing::ReadText(m_root / "elsewhere"), "precious");
}

// Text that does not decode, a folder with something in it, a link and a FIFO. A plain open of a
// FIFO for reading would wait for a writer, so that case also shows that Load does not hang.
INSTANTIATE_TEST_SUITE_P(SaveManager, UnreadableSave, ::testing::Values(
    UnreadableCase {"damaged", [](auto& file, auto&) { engine::testing::WriteText(file, "not a save file at all"); }},
    UnreadableCase {"folder", [](auto& file, auto&) { fs::create_directories(file / "inside"); }},
    UnreadableCase {"link", [](auto& file, auto& root) { fs::create_symlink(root / "elsewhere", file); }},
    UnreadableCase {"fifo", [](auto& file, auto&) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveManagerTest, EarlierKeptCopiesStayAndTheOldestIsDropped) {
    // Four unreadable files for three places. Each load moves the older copies one place up, so
    // the end state is "four", "three", "two", and "one" is gone.
    for (const char* bytes : {"one", "two", "three", "four"}) {
        engine::testing::WriteText(m_manager.FilePath(), bytes);
        bool isNewInstall = false;
        m_manager.Load(isNewInstall);
    }
    EXPECT_EQ(engine::testing::ReadText(engine::KeptAsidePath(m_manager.FilePath(), 1)), "four");
    EXPECT_EQ(engine::testing::ReadText(engine::KeptAsidePath(m_manager.FilePath(), 3)), "two");
    EXPECT_FALSE(fs::exists(engine::KeptAsidePath(m_manager.FilePath(), 4)));
}

TEST_F(SaveManagerTest, AnUnreadableSaveThatCannotBeMovedIsNeverOverwritten) {
    engine::testing::WriteText(m_manager.FilePath(), "damaged");
    // With the folder frozen the file can still be read but not renamed, which is the one way into
    // the refused state.
    engine::testing::FrozenFolder frozen(m_root);
    if (!frozen.Frozen()) GTEST_SKIP() << "this file system cannot freeze a folder";
    bool isNewInstall = false;
    m_manager.Load(isNewInstall);
    EXPECT_TRUE(m_manager.IsSavingRefused());
    EXPECT_TRUE(m_manager.NoticeLasts());
    EXPECT_THAT(m_manager.NoticeText(), ::testing::HasSubstr("will not be saved"));
    // Meets every other condition of Save, so the false below is due to the refusal alone.
    AddPlayer();
    EXPECT_FALSE(m_manager.Save());
    EXPECT_EQ(engine::testing::ReadText(m_manager.FilePath()), "damaged");
}

TEST_F(SaveManagerTest, AFailedSaveIsNoticedUntilASaveSucceeds) {
    AddPlayer();
    int changes = 0;
    engine::Subscription seen = m_manager.OnNoticeChanged().Subscribe([&] { ++changes; });
    {
        // Frozen only inside this block: the folder must be writable again for the save that
        // clears the notice.
        engine::testing::FrozenFolder frozen(m_root);
        if (!frozen.Frozen()) GTEST_SKIP() << "this file system cannot freeze a folder";
        EXPECT_FALSE(m_manager.Save());
        EXPECT_FALSE(m_manager.Save());
    }
    EXPECT_TRUE(m_manager.NoticeLasts());
    EXPECT_THAT(m_manager.NoticeText(), ::testing::StartsWith("Progress not saved: "));
    EXPECT_EQ(changes, 1);   // the same failure again does not raise it again
    ASSERT_TRUE(m_manager.Save());
    EXPECT_EQ(m_manager.NoticeText(), "");
    // Clearing the notice is a change as well, hence the second event.
    EXPECT_EQ(changes, 2);
}

TEST_F(SaveManagerTest, PlayTimeKeepsCountingPastWhereAFloatSumStops) {
    // 2^19 s (about 145 hours): a float's step there is 1/16 s, so adding 1/60 s frames to a float stands still.
    Record().m_totalPlayTime = 524288.f;
    // The value has to go through a save and a load, because only Load carries the record's total
    // into the double sum.
    AddPlayer();
    ASSERT_TRUE(m_manager.Save());
    bool isNewInstall = false;
    m_manager.Load(isNewInstall);
    for (int frame = 0; frame < 600; ++frame) m_manager.AddPlayTime(1.0 / 60.0);
    // 600 frames of 1/60 s make 10 s. The tolerance covers rounding to the float's step of 1/16 s
    // at this size.
    EXPECT_NEAR(Record().m_totalPlayTime, 524298.f, 0.1f);
}

TEST_F(SaveManagerTest, LootIntoTheRecordSaturatesInsteadOfWrapping) {
    // No holder exists in this test, so both AddLoot and GetCoins work on the record.
    Record().m_lootTypeCounts->Set(Index(LootType::Gold), INT_MAX - 1);
    m_manager.AddLoot(LootType::Gold, 5, false);
    EXPECT_EQ(m_manager.GetCoins(), INT_MAX);
    // INT64_MIN is first cut to INT_MIN and then raised to -INT_MAX; taken from a count of
    // INT_MAX, that leaves exactly 0.
    m_manager.AddCoins(INT64_MIN);
    EXPECT_EQ(m_manager.GetCoins(), 0);
}

// The counterpart of the unreadable cases: a first start must log nothing, keep no copy and show
// no notice.
TEST_F(SaveManagerTest, AMissingFileStartsANewInstallQuietly) {
    m_log.Clear();
    bool isNewInstall = false;
    m_manager.Load(isNewInstall);
    EXPECT_TRUE(isNewInstall);
    EXPECT_TRUE(m_log.Lines().empty());
    EXPECT_FALSE(fs::exists(engine::KeptAsidePath(m_manager.FilePath(), 1)));
    EXPECT_EQ(m_manager.NoticeText(), "");
}

TEST_F(SaveManagerTest, ASavedFileLoadsWithItsLevelIndicesReset) {
    AddPlayer().counts = {1, 2, 33, 4};
    Record().m_levelIndex = 2;
    Record().m_lastPeacefulLevelIndex = 2;
    Record().m_playerLevel = 4;
    ASSERT_TRUE(m_manager.Save());
    // Empties the record in memory, so the values checked below must have come from the file.
    m_manager.ResetSaveData();
    // Starts as true to prove that Load sets it to false and does not merely leave it.
    bool isNewInstall = true;
    m_manager.Load(isNewInstall);
    EXPECT_FALSE(isNewInstall);
    EXPECT_EQ(Record().m_lootTypeCounts->Items(), (std::vector<int>{1, 2, 33, 4}));
    EXPECT_EQ(Record().m_playerLevel, 4);
    EXPECT_EQ(Record().m_levelIndex, 0);
    EXPECT_EQ(Record().m_lastPeacefulLevelIndex, 0);
}

// ---------------------------------------------------------------------------------------------- worlds

TEST_F(SaveManagerTest, WorldsOpenByThePreviousWorldsMainBuilding) {
    EXPECT_TRUE(m_manager.IsMainLevelUnlocked(0));
    // World 1 needs "w0_hall" at level 3, and so far neither the level nor the record has that
    // building.
    EXPECT_FALSE(m_manager.IsMainLevelUnlocked(1)) << "no record and no live building";
    EXPECT_FALSE(m_manager.IsMainLevelUnlocked(3)) << "outside the table";

    // Live in the level, active objects only, and never while unbuilt (-1).
    engine::GameObject& hall = AddTagged("Building", "w0_hall");
    FakeBuilding& live = hall.AddComponent<FakeBuilding>();
    live.level = -1;
    EXPECT_FALSE(m_manager.IsMainLevelUnlocked(1));
    live.level = 3;
    EXPECT_TRUE(m_manager.IsMainLevelUnlocked(1));
    // Switched off, the hall is passed over by the walk, and there is no saved entry to fall back
    // on.
    hall.SetActive(false);
    EXPECT_FALSE(m_manager.IsMainLevelUnlocked(1));

    // The live building is newer than its saved entry; the entry speaks for it once it is not in the level.
    hall.SetActive(true);
    BuildingSaveData saved;
    saved.id = "w0_hall";
    saved.upgradeLevel = 2;
    Record().m_buildings->Add(saved);
    EXPECT_TRUE(m_manager.IsMainLevelUnlocked(1)) << "live level 3 over a saved 2";
    // The live level is set below the saved one, to show that the higher of the two is not simply
    // taken.
    live.level = 1;
    Record().m_buildings->Edit(0)->upgradeLevel = 3;
    EXPECT_FALSE(m_manager.IsMainLevelUnlocked(1)) << "live level 1 over a saved 3";
    hall.SetActive(false);
    EXPECT_TRUE(m_manager.IsMainLevelUnlocked(1)) << "only the saved 3";
    Record().m_buildings->Edit(0)->upgradeLevel = 2;
    EXPECT_FALSE(m_manager.IsMainLevelUnlocked(1)) << "only the saved 2";
}

TEST_F(SaveManagerTest, WorldsOpenByTheLevelTheExperienceBarShows) {
    SaveDataTuning tuning;
    tuning.playerExpToUnlockNewWorldEnabled = true;
    tuning.worlds = {{"w0_hall", 0, 1}, {"w1_hall", 3, 3}};
    m_manager.SetTuning(tuning);
    EXPECT_TRUE(m_manager.IsMainLevelUnlocked(0));
    EXPECT_FALSE(m_manager.IsMainLevelUnlocked(1)) << "no bar";
    FakeBar& bar = Create("Bar").AddComponent<FakeBar>();
    // Index 1 is shown as level 2, one short of the 3 that world 1 asks for.
    bar.level = 1;
    EXPECT_FALSE(m_manager.IsMainLevelUnlocked(1));
    bar.level = 2;   // shown as level 3
    EXPECT_TRUE(m_manager.IsMainLevelUnlocked(1));
}

// ---------------------------------------------------------------------------------------------- skins, rewards, pets

TEST_F(SaveManagerTest, SkinListsKeepTheirOwnRules) {
    // The repaired new record wears the first skin of each category, character then weapon.
    EXPECT_EQ(GetEquippedSkinsOf(), (std::vector<int>{0, 1}));
    m_manager.AddUnlockedSkinIndex(2);
    m_manager.AddUnlockedSkinIndex(2);
    EXPECT_EQ(m_manager.GetUnlockSkinIndices().Items(), (std::vector<int>{0, 1, 2, 2}));
    m_manager.SetEquippedSkin(2);
    // The Hammer goes into the weapon slot by its own category and leaves the Knight in the
    // character slot.
    m_manager.SetEquippedSkin(4);
    EXPECT_EQ(GetEquippedSkinsOf(), (std::vector<int>{2, 4}));

    m_manager.RemoveUnlockedSkinIndex(2);   // every copy; the equipped character skin falls back to the first
    EXPECT_EQ(m_manager.GetUnlockSkinIndices().Items(), (std::vector<int>{0, 1}));
    EXPECT_EQ(GetEquippedSkinsOf(), (std::vector<int>{0, 4}));

    m_manager.SetHasSeenSkinPopup("Knight");
    m_manager.SetHasSeenSkinPopup("Knight");
    EXPECT_EQ(Record().m_skinPopupsSeen->Count(), 1);
    EXPECT_TRUE(m_manager.HasSeenSkinPopup("Knight"));

    EXPECT_FALSE(m_manager.HasRoyalSkinEquipped());
    // Skin 3 is the King. SetUp names no royal skin, so this match rests on the default in
    // SaveDataTuning. The check before it also shows that an index cached earlier is compared with
    // the current skin each time.
    m_manager.SetEquippedSkin(3);
    EXPECT_TRUE(m_manager.HasRoyalSkinEquipped());
}

TEST_F(SaveManagerTest, RewardsGrantLootOrASkin) {
    Reward gold{RewardType::Loot, LootType::Gold, 25, ""};
    m_manager.GiveReward(gold, "chest");
    // The 10 gold of a new install plus 25.
    EXPECT_EQ(m_manager.GetCoins(), 35);

    m_manager.GiveReward(Reward{RewardType::Skin, LootType::Invalid, 0, "Knight"}, "chest");
    // No skin unlock system is set in the fixture, so the reward goes straight into the record:
    // the Knight, index 2, is unlocked and then equipped.
    EXPECT_TRUE(m_manager.GetUnlockSkinIndices().Contains(2));
    EXPECT_EQ(m_manager.GetEquippedSkin(0), 2);

    m_log.Clear();
    m_manager.GiveReward(Reward{RewardType::Skin, LootType::Invalid, 0, "Pirate"}, "chest");
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "Failed to find skin by name: 'Pirate'"));
    // A reward of type None is ignored even though it names a loot type and a count.
    m_manager.GiveReward(Reward{RewardType::None, LootType::Gold, 99, ""}, "chest");
    EXPECT_EQ(m_manager.GetCoins(), 35);
}

TEST_F(SaveManagerTest, PetStatesAreFoundByIdAndAddedOnce) {
    m_manager.SetPetSaveState("pet_dog", PetSaveState::Unlocked);
    // The second call must change the state of the entry made by the first, not add another with
    // the same id.
    m_manager.SetPetSaveState("pet_dog", PetSaveState::Equipped);
    ASSERT_EQ(Record().m_pets->Count(), 1);
    EXPECT_EQ(m_manager.GetPetSaveData("pet_dog")->state, PetSaveState::Equipped);
    EXPECT_EQ(m_manager.GetPetSaveData("pet_cat"), nullptr);
}

TEST_F(SaveManagerTest, TimeSinceLastSaveCountsFromTheLastWrite) {
    // Never saved, so 0 and not the distance from the start of the tick count.
    EXPECT_EQ(m_manager.GetTimeSinceLastSave(), 0);
    AddPlayer();
    ASSERT_TRUE(m_manager.Save());
    m_now += 90 * BinaryDate::kTicksPerSecond;
    EXPECT_EQ(m_manager.GetTimeSinceLastSave(), 90 * BinaryDate::kTicksPerSecond);
    m_now -= 100 * BinaryDate::kTicksPerSecond;   // the device clock went back
    // 90 seconds forward and 100 back leaves the clock 10 seconds before the save, and the
    // difference is passed on as negative, not cut to 0.
    EXPECT_EQ(m_manager.GetTimeSinceLastSave(), -10 * BinaryDate::kTicksPerSecond);
}

}  // namespace
}  // namespace game
