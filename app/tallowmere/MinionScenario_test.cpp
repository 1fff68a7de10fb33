// Scenarios of a minion camp on the shipped content, headless: world 0's lumber camp raised to its second level
// sends its two minions to chop, collect and deliver, and they rest while the camp is full and go back to work
// once the player has emptied it.
#include "app/tallowmere/SessionScenario.h"
#include "engine/animation/Animator.h"
#include "game/economy/LootHolder.h"
#include "game/economy/LootMiner.h"
#include "game/economy/MinionInput.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/shared/ILootHolder.h"
#include "game/shared/IResource.h"
#include "save/SaveDataFunctions.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

class MinionScenario : public SessionScenario {
protected:
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        return Engine().RunUntil(condition, static_cast<int>(seconds * 60));
    }
    static LootMiner& Camp() {
        engine::Transform* found = GameManager::CurrentLevel()->GetGameObject().GetTransform().Find("LumberCamp");
        return *found->GetGameObject().GetComponent<LootMiner>();
    }
    static int WoodResources() {
        int count = 0;
        for (const engine::Ref<IResource>& ref : GameManager::CurrentLevel()->Resources()) {
            const IResource* resource = ref.Get();
            count += resource && !resource->IsDestroyed() && resource->GetLootType() == LootType::Wood ? 1 : 0;
        }
        return count;
    }
    static std::vector<MinionInput*> Minions() {
        std::vector<MinionInput*> minions;
        for (const engine::Ref<MinionInput>& ref : Camp().Minions()) {
            if (MinionInput* minion = ref.Get()) minions.push_back(minion);
        }
        return minions;
    }
    static int Carried(MinionInput& minion) { return minion.Holder()->GetLootCount(LootType::Wood); }
    static bool Sitting(MinionInput& minion) {
        const auto* animator = minion.GetGameObject().GetComponentInChildren<engine::Animator>();
        return animator && animator->GetBool(animator->ParameterId("sitting")).value_or(false);
    }

    // Starts the run and raises the camp to its second level, which makes nothing by itself in these tests, so
    // every unit of its stock is one a minion brought.
    void StartWithCampAtLevelTwo() {
        Launch();
        ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
        ASSERT_EQ(Camp().LevelIndex(), 0);
        ASSERT_EQ(Minions().size(), 1u) << "the first level has one minion";
        Camp().Upgrade(true);
        ASSERT_EQ(Camp().CurrentLevel().m_minionCount, 2);
        ASSERT_EQ(Minions().size(), 2u) << "the upgrade adds the one the second level adds";
        m_rate = &Camp().m_upgradeLevels[1].m_countPerMinute;
        *m_rate = 0;
        ASSERT_EQ(Camp().Stock(), 0);
    }

    // Counts, frame by frame, what the minions hand over: every drop of a minion's wood count.
    bool RunCountingDeliveries(const std::function<bool()>& condition, float seconds) {
        std::vector<MinionInput*> minions = Minions();
        std::vector<int> last;
        for (MinionInput* minion : minions) last.push_back(Carried(*minion));
        return RunUntil([&] {
            for (size_t i = 0; i < minions.size(); ++i) {
                const int now = Carried(*minions[i]);
                if (now < last[i]) m_delivered += last[i] - now;
                last[i] = now;
            }
            return condition();
        }, seconds);
    }

    // A camp that was full when the game was last closed: a record saved with the camp at its second level and
    // its stock at that level's capacity, then a fresh start on it.
    void StartWithFullCampAtLevelTwo() {
        Launch();
        ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
        const int capacity = Camp().m_upgradeLevels[1].m_capacity;
        m_session->Quit();
        m_session.reset();
        const SavePaths paths = SaveDataFunctions::MakePaths(m_options.dataDir, "Tallowmere");
        std::optional<SaveData> record = SaveDataFunctions::Load(paths.filePath);
        ASSERT_TRUE(record);
        ASSERT_TRUE(record->m_lootMiners);
        List<std::optional<LootMinerSaveData>>& miners = *record->m_lootMiners;
        for (int i = 0; i < miners.Count(); ++i) {
            if (miners[i] && miners[i]->id == "main0-lumber-camp") miners.Set(i, LootMinerSaveData {"main0-lumber-camp", 1, capacity});
        }
        ASSERT_TRUE(SaveDataFunctions::Save(*record, paths.folderPath, paths.filePath));
        Launch();
        ASSERT_TRUE(RunUntil([] { return GameManager::IsInitialized(); }, 30));
        ASSERT_EQ(Minions().size(), 2u) << "a camp restored at its second level spawns that level's minions";
        m_rate = &Camp().m_upgradeLevels[1].m_countPerMinute;
        *m_rate = 0;
        ASSERT_TRUE(Camp().IsFull());
    }

    int* m_rate = nullptr;
    int m_delivered = 0;
};

TEST_F(MinionScenario, ALevelTwoCampsMinionsChopCollectAndDeliverWhatRaisesItsStock) {
    StartWithCampAtLevelTwo();
    const int treesBefore = WoodResources();
    ASSERT_TRUE(RunCountingDeliveries([] { return Camp().Stock() >= 12; }, 150)) << "stock " << Camp().Stock();
    EXPECT_LT(WoodResources(), treesBefore) << "the minions felled trunk segments";
    EXPECT_EQ(Camp().Stock(), m_delivered) << "the stock grew by exactly what the minions handed over";
    EXPECT_GE(m_delivered, 12);
}

TEST_F(MinionScenario, MinionsSitWhileTheCampIsFullAndWorkAgainOnceItIsEmptied) {
    StartWithFullCampAtLevelTwo();
    Engine().RunFrames(30);
    std::vector<MinionInput*> minions = Minions();
    std::vector<engine::Vector3> where;
    for (MinionInput* minion : minions) where.push_back(minion->GetTransform().Position());
    const int full = Camp().Stock();
    for (int frame = 0; frame < 180; ++frame) {
        Engine().RunFrames(1);
        for (MinionInput* minion : minions) {
            ASSERT_EQ(minion->GetInputVector(), engine::Vector2(0.f)) << "a resting minion does not steer";
            ASSERT_TRUE(Sitting(*minion));
        }
    }
    for (size_t i = 0; i < minions.size(); ++i) {
        EXPECT_LT(glm::length(minions[i]->GetTransform().Position() - where[i]), 0.5f) << "minion " << i << " stays put";
    }
    EXPECT_EQ(Camp().Stock(), full);

    // The player empties the camp by walking into its yard.
    LevelManager* level = GameManager::CurrentLevel();
    const engine::Vector3 yard = level->GetGameObject().GetTransform().Find("LumberCamp/Zone")->Position();
    level->Player()->GetTransform().SetPosition({yard.x, 0.5f, yard.z - 0.5f});
    ASSERT_TRUE(RunUntil([] { return !Camp().IsFull(); }, 3));
    const int left = Camp().Stock();
    ASSERT_TRUE(RunCountingDeliveries([&] { return Camp().Stock() > left; }, 150))
        << "the minions stood up, went back to work and delivered again";
    EXPECT_EQ(Camp().Stock(), left + m_delivered);
    for (MinionInput* minion : minions) EXPECT_FALSE(Sitting(*minion));
}

}  // namespace
}  // namespace game
