/*
 * Tests the converter at two depths: the batch arithmetic alone, through a table of cases, and the
 * whole window, opened by moving the player into a trigger zone. ConverterTest builds the window
 * template and the zone in SetUp; a test then calls Carry to give wood and Open to enter the zone,
 * and reads texts and loot counts. A last fixture loads faulty content and checks the error it
 * reports.
 */
#include "ui/game/UINpcLootConverter.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/game/NpcWindowTrigger.h"
#include "ui/game/NpcZoneTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// One row of the table: the wood carried, the share to sell (1 for all, 0.5 for half) and the wood
// taken and gold given that are expected.
struct BatchCase {
    const char* name;
    int have;
    float share;
    int input, output;
};

class ConverterBatches : public ::testing::TestWithParam<BatchCase> {};

// Batches of 10 wood for 5 gold bars.
TEST_P(ConverterBatches, SellsWholeBatchesAndAtLeastOne) {
    LootConverterParam param;
    param.m_inputLootCount = 10;
    param.m_outputLootCount = 5;
    int input = 0, output = 0;
    param.GetCountsByPercentage(GetParam().share, GetParam().have, input, output);
    EXPECT_EQ(input, GetParam().input);
    EXPECT_EQ(output, GetParam().output);
}

// Parts of a batch are dropped: 25 holds 2.5 batches and sells 2, and half of 35 is 17.5, which
// sells 1. Half of 15 is 7.5, less than a batch, yet one is still sold. The lambda gives each case
// its readable name.
INSTANTIATE_TEST_SUITE_P(LootConverterParam, ConverterBatches, ::testing::Values(
    BatchCase{"all_of_three_and_a_half", 35, 1.f, 30, 15},
    BatchCase{"half_of_three_and_a_half_is_one", 35, 0.5f, 10, 5},
    BatchCase{"all_of_two_and_a_half_is_two", 25, 1.f, 20, 10},
    BatchCase{"half_of_one_and_a_half_is_one", 15, 0.5f, 10, 5},
    BatchCase{"exactly_four_halved", 40, 0.5f, 20, 10}),
    [](const auto& i) { return std::string(i.param.name); });

// A converter zone at (10, 0, 0) selling 10 wood for 5 gold bars, its window with half, all and close buttons.
class ConverterTest : public testing::NpcZoneTestWorld {
protected:
    void SetUp() override {
        StartGameWithUI();
        std::string texts;
        for (const char* name : {"FullIn", "FullOut", "HalfIn", "HalfOut", "RvOut", "Header"}) {
            // Each entry begins with a comma because the texts are appended after the Close button
            // in the children list.
            texts += std::string(R"(, {"name": ")") + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
        }
        // The template has neither an animator nor a rewarded button, so a sale of all closes
        // through the UI manager, and the doubled sale is tested by calling Convert directly.
        AddTemplate("win/converter", R"({"object": {"name": "Converter", "components": [
            {"type": "RectTransform", "m_sizeDelta": [600, 400]},
            {"type": "UINpcLootConverter", "m_headerText": {"ref": "Header"},
             "m_buttonConvertHalf": {"ref": "Half"}, "m_buttonConvertAll": {"ref": "All"},
             "m_buttonClose": {"ref": "Close"},
             "m_txtFullWoodCount": {"ref": "FullIn"}, "m_txtFullGoldCount": {"ref": "FullOut"},
             "m_txtHalfWoodCount": {"ref": "HalfIn"}, "m_txtHalfGoldCount": {"ref": "HalfOut"},
             "m_txtRVGoldCount": {"ref": "RvOut"}}],
            "children": [{"name": "Half", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
                         {"name": "All", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
                         {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]})" +
                                             texts + "]}}");
        LoadNpcLevel(R"({"name": "Zone", "position": [10, 0, 0], "components": [
            {"type": "BoxCollider", "m_isTrigger": true, "m_center": [0, 1, 0], "m_size": [4, 2, 4]},
            {"type": "NpcWindowTrigger", "m_windowPrefab": "win/converter",
             "m_lootConverterParam": {"m_inputLootType": "Wood", "m_inputLootCount": 10, "m_outputLootType": "GoldBar",
                                      "m_outputLootCount": 5, "m_lootTargetTrans": {"ref": "Zone"}}}]})");
        Frames(2);
    }
    // Adds to what is already carried, so two calls in one test accumulate.
    void Carry(int wood) {
        Holder().AddLoot(LootType::Wood, wood, false, std::nullopt, std::nullopt, true, true);
    }
    UINpcLootConverter* Open() {
        // The zone stands at (10, 0, 0) and its box is centred one unit up, so this puts the
        // player at the middle of the trigger.
        Player().GetTransform().SetPosition({10, 1, 0});
        Frames(3);
        auto* window = dynamic_cast<UINpcLootConverter*>(UI().GetUIElement("win/converter"));
        // Null for a window that is missing, inactive or closing, so tests also call Open again to
        // ask whether the window is still open.
        return window && window->GetGameObject().ActiveSelf() && !window->IsClosing() ? window : nullptr;
    }
    // The child and its component are used unchecked, so the name must be one from the SetUp
    // template.
    std::string Text(UINpcLootConverter& w, const char* child) {
        return w.GetTransform().Find(child)->GetGameObject().GetComponent<engine::Text>()->GetText();
    }
    engine::Button& Button(UINpcLootConverter& w, const char* child) {
        return *w.GetTransform().Find(child)->GetGameObject().GetComponent<engine::Button>();
    }
    int Count(LootType type) { return Holder().GetLootCount(type); }
};

