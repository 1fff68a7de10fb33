// Scenarios of the loot miners and the converter on the shipped content, headless: a miner that filled while
// the game was closed, emptied into the player's holder; and selling loot for gold bars in whole batches.
#include "app/tallowmere/SessionScenario.h"
#include "engine/ui/Button.h"
#include "game/economy/LootMiner.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/shared/ILootHolder.h"
#include "save/SaveDataFunctions.h"
#include "save/manager/BinaryDate.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/UINpcLootConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// Drives the whole game through a session and reads its live objects, in two kinds of scenario.
// The offline one goes through two runs: SaveEarlierRun plays once and edits the record on disk,
// then RelaunchLater starts again with a clock set a chosen distance after the saved time.
// kSavedAt ties the two together, since it is both the record's last save time and the base of
// that clock. The converter scenario needs a single run and counts stone and gold bars around each
// press of the convert button.
constexpr int64_t kMinuteTicks = 60 * BinaryDate::kTicksPerSecond;

class MinerScenario : public SessionScenario {
protected:
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        // The engine counts frames, so seconds become frames at 60 a second, with any fraction cut
        // off: 0.5 gives 30.
        return Engine().RunUntil(condition, static_cast<int>(seconds * 60));
    }
    // A first run makes the save file; the record is then changed as a run some time ago would have left it.
    void SaveEarlierRun(const std::function<void(SaveData&)>& change) {
        Launch();
        ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
        m_session->Quit();
        // The first session must be gone before the file is read, or the running game could still
        // write over the edited record.
        m_session.reset();
        const SavePaths paths = SaveDataFunctions::MakePaths(m_options.dataDir, "Tallowmere");
        std::optional<SaveData> record = SaveDataFunctions::Load(paths.filePath);
        ASSERT_TRUE(record);
        change(*record);
        ASSERT_TRUE(SaveDataFunctions::Save(*record, paths.folderPath, paths.filePath));
    }
    // Starts again with the clock `minutesLater` after the saved time, up to the first frame of level 0.
    void RelaunchLater(int64_t minutesLater) {
        Launch();
        ASSERT_TRUE(RunUntil([] { return GameManager::Instance() != nullptr; }, 10));
        // The level is where the miner's stock is worked out from the time away, so a clock set
        // after this point would come too late for it.
        ASSERT_EQ(GameManager::CurrentLevel(), nullptr) << "the clock must be set before the level loads";
        const int64_t now = kSavedAt + minutesLater * kMinuteTicks;
        // The clock returns one fixed value, so the time away is exactly `minutesLater`, however
        // long the launch takes.
        GameManager::Instance()->SaveManager().SetUtcClock([now] { return now; });
        ASSERT_TRUE(RunUntil([] { return GameManager::CurrentLevel() != nullptr; }, 30));
    }
    static LootMiner* Miner(const char* name) {
        engine::Transform* found = GameManager::CurrentLevel()->GetGameObject().GetTransform().Find(name);
        return found ? found->GetGameObject().GetComponent<LootMiner>() : nullptr;
    }
    static ILootHolder& Holder() { return *GameManager::CurrentLevel()->PlayerLootHolder(); }
    // Sets the position directly, without steps in between. The path is looked up from the level's
    // own transform and must exist, as the result is used unchecked.
    static void WalkTo(const char* path) {
        LevelManager* level = GameManager::CurrentLevel();
        const engine::Vector3 to = level->GetGameObject().GetTransform().Find(path)->Position();
        level->Player()->GetTransform().SetPosition({to.x, 0.5f, to.z});
    }

    static constexpr int64_t kSavedAt = 639'000'000'000'000'000;   // some day in 2025, in ticks
};

struct OfflineCase {
    const char* name;
    int64_t minutesAway;
    int stock;
};

class MinerOffline : public MinerScenario, public ::testing::WithParamInterface<OfflineCase> {};

