// What the player sees of the economy on the shipped content, headless: the floating "+N" texts and their pools,
// the cost displays over constructions, the inventory-full marker and the HUD's loot rows.
#include "app/tallowmere/SessionScenario.h"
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
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/UIJoystick.h"
#include "game/flow/BootUp.h"
#include "game/flow/LoadingPanel.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/LootCountManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <stdlib.h>

namespace game {
namespace {

namespace fs = std::filesystem;

class HudScenario : public SessionScenario {
protected:
    // Started, with the consent answered and the game initialised.
    void Launch() {
        SessionScenario::Launch();
        ASSERT_TRUE(Engine().RunUntil([] { return GameManager::IsInitialized(); }, 30 * 60));
    }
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
            const auto* text = object->GetComponentInChildren<engine::TextRenderer>();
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

struct ScreenCase {
    const char* name;
    int width, height;
    float joystickX;        // the joystick's resting place, as a share of the screen's width and height
    float joystickY;        // (from the top)
    float lootShareAtMost;  // of the screen's height taken by the loot rows
};

class HudOnScreen : public HudScenario, public ::testing::WithParamInterface<ScreenCase> {};

// A phone held upright keeps the joystick low in the middle; a desktop window puts it in the lower left corner and
// keeps the loot rows to the share of the height they have on a phone, so they do not cover the world.
TEST_P(HudOnScreen, LaysTheHudOutForTheScreensShape) {
    m_options.windowWidth = GetParam().width;
    m_options.windowHeight = GetParam().height;
    Launch();
    Engine().RunFrames(5);
    const UIJoystick* joystick = GameUIManager::Instance()->Joystick();
    ASSERT_TRUE(joystick && joystick->IsCreated());
    const engine::Vector2 screen(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
    EXPECT_NEAR(joystick->DefaultPosition().x / screen.x, GetParam().joystickX, 0.02f);
    EXPECT_NEAR(joystick->DefaultPosition().y / screen.y, GetParam().joystickY, 0.02f);
    const engine::Transform* rows = HUD::Instance()->GetTransform().Find("Content/Loot");
    ASSERT_NE(rows, nullptr);
    const engine::UIRect rect = rows->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_LE(rect.height / screen.y, GetParam().lootShareAtMost);
    EXPECT_LE(rect.width / screen.x, 0.35f);
    EXPECT_GE(rect.x, 0.f);
    EXPECT_GE(rect.y, 0.f) << "the rows stay on the screen";
}

INSTANTIATE_TEST_SUITE_P(Hud, HudOnScreen, ::testing::Values(
    ScreenCase{"portrait_phone", 540, 960, 0.5f, 0.78f, 0.25f},
    ScreenCase{"landscape_window", 1280, 720, 0.1f, 0.83f, 0.25f},
    ScreenCase{"wide_landscape_window", 1920, 800, 0.07f, 0.83f, 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

// The boot screen's delay shows a turning spinner round the emblem and no empty bar; once the game scene loads, the
// bar shows and fills from its left end at its full height (a plain fill: a stretched rounded sprite tapered into
// a wedge).
TEST_F(HudScenario, TheBootScreenSpinsThroughItsDelayAndShowsTheBarOnceItFills) {
    m_options.fastBoot = false;
    m_session = std::make_unique<GameSession>(m_options);
    ASSERT_TRUE(m_session->Start());
    Engine().RunFrames(2);
    const BootUp* boot = Engine().GetWorld().FindObjectOfType<BootUp>();
    const LoadingPanel* spinner = Engine().GetWorld().FindObjectOfType<LoadingPanel>();
    ASSERT_NE(boot, nullptr);
    ASSERT_NE(spinner, nullptr) << "the boot screen has a spinner";
    const engine::Image* fill = boot->m_loadingBar.Get();
    ASSERT_NE(fill, nullptr);
    const engine::GameObject& bar = fill->GetTransform().Parent()->GetGameObject();
    EXPECT_FALSE(fill->m_sprite) << "the fill is a plain bar";

    for (int second = 0; second < 4; ++second) {
        const engine::Quaternion before = spinner->GetTransform().Rotation();
        Engine().RunFrames(60);
        EXPECT_LT(std::abs(glm::dot(before, spinner->GetTransform().Rotation())), 0.999f) << "it turns, second " << second;
        EXPECT_FALSE(bar.ActiveInHierarchy()) << "no empty bar while the boot screen waits, second " << second;
    }
    ASSERT_TRUE(Engine().RunUntil([&] { return boot->LoadingBarValue() > 0.2f; }, 5 * 60));
    EXPECT_TRUE(bar.ActiveInHierarchy()) << "the bar shows once it fills";
}

}  // namespace
}  // namespace game
