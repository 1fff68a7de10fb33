/*
 * Tests the zone that opens an NPC window when the player walks into it, from the template's
 * window kind through to the UI layer, camera lock and player movement. The fixture registers a
 * configurable window component and starts the game; each zone test then adds a window template,
 * loads a level with a zone naming it, and moves the player in or out by setting the position.
 * Frames must run after each move before the outcome is read. The parameterised suite needs no
 * running game, since it asks for the kind from the template alone.
 */
#include "ui/game/NpcWindowTrigger.h"

#include "engine/content/Fields.h"
#include "game/characters/CharacterTransform.h"
#include "ui/framework/UIWindow.h"
#include "ui/game/INpcWindow.h"
#include "ui/game/NpcZoneTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// A window of any kind an NPC zone knows, chosen in content.
class KindWindow final : public UIWindow, public INpcWindow {
public:
    // The kind is a content field, so one registered component can stand for several NPC windows:
    // a template that leaves out m_kind keeps PlayerUpgrade, and {"m_kind": "LootMiner"} turns it
    // into a miner window.
    static void Describe(engine::Fields<KindWindow>& f) {
        DescribeWindow(f);
        f("m_kind", &KindWindow::m_kind);
    }
    NpcWindowType m_kind = NpcWindowType::PlayerUpgrade;
    NpcWindowType GetNpcWindowType() const override { return m_kind; }
};

// A zone of 4 × 4 m at (10, 0, 0) whose NPC stands 5 m further along +x (and higher: the turn ignores height).
class NpcWindowTriggerTest : public testing::NpcZoneTestWorld {
protected:
    // KindWindow has to be registered before a template that names it is used, so this comes ahead
    // of anything the tests add.
    NpcWindowTriggerTest() {
        Content().Components().Register<KindWindow>("KindWindow");
        StartGameWithUI();
    }

    // Wraps one window component in a root object of 400 × 300. The template name doubles as the
    // object name and as the key the tests look the window up by, and `window` must be a complete
    // JSON object because it is pasted in as the second component.
    void AddWindow(const std::string& name, const std::string& window) {
        AddTemplate(name, R"({"object": {"name": ")" + name + R"(", "components": [
            {"type": "RectTransform", "m_sizeDelta": [400, 300]}, )" + window + "]}}");
    }

    // With `cameraTarget` false the m_cameraTarget field is left out of the JSON entirely, so the
    // zone has no NPC to look at and the test sees the window without a camera lock. The window
    // template must have been added under the name given in `window`.
    NpcWindowTrigger& LoadZone(const std::string& window, bool cameraTarget = true) {
        const std::string target = cameraTarget ? R"(, "m_cameraTarget": {"ref": "Zone/Npc"})" : "";
        LoadNpcLevel(R"({"name": "Zone", "position": [10, 0, 0], "components": [
            {"type": "BoxCollider", "m_isTrigger": true, "m_center": [0, 1, 0], "m_size": [4, 2, 4]},
            {"type": "NpcWindowTrigger", "m_windowPrefab": ")" + window + R"(", "m_cameraSmoothTime": 0.2)" +
                     target + R"(}],
            "children": [{"name": "Npc", "position": [5, 3, 0]}]})");
        // Lets the loaded level run before a test touches the zone; the player starts at x = 0,
        // outside the box.
        Frames(2);
        return *Level().GetGameObject().GetComponentInChildren<NpcWindowTrigger>();
    }

    // The box is centred at (10, 1, 0) with half sizes 2, 1, 2, so it spans x from 8 to 12: x = 10
    // is in its middle and x = 0 is 8 m short of its edge. The extra frames give the physics and
    // the window time to react to the jump.
    void StepIn() { Player().GetTransform().SetPosition({10, 1, 0}); Frames(3); }
    void StepOut() { Player().GetTransform().SetPosition({0, 1, 0}); Frames(3); }
    // Null covers three cases alike: no such element, an inactive one, and one still present but
    // already closing. A test can therefore check a close without waiting for the window to go
    // away.
    UIElement* Open(const std::string& name) {
        UIElement* element = UI().GetUIElement(name);
        return element && element->GetGameObject().ActiveSelf() && !element->IsClosing() ? element : nullptr;
    }
};

// One row of the kind suite: `name` becomes the test's suffix, so it may hold only letters, digits
// and underscores.
struct KindCase {
    const char* name;
    const char* window;   // the root's window component
    NpcWindowType kind;
};

class NpcWindowKinds : public testing::NpcZoneTestWorld, public ::testing::WithParamInterface<KindCase> {
protected:
    // Only the component type is registered; no game, level or UI is started, because the kind is
    // read from the template.
    NpcWindowKinds() { Content().Components().Register<KindWindow>("KindWindow"); }
};