// World 0's sawmill at its fourth level makes 10 a minute and holds 500.
TEST_P(MinerOffline, ASawmillComesBackWithWhatItMadeWhileClosedAndPaysItIntoTheHolder) {
    SaveEarlierRun([](SaveData& record) {
        // Starts a fresh list, so the sawmill is its only entry. The 3 is a zero-based level
        // index, hence the fourth level, and the 0 an empty stock.
        record.m_lootMiners.emplace();
        record.m_lootMiners->Add(LootMinerSaveData {"main0-sawmill", 3, 0});
        record.m_timeLastSave = BinaryDate::FromUtcTicks(kSavedAt);
    });
    RelaunchLater(GetParam().minutesAway);
    LootMiner* sawmill = Miner("Sawmill");
    ASSERT_NE(sawmill, nullptr);
    ASSERT_EQ(sawmill->CurrentLevel().m_countPerMinute, 10);
    ASSERT_EQ(sawmill->CurrentLevel().m_capacity, 500);
    // At 10 a minute, 30 minutes give 300, while 120 would give 1200 and stop at the capacity of
    // 500.
    EXPECT_EQ(sawmill->Stock(), GetParam().stock);

    ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
    const int before = Holder().GetLootCount(LootType::Wood);
    WalkTo("Sawmill/Zone");
    // The wait ends with the first gain, yet the full amount is expected right after, so the
    // payout has to arrive in one go. From an empty holder that is 20, leaving 480 of 500.
    ASSERT_TRUE(RunUntil([&] { return Holder().GetLootCount(LootType::Wood) > before; }, 3));
    const int taken = Holder().GetLootCount(LootType::Wood) - before;
    EXPECT_EQ(taken, 20 - before) << "the holder takes what its capacity of 20 leaves room for";
    EXPECT_EQ(sawmill->Stock(), GetParam().stock - taken);
}

INSTANTIATE_TEST_SUITE_P(MinerScenario, MinerOffline, ::testing::Values(
    OfflineCase{"two_hours_fill_it", 120, 500},
    OfflineCase{"half_an_hour", 30, 300}),
    [](const auto& i) { return std::string(i.param.name); });

// World 1's gold smith buys stone at 10 for a gold bar.
TEST_F(MinerScenario, TheConverterSellsOnlyWholeBatches) {
    Launch();
    ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
    GameManager::Instance()->SwitchLevel(LevelType::Peaceful, 1, "", false);
    ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel() && GameManager::CurrentLevelIndex() == 1; }, 10));
    // Taken after the switch, because the holder is reached through the current level.
    ILootHolder& holder = Holder();
    // Adds the difference, so the count ends at 9, one short of a batch, whatever the player
    // carried before.
    holder.AddLoot(LootType::Stone, 9 - holder.GetLootCount(LootType::Stone), false, std::nullopt, std::nullopt, true, true);
    WalkTo("GoldSmith/StoneCounter");
    UINpcLootConverter* window = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        window = dynamic_cast<UINpcLootConverter*>(GameUIManager::Instance()->GetUIElement("ui/windows/npc_loot_converter"));
        // The window may exist while hidden, so being found is not enough.
        return window && window->GetGameObject().ActiveInHierarchy();
    }, 3));
    ASSERT_EQ(window->Param().m_inputLootType, LootType::Stone);
    ASSERT_TRUE(RunUntil([] { return true; }, 0.5f));
    window->m_buttonConvertAll->Press();
    Engine().RunFrames(2);
    EXPECT_EQ(holder.GetLootCount(LootType::Stone), 9);
    EXPECT_EQ(holder.GetLootCount(LootType::GoldBar), 0);

    // 9 and 16 make 25: two batches of 10 become two bars and 5 stones stay.
    holder.AddLoot(LootType::Stone, 16, false, std::nullopt, std::nullopt, true, true);
    Engine().RunFrames(2);
    window->m_buttonConvertAll->Press();
    Engine().RunFrames(2);
    EXPECT_EQ(holder.GetLootCount(LootType::Stone), 5);
    EXPECT_EQ(holder.GetLootCount(LootType::GoldBar), 2);
}

}  // namespace
}  // namespace game
