// What the player sees of the economy on the shipped content, headless: the floating "+N" texts and their pools,
// the cost displays over constructions, the inventory-full marker and the HUD's loot rows.
#include "app/tallowmere/GameSession.h"
#include "core/ObjectPool.h"
#include "engine/content/EnumNames.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ProcessState.h"
#include "engine/scene/Tags.h"
#include "engine/scene/Transform.h"
#include "game/economy/ConstructionDisplay.h"
#include "game/economy/ConstructionTrigger.h"
#include "game/economy/LootHolder.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "ui/game/LootCountManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <stdlib.h>

namespace game {
namespace {

namespace fs = std::filesystem;

class HudScenario : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrinting(false);
        std::string pattern = (fs::temp_directory_path() / "tallowmere-hud-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_options.headless = true;
        m_options.fastBoot = true;
        m_options.consent = "accept";
        m_options.dataDir = (m_root / "data").string();
    }
    void TearDown() override {
        m_session.reset();
        fs::remove_all(m_root);
    }

    void Launch() {
        m_session.reset();
        engine::Layers::ResetToDefaults();
        engine::ProcessState::ResetAll();
        m_session = std::make_unique<GameSession>(m_options);
        ASSERT_TRUE(m_session->Start());
        ASSERT_TRUE(Engine().RunUntil([] { return GameManager::IsInitialized(); }, 30 * 60));
    }
    engine::Engine& Engine() { return m_session->GetEngine(); }
    void RunSwitch(int mainLevel) {
        GameManager::Instance()->SwitchLevel(LevelType::Peaceful, mainLevel, "", false);
        ASSERT_TRUE(Engine().RunUntil([] { return !GameManager::Instance()->IsSwitchingLevel(); }, 5 * 60));
    }
    static const ILootHolder& Holder() { return *GameManager::CurrentLevel()->PlayerLootHolder(); }

    // The objects of a pool that are out in the world.
    static std::vector<engine::GameObject*> InUse(const ObjectPool& pool) {
        std::vector<engine::GameObject*> used;
        for (engine::Transform* child : pool.GetTransform().Children()) {
            if (child->GetGameObject().ActiveSelf()) used.push_back(&child->GetGameObject());
        }
        return used;
    }

    fs::path m_root;
    CommandLine m_options;
    std::unique_ptr<GameSession> m_session;
};

// The unattended player chops, carries and builds for a few minutes of play: every pick-up and experience gain
// floats its text with the kind's icon, each text goes back to its pool, and the pool is never found empty.
TEST_F(HudScenario, AutoplayFloatsPlusTextsThatReturnToAPoolThatNeverRunsOut) {
    m_options.autoplay = true;
    engine::LogCapture log;
    Launch();
    ObjectPool* pool = GameManager::Instance()->m_objPoolTextLootCollected.Get();
    ASSERT_NE(pool, nullptr);
    std::set<std::string> shown;
    bool iconOnLoot = false;
    bool iconOnExp = false;
    size_t busiest = 0;
    std::map<engine::GameObject*, int> framesOut;   // consecutive frames each text has been out
    int longestOut = 0;
    Engine().RunUntil([&] {
        const std::vector<engine::GameObject*> used = InUse(*pool);
        busiest = std::max(busiest, used.size());
        std::map<engine::GameObject*, int> stillOut;
        for (engine::GameObject* object : used) {
            stillOut[object] = framesOut[object] + 1;
            longestOut = std::max(longestOut, stillOut[object]);
            const auto* text = object->GetComponent<engine::TextRenderer>();
            const engine::Transform* iconAt = object->GetTransform().Find("Icon");
            const auto* icon = iconAt ? iconAt->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr;
            if (!text || text->m_text.empty()) continue;
            const bool exp = text->m_text.ends_with(" EXP");
            shown.insert(exp ? "exp" : text->m_text.substr(0, 1));
            if (icon && icon->Enabled()) (exp ? iconOnExp : iconOnLoot) = true;
        }
        framesOut.swap(stillOut);
        return false;
    }, 150 * 60);
    std::printf("busiest moment: %zu of %d collected texts in use\n", busiest, pool->Capacity());

    EXPECT_TRUE(shown.count("+")) << "a pick-up shows +N";
    EXPECT_TRUE(shown.count("exp")) << "an experience gain shows +N EXP";
    EXPECT_TRUE(iconOnLoot) << "a loot text shows its kind's icon";
    EXPECT_FALSE(iconOnExp) << "an experience text has no icon";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "capacity")) << "no pool ran out";
    EXPECT_LE(busiest * 2, static_cast<size_t>(pool->Capacity())) << "the pool keeps a margin over the busiest moment";
    // A text lives one second of unscaled time; a slot taken again in the frame it was freed may add a second.
    EXPECT_LE(longestOut, 2 * 60 + 10) << "texts go back to the pool";
}