TEST_P(NpcWindowKinds, TheKindComesFromTheWindowComponentOfTheTemplate) {
    auto source = AddTemplate("w", R"({"object": {"name": "W", "components": [{"type": "RectTransform"}, )" +
                                       std::string(GetParam().window) + "]}}");
    // The last row uses a plain UIWindow, which does not implement INpcWindow, and expects None.
    EXPECT_EQ(NpcWindowTrigger::WindowTypeOf(source.get()), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(NpcWindowTrigger, NpcWindowKinds, ::testing::Values(
    KindCase{"converter", R"({"type": "KindWindow", "m_kind": "LootConverter"})", NpcWindowType::LootConverter},
    KindCase{"miner", R"({"type": "KindWindow", "m_kind": "LootMiner"})", NpcWindowType::LootMiner},
    KindCase{"skins", R"({"type": "KindWindow", "m_kind": "SkinSelection"})", NpcWindowType::SkinSelection},
    KindCase{"plain_window_is_no_npc_window", R"({"type": "UIWindow"})", NpcWindowType::None}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(NpcWindowTriggerTest, WalkingInOpensTheWindowOnTheDefaultLayerAndWalkingOutClosesIt) {
    AddWindow("win/upgrade", R"({"type": "KindWindow"})");
    // No camera target, so the checks below can expect the camera and the movement to stay as they
    // were.
    NpcWindowTrigger& zone = LoadZone("win/upgrade", false);
    EXPECT_EQ(zone.WindowType(), NpcWindowType::PlayerUpgrade);
    // Guards the later check: without it, a window that opened at load would look like one opened
    // by the step.
    ASSERT_EQ(Open("win/upgrade"), nullptr);

    StepIn();
    UIElement* window = Open("win/upgrade");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Layer(), LayerNumber(UILayer::Default));
    EXPECT_FALSE(zone.IsCameraLocked());
    EXPECT_TRUE(Movement().IsMovementEnabled());

    StepOut();
    EXPECT_EQ(Open("win/upgrade"), nullptr);
    StepIn();
    EXPECT_NE(Open("win/upgrade"), nullptr) << "the unique window opens again on the next visit";
}

TEST_F(NpcWindowTriggerTest, ATemplateOfNoKnownKindOpensNothing) {
    AddWindow("win/plain", R"({"type": "UIWindow"})");
    NpcWindowTrigger& zone = LoadZone("win/plain");
    StepIn();
    // The template exists and is a valid window, so it is the kind alone that keeps the zone from
    // opening it.
    EXPECT_EQ(zone.WindowType(), NpcWindowType::None);
    EXPECT_EQ(UI().GetUIElement("win/plain"), nullptr);
    EXPECT_FALSE(zone.IsCameraLocked()) << "no window, so no camera lock either";
    EXPECT_TRUE(Movement().IsMovementEnabled());
}

TEST_F(NpcWindowTriggerTest, TheSkinSelectionOpensTheManagersWindowOnThePopupLayer) {
    AddWindow("win/skins", R"({"type": "KindWindow", "m_kind": "SkinSelection"})");
    // The manager's own skin prefab is pointed at the same template as the zone, so the lookup by
    // name finds the window whichever side opens it; the popup layer checked below is what tells
    // the two apart.
    UI().m_skinSelectionPrefab = engine::AssetRef<engine::Template>("win/skins", Content().FindTemplate("win/skins"));
    LoadZone("win/skins", false);
    StepIn();
    UIElement* window = Open("win/skins");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Layer(), LayerNumber(UILayer::PopupWindow));
}

// While the window is open the camera looks at the NPC and the player stands still, turned along +x (from the
// zone to the NPC, height ignored); leaving or closing the window hands both back.
TEST_F(NpcWindowTriggerTest, ACameraTargetLocksTheCameraAndTurnsThePlayerUntilTheWindowCloses) {
    AddWindow("win/upgrade", R"({"type": "KindWindow"})");
    NpcWindowTrigger& zone = LoadZone("win/upgrade");
    ASSERT_TRUE(Camera().TargetIsPlayer());

    StepIn();
    ASSERT_TRUE(zone.IsCameraLocked());
    EXPECT_EQ(Camera().GetTarget()->Name(), "Npc");
    EXPECT_FALSE(Movement().IsMovementEnabled());
    // The turn is spread over time, so it gets 30 more frames before the facing is measured.
    Frames(30);
    const engine::Vector3 facing = engine::Forward(Player().GetTransform().Rotation());
    // A tolerance of 0.05 on x accepts a facing within about 18 degrees of +x, so the turn need
    // not have finished exactly.
    EXPECT_NEAR(facing.x, 1.f, 0.05f);
    // The NPC is 5 m along and 3 m up from the zone; a turn that kept the height would give y of
    // about 0.51 instead of 0.
    EXPECT_NEAR(facing.y, 0.f, 1e-4f);

    StepOut();
    EXPECT_FALSE(zone.IsCameraLocked());
    EXPECT_TRUE(Camera().TargetIsPlayer());
    EXPECT_TRUE(Movement().IsMovementEnabled());

    // Closed from its own button while the player still stands in the zone.
    StepIn();
    // The lock must be back on before the second way of closing is tried, or the checks after it
    // would pass without proving anything.
    ASSERT_TRUE(zone.IsCameraLocked());
    UI().CloseUIElement(Open("win/upgrade"));
    Frames(1);
    EXPECT_FALSE(zone.IsCameraLocked());
    EXPECT_TRUE(Camera().TargetIsPlayer());
    EXPECT_TRUE(Movement().IsMovementEnabled());
}

}  // namespace
}  // namespace game
