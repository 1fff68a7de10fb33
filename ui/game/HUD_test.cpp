/*
 * Tests the HUD together with the window manager that creates it, plus the two text helpers for
 * counts and level numbers. The helpers are checked from tables of inputs and expected strings.
 * The rest share a fixture that builds a HUD template in code and puts the manager on a canvas;
 * the HUD itself appears only when a test calls Init. Tests then step frames with Frames and read
 * the result through the singletons and the scene tree, so anything a test needs at start-up must
 * be set before Init.
 */
#include "game/characters/CharactersContent.h"
#include "engine/render/Camera.h"
#include "game/characters/UIJoystick.h"
#include "game/economy/LootHolder.h"
#include "ui/framework/UIFrameworkTestWorld.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/LootCountDisplay.h"
#include "ui/game/LootCountManager.h"
#include "ui/game/LootCountText.h"
#include "ui/game/UIGameComponents.h"
#include "ui/game/UILootFlyer.h"
#include "ui/framework/UIMoveToTarget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace game {
namespace {

// An empty capacity means that no limit is shown, which differs from a capacity of 0: seven gold
// bars with capacity 0 read "7/0".
struct CountTextCase {
    LootType type;
    double count;
    std::optional<double> capacity;
    const char* text;
};

class LootCountTextCases : public ::testing::TestWithParam<CountTextCase> {};

// Gold is never limited by the capacity, so its row never shows one.
TEST_P(LootCountTextCases, AbbreviatesTheCountAndTheCapacityAlike) {
    EXPECT_EQ(LootCountText(GetParam().type, GetParam().count, GetParam().capacity), GetParam().text);
}

// The values sit on both sides of the thousand: 999 stays in full, while 1250 becomes "1.2K" and a
// capacity of 1500 becomes "1.5K". The gold rows pass a capacity and expect it to be left out.
INSTANTIATE_TEST_SUITE_P(HUD, LootCountTextCases,
                         ::testing::Values(CountTextCase{LootType::Wood, 1250, 30, "1.2K/30"},
                                           CountTextCase{LootType::Stone, 1250, std::nullopt, "1.2K"},
                                           CountTextCase{LootType::Wood, 0, std::nullopt, "0"},
                                           CountTextCase{LootType::GoldBar, 7, 0, "7/0"},
                                           CountTextCase{LootType::Stone, 999, 1500, "999/1.5K"},
                                           CountTextCase{LootType::Gold, 280, 20, "280"},
                                           CountTextCase{LootType::Gold, 1250, 30, "1.2K"}));

struct LevelTextCase {
    const char* format;
    int number;
    const char* text;
};

class LevelTextCases : public ::testing::TestWithParam<LevelTextCase> {};

TEST_P(LevelTextCases, PutsTheNumberInEveryPlaceholder) {
    EXPECT_EQ(FormatLevelText(GetParam().format, GetParam().number), GetParam().text);
}

// The last two formats hold no placeholder, so they must come back unchanged, the empty one
// included.
INSTANTIATE_TEST_SUITE_P(HUD, LevelTextCases,
                         ::testing::Values(LevelTextCase{"LEVEL {0}", 1, "LEVEL 1"}, LevelTextCase{"{0}/{0}", 12, "12/12"},
                                           LevelTextCase{"no number", 3, "no number"}, LevelTextCase{"", 2, ""}));

// The window manager of the game with a HUD of four loot rows (100 high) and a joystick, on a canvas; no level
// is loaded, so the counters show the saved counts and only gold has a row.
class GameHudTest : public UIFrameworkTestWorld {
protected:
    // The component types are registered before the templates that name them are added.
    GameHudTest() {
        RegisterCharactersContent(Content());
        RegisterUIGameContent(Content());
        std::string rows;
        std::string refs;
        // The order must match the numeric order of LootType, because the HUD and Row() use the
        // kind as an index into the list built here.
        for (const char* kind : {"Wood", "Stone", "Gold", "GoldBar"}) {
            const std::string k = kind;
            // Each kind gets an outer object with the LootCountDisplay and an inner "Row" that
            // holds the count text. The reference paths start below the HUD's root, as in
            // "Loot/Wood/Row/Count", so renaming an object means changing its paths as well.
            rows += std::string(rows.empty() ? "" : ", ") + R"({"name": ")" + k + R"(", "components": [
                {"type": "RectTransform", "m_sizeDelta": [300, 100]},
                {"type": "LootCountDisplay", "m_lootType": ")" + k + R"(", "m_textLootCount": {"ref": "Loot/)" + k +
                    R"(/Row/Count"}, "m_child": {"ref": "Loot/)" + k + R"(/Row"}, "m_flyerTarget": {"ref": "Loot/)" + k +
                    R"(/Row"}}],
                "children": [{"name": "Row", "components": [{"type": "RectTransform"}], "children": [
                    {"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";
            // These references become m_lootCountDisplays, in the same order as the loop.
            refs += std::string(refs.empty() ? "" : ", ") + R"({"ref": "Loot/)" + k + R"(", "component": "LootCountDisplay"})";
        }
        AddTemplate("test/hud", R"({"object": {"name": "HUD", "components": [
            {"type": "RectTransform", "m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]},
            {"type": "HUD", "m_textLevel": {"ref": "Level"}, "m_joystick": {"ref": "Joystick", "component": "UIJoystick"},
             "m_lootCountDisplays": [)" + refs + R"(]},
            {"type": "LootCountManager"}],
            "children": [
                {"name": "Level", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Loot", "components": [{"type": "RectTransform", "m_sizeDelta": [300, 420]}], "children": [)" +
                    rows + R"(]},
                {"name": "Joystick", "components": [{"type": "RectTransform", "m_sizeDelta": [300, 300]},
                    {"type": "Image"}, {"type": "UIJoystick", "StickRect": {"ref": "Joystick/Knob"},
                     "CenterReference": {"ref": "Joystick/Knob"}}],
                 "children": [{"name": "Knob", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}})");
        engine::Canvas& canvas = MakeCanvas();
        // The canvas is inactive while the manager is added, so the HUD template is already set
        // when the manager becomes active.
        canvas.GetGameObject().SetActive(false);
        m_manager = &canvas.GetGameObject().AddComponent<GameUIManager>();
        m_manager->m_hudPrefab = Asset("test/hud");
        canvas.GetGameObject().SetActive(true);
        // Subscribed before any test can call Init, so the count includes the first raise.
        m_initRaised = GameUIManager::OnInit().Subscribe([this] { ++m_inits; });
    }

    // Uses the default layer numbers and reports a new install; the layers expected in the tests,
    // such as -2 for the HUD, rest on these defaults.
    void Init() { m_manager->Init(m_saveData, UILayers{}, true); }

    // Valid only after Init, since it dereferences the HUD instance without a check.
    LootCountDisplay& Row(LootType type) {
        return *HUD::Instance()->m_lootCountDisplays[static_cast<int>(type)].Get();
    }

    GameUIManager* m_manager = nullptr;
    engine::Subscription m_initRaised;
    int m_inits = 0;
};

TEST_F(GameHudTest, InitShowsTheHudOnItsLayerAndReportsOnce) {
    EXPECT_EQ(GameUIManager::Instance(), m_manager);
    // The manager exists from the fixture on, but its HUD does not, so both getters must cope with
    // a missing HUD.
    EXPECT_EQ(m_manager->Hud(), nullptr);
    EXPECT_EQ(m_manager->Joystick(), nullptr) << "no joystick before the HUD exists";
    Init();
    ASSERT_NE(m_manager->Hud(), nullptr);
    EXPECT_EQ(m_inits, 1);
    EXPECT_EQ(HUD::Instance(), m_manager->Hud());
    EXPECT_EQ(m_manager->Hud()->Layer(), -2);
    EXPECT_EQ(m_manager->Joystick(), m_manager->Hud()->m_joystick.Get());
    EXPECT_NE(m_manager->Joystick(), nullptr);
    // Exactly one element on the layer shows that Init neither left the HUD out of the manager's
    // list nor added it twice.
    EXPECT_EQ(m_manager->GetAllUIElements(-2).size(), 1u);
}

// The characters reach the joystick, popups and health bars through this registration.
TEST_F(GameHudTest, TheManagerIsTheCharactersHudWhileItExists) {
    EXPECT_EQ(ICharacterHud::Instance(), m_manager);
    // Only the manager component is destroyed, not its canvas, and the registration is read after
    // a frame has passed.
    GetWorld().Destroy(*m_manager);
    Frames(1);
    EXPECT_EQ(ICharacterHud::Instance(), nullptr);
}

TEST_F(GameHudTest, OnlyGoldHasARowBeforeAnyOtherKindWasHeld) {
    Init();
    Frames(2);
    for (LootType type : {LootType::Wood, LootType::Stone, LootType::Gold, LootType::GoldBar}) {
        SCOPED_TRACE(static_cast<int>(type));
        const bool gold = type == LootType::Gold;
        LootCountDisplay& row = Row(type);
        EXPECT_EQ(LootCountManager::Instance()->IsLootCountVisible(type), gold);
        // A hidden kind has its inner "Row" switched off and its outer height taken from 100 to 0,
        // so it leaves no gap between the counters.
        EXPECT_EQ(row.GetGameObject().GetTransform().Find("Row")->GetGameObject().ActiveSelf(), gold);
        EXPECT_FLOAT_EQ(row.GetComponent<engine::RectTransform>()->m_sizeDelta.y, gold ? 100.f : 0.f);
        EXPECT_EQ(row.GetComponent<engine::RectTransform>()->m_sizeDelta.x, 300.f) << "only the height changes";
    }
    // The target is the inner "Row" named by m_flyerTarget, not the object that carries the
    // display.
    EXPECT_EQ(HUD::Instance()->GetLootTypeDisplayTransform(LootType::Gold), &Row(LootType::Gold).GetTransform().Find("Row")->GetGameObject().GetTransform());
    EXPECT_EQ(HUD::Instance()->GetLootTypeDisplayTransform(LootType::Invalid), nullptr);
}

TEST_F(GameHudTest, ClosingLayersKeepsTheIgnoredElement) {
    Init();
    HUD* hud = m_manager->Hud();
    // The HUD lies on the very layer being closed, so only the ignore argument keeps it open. The
    // second call passes null and must close it.
    static_cast<IWindowManager*>(m_manager)->CloseAllUIElements(-2, hud);
    Frames(1);
    EXPECT_TRUE(hud->GetGameObject().ActiveSelf());
    static_cast<IWindowManager*>(m_manager)->CloseAllUIElements(-2, nullptr);
    // The close gets thirty frames before the HUD is expected to be inactive.
    Frames(30);
    EXPECT_FALSE(hud->GetGameObject().ActiveSelf());
}

// The flyers showing on the flyer layer, and all there are (shown or kept for reuse).
struct FlyerCount {
    size_t shown = 0;
    size_t all = 0;
};
// Looks only at direct children of the elements' parent and skips those without a UILootFlyer. A
// pooled flyer that lands leaves "shown" but stays in "all", which is how the test tells reuse
// from destruction.
FlyerCount CountFlyers(const GameUIManager& manager) {
    FlyerCount count;
    for (engine::Transform* child : manager.ParentOfElements()->Children()) {
        if (!child->GetGameObject().GetComponent<UILootFlyer>()) continue;
        ++count.all;
        if (child->GetGameObject().ActiveSelf()) ++count.shown;
    }
    return count;
}

TEST_F(GameHudTest, PickedUpLootFliesAnIconToItsCounterWhichThenGoes) {
    // The mover is told not to destroy its object on arrival, which leaves the flyer free to go
    // back to the pool.
    AddTemplate("test/flyer", R"({"object": {"name": "Flyer", "components": [
        {"type": "RectTransform", "m_sizeDelta": [40, 40]}, {"type": "Image"},
        {"type": "UIMoveToTarget", "m_duration": 0.5, "m_destroyIfReachedTarget": false},
        {"type": "UILootFlyer"}]}})");
    // Set before Init, because the pool is filled from this template during start-up.
    m_manager->m_lootFlyerPrefab = Asset("test/flyer");
    engine::GameObject& camera = Create("Camera");
    camera.AddComponent<engine::Camera>();
    // The camera stands on the z axis, ten units from the origin, so a pickup at the origin
    // appears in the middle of the view, expected near (270, 480).
    camera.GetTransform().SetPosition({0.f, 0.f, -10.f});
    Init();
    Frames(1);
    // Kept as the baseline: the end of the test compares against it to show that the pool has
    // neither grown nor shrunk.
    const size_t pooled = CountFlyers(*m_manager).all;
    EXPECT_EQ(pooled, size_t(GameUIManager::kLootFlyerPoolSize)) << "made while the game starts";
    EXPECT_EQ(CountFlyers(*m_manager).shown, 0u);

    // Raised through the loot holder's event rather than by calling the manager, so the manager's
    // subscription is tested as well. An amount of 5 still gives one icon.
    LootHolder::OnLootFlyerRequested()(LootType::Gold, 5, {0.f, 0.f, 0.f});
    ASSERT_EQ(CountFlyers(*m_manager).shown, 1u) << "one flyer on the flyer layer";
    UILootFlyer* flyer = nullptr;
    for (engine::Transform* child : m_manager->ParentOfElements()->Children()) {
        auto* candidate = child->GetGameObject().GetComponent<UILootFlyer>();
        // The idle pooled flyers are children too, so the one in flight is found by its being
        // active.
        if (candidate && child->GetGameObject().ActiveSelf()) flyer = candidate;
    }
    ASSERT_NE(flyer, nullptr);
    EXPECT_EQ(flyer->Layer(), 3);
    const engine::Vector2 start = flyer->m_moveToTarget->ScreenPosition();
    EXPECT_NEAR(start.x, 270.f, 1.f) << "starts at the camera's screen point of the pickup";
    EXPECT_NEAR(start.y, 480.f, 1.f);

    // Forty frames have to outlast the template's flight of 0.5 seconds.
    Frames(40);
    EXPECT_EQ(CountFlyers(*m_manager).shown, 0u) << "gone on arrival";

    // A burst larger than the pool still shows one icon per pickup; the extra ones are destroyed on arrival
    // and the pooled ones kept.
    const int burst = GameUIManager::kLootFlyerPoolSize + 2;
    // No frame passes between the requests, so no flyer can land and be reused. With a pool of 24
    // the 26 requests take all 24 and need 2 extra.
    for (int i = 0; i < burst; ++i) LootHolder::OnLootFlyerRequested()(LootType::Gold, 5, {0.f, 0.f, 0.f});
    EXPECT_EQ(CountFlyers(*m_manager).shown, size_t(burst));
    Frames(40);
    EXPECT_EQ(CountFlyers(*m_manager).shown, 0u);
    // Back to 24 in all: the 2 extra flyers are gone and the pooled ones remain.
    EXPECT_EQ(CountFlyers(*m_manager).all, pooled);
}

}  // namespace
}  // namespace game