// Each shipped construction has a display over it that shows an icon and the amount left for every kind it
// still needs, and nothing for the kinds it does not.
TEST_F(HudScenario, EveryShippedConstructionShowsWhatItStillNeeds) {
    Launch();
    for (int mainLevel = 0; mainLevel < 3; ++mainLevel) {
        SCOPED_TRACE("main level " + std::to_string(mainLevel));
        if (mainLevel > 0) RunSwitch(mainLevel);
        Engine().RunFrames(2);
        engine::GameObject& level = GameManager::CurrentLevel()->GetGameObject();
        std::vector<ConstructionTrigger*> constructions;
        std::vector<ConstructionDisplay*> displays;
        level.GetComponentsInChildren(constructions);
        level.GetComponentsInChildren(displays);
        ASSERT_FALSE(constructions.empty());
        for (const ConstructionTrigger* construction : constructions) {
            SCOPED_TRACE(construction->GetGameObject().Name());
            const auto shows = [&](const ConstructionDisplay* d) { return d->m_constructionTrigger.Get() == construction; };
            const auto display = std::find_if(displays.begin(), displays.end(), shows);
            ASSERT_NE(display, displays.end()) << "the construction has a cost display";
            ASSERT_EQ((*display)->Elements().size(), static_cast<size_t>(kLootTypeCount));
            int shown = 0;
            for (const auto& element : (*display)->Elements()) {
                const int left = construction->GetCountLeft(element->m_lootType);
                EXPECT_EQ(element->GetGameObject().ActiveInHierarchy(), left > 0) << engine::EnumToName(element->m_lootType);
                if (left <= 0) continue;
                ++shown;
                EXPECT_EQ(element->m_textCountLeft->m_text, std::to_string(left));
                const engine::MeshRenderer* icon = element->m_imageLootIcon.Get();
                ASSERT_NE(icon, nullptr) << "each amount has its kind's icon";
                EXPECT_NE(icon->GetMaterial(), nullptr);
            }
            EXPECT_GT(shown, 0);
        }
    }
}

// On the shipped HUD the gold row has no capacity, the player's marker shows once the level's kind is full, and
// the counters do nothing in frames in which no count changed.
TEST_F(HudScenario, TheGoldRowHasNoCapacityAndTheFullMarkerShowsOnceTheLevelsKindIsFull) {
    Launch();
    Engine().RunFrames(30);
    const LootCountManager& counts = *LootCountManager::Instance();
    EXPECT_EQ(counts.GetLootCountString(LootType::Gold), "10") << "a new install's gold, without a capacity";
    const engine::Transform* marker = GameManager::CurrentLevel()->Player()->GetTransform().Find("InventoryFull");
    ASSERT_NE(marker, nullptr) << "the player carries the inventory-full marker";
    EXPECT_FALSE(marker->GetGameObject().ActiveSelf());

    std::vector<int> revisions;
    for (int kind = 0; kind < kLootTypeCount; ++kind) revisions.push_back(counts.Revision(static_cast<LootType>(kind)));
    Engine().RunFrames(30);
    for (int kind = 0; kind < kLootTypeCount; ++kind) {
        EXPECT_EQ(counts.Revision(static_cast<LootType>(kind)), revisions[kind]) << "nothing changed, kind " << kind;
    }

    auto& holder = const_cast<ILootHolder&>(Holder());
    holder.AddLoot(LootType::Wood, 20, false, std::nullopt, std::nullopt, false, false);   // capacity 20 at level 0
    holder.AddLoot(LootType::Gold, 100, false, std::nullopt, std::nullopt, false, false);
    Engine().RunFrames(30);
    EXPECT_EQ(counts.GetLootCountString(LootType::Wood), "20/20");
    EXPECT_EQ(counts.GetLootCountString(LootType::Gold), "110");
    EXPECT_TRUE(counts.IsLootCountVisible(LootType::Wood));
    EXPECT_NE(counts.Revision(LootType::Wood), revisions[0]);
    EXPECT_TRUE(marker->GetGameObject().ActiveSelf()) << "the level's kind, wood, is full";
}

}  // namespace
}  // namespace game
