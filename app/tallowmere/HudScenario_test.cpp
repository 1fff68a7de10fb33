// What the player sees of the economy on the shipped content, headless: the floating "+N" texts and their pools,
// the cost displays over constructions, the inventory-full marker and the HUD's loot rows.
#include "app/tallowmere/GameSession.h"
#include "core/ObjectPool.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ProcessState.h"
#include "engine/scene/Tags.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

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

}  // namespace
}  // namespace game