TEST_F(ConverterTest, ShowsWhatEachSaleGivesAndSellsHalfInWholeBatches) {
    Carry(35);
    UINpcLootConverter* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(*window, "Header"), "SELL YOUR WOOD");
    EXPECT_EQ(Text(*window, "FullIn") + "/" + Text(*window, "FullOut") + "/" + Text(*window, "RvOut"), "30/15/30");
    EXPECT_EQ(Text(*window, "HalfIn") + "/" + Text(*window, "HalfOut"), "10/5");

    Button(*window, "Half").Press();
    Frames(1);
    // Half of 35 sells one batch, leaving 35 - 10 = 25; the full offer then falls to two batches,
    // the 20 checked below.
    EXPECT_EQ(Count(LootType::Wood), 25);
    EXPECT_EQ(Count(LootType::GoldBar), 5);
    EXPECT_NE(Open(), nullptr) << "a half sale leaves the window open";
    EXPECT_EQ(Text(*window, "FullIn"), "20");
}

TEST_F(ConverterTest, TooLittleSellsNothingAndTwoAndAHalfBatchesSellExactlyTwo) {
    Carry(9);
    UINpcLootConverter* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->CanConvert());
    EXPECT_FALSE(Button(*window, "All").IsInteractable());
    // Called past the disabled button to show that Convert itself refuses 9 wood when a batch is
    // 10.
    window->Convert(1.f, 1);
    EXPECT_EQ(Count(LootType::Wood), 9);
    EXPECT_EQ(Count(LootType::GoldBar), 0);

    // 9 + 16 makes 25, or 2.5 batches: 20 wood goes for 10 gold bars and 5 wood stays.
    Carry(16);
    Frames(1);
    EXPECT_TRUE(Button(*window, "All").IsInteractable());
    Button(*window, "All").Press();
    Frames(1);
    EXPECT_EQ(Count(LootType::Wood), 5);
    EXPECT_EQ(Count(LootType::GoldBar), 10);
    EXPECT_EQ(Open(), nullptr) << "a sale of all closes the window";
}

TEST_F(ConverterTest, TheRewardedSaleGivesTwiceAndClosingAsksForItsInterstitial) {
    Carry(30);
    UINpcLootConverter* window = Open();
    ASSERT_NE(window, nullptr);
    // Keeps the sale of all from closing the window, so that the Close button below is what starts
    // the closing.
    window->m_closeWindowOnSell = false;
    window->Convert(1.f, 2);
    // Three batches give 15, doubled to 30 by the multiplier that a watched ad would pass.
    EXPECT_EQ(Count(LootType::GoldBar), 30);
    EXPECT_EQ(Count(LootType::Wood), 0);
    Button(*window, "Close").Press();
    Frames(1);
    ASSERT_FALSE(Pacing().requests.empty());
    // Looks at the latest request, so any made before the closing do not matter.
    EXPECT_EQ(Pacing().requests.back().placement, "inter_window_closed_npc_loot_converter");
    EXPECT_EQ(Pacing().reviewPrompts, 1);
}

class ConverterContent : public testing::NpcZoneTestWorld {};

TEST_F(ConverterContent, AZeroBatchIsALoadErrorNamingTheZone) {
    // Both required buttons point at the same child, which is enough to pass the window's template
    // check and leaves the zero batch as the error to find.
    AddTemplate("win/c", R"({"object": {"name": "C", "components": [{"type": "RectTransform"},
        {"type": "UINpcLootConverter", "m_buttonConvertHalf": {"ref": "B"}, "m_buttonConvertAll": {"ref": "B"}}],
        "children": [{"name": "B", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}})");
    const std::string error = ContentErrorOf("bad", R"({"object": {"name": "GoldSmith", "components": [
        {"type": "NpcWindowTrigger", "m_windowPrefab": "win/c", "m_lootConverterParam": {"m_inputLootCount": 0}}]}})");
    EXPECT_NE(error.find("object \"GoldSmith\": m_inputLootCount (one batch) must be above zero"), std::string::npos)
        << error;
}

}  // namespace
}  // namespace game
