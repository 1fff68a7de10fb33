/*
 * Keeps one stat row in step with the save and the player's gold. Refresh is meant to be called
 * every frame and compares the level and affordability with what it last showed; a new level
 * rewrites the texts, and a change in either updates the two buttons. The rules themselves come
 * from the static methods of UINpcPlayerUpgrade, so the row holds no upgrade state of its own,
 * only the cache of what is on screen. Problem checks the row's content settings.
 */
#include "ui/game/UINpcPlayerUpgradeStat.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/shared/StatFormat.h"
#include "ui/framework/UITemplateCheck.h"
#include "ui/game/HUD.h"
#include "ui/game/UINpcPlayerUpgrade.h"

namespace game {

namespace {

// Skips the call when the object is already in the wanted state, and accepts null for unset
// references.
void ShowIfDiffers(engine::GameObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

// The two cached shown values are left out, as they are runtime state and not content.
void UINpcPlayerUpgradeStat::Describe(engine::Fields<UINpcPlayerUpgradeStat>& f) {
    using S = UINpcPlayerUpgradeStat;
    f("statType", &S::statType)("statFormatType", &S::statFormatType)("m_levelFormat", &S::m_levelFormat)(
        "textCurrentLevel", &S::textCurrentLevel)("textCurrentValue", &S::textCurrentValue)(
        "textBonusValue", &S::textBonusValue)("m_visualStatMultiplier", &S::m_visualStatMultiplier)(
        "upgradeObj", &S::upgradeObj)("textUpgradeCost", &S::textUpgradeCost)("buttonUpgrade", &S::buttonUpgrade)(
        "rvButtonUpgrade", &S::rvButtonUpgrade)("m_statProgressImage", &S::m_statProgressImage);
}

void UINpcPlayerUpgradeStat::Invalidate() {
    // -1 is neither a level nor a 0 or 1, so both comparisons in Refresh fail and everything is
    // written again.
    m_shownLevel = -1;
    m_shownAffordable = -1;
}

void UINpcPlayerUpgradeStat::Refresh() {
    engine::Button* button = buttonUpgrade.Get();
    // Returns before the cache is touched, so a row that was hidden catches up on the first
    // refresh after its button shows.
    if (!button || !button->GetGameObject().ActiveSelf()) return;
    const int level = UINpcPlayerUpgrade::GetStatLevel(statType);
    if (level != m_shownLevel) {
        WriteTexts(level);
        m_shownLevel = level;
        // Forces the button pass below even if affordability stays the same. When a free upgrade
        // reaches the last level, the row is unaffordable before and after, yet the ad button must
        // now disappear.
        m_shownAffordable = -1;
    }
    int cost = 0;
    ILootHolder* holder = nullptr;
    const bool affordable = UINpcPlayerUpgrade::CanUpgrade(statType, cost, holder);
    if (static_cast<int>(affordable) == m_shownAffordable) return;
    m_shownAffordable = affordable;
    // Tells the two reasons for not being affordable apart: with a next level the ad takes over
    // from the buy button, and at the last level neither is offered.
    const bool hasNext = UINpcPlayerUpgrade::CanUpgradeIgnoreCost(statType);
    if (button->m_interactable != (hasNext && affordable)) button->SetInteractable(hasNext && affordable);
    // The ad is offered while the gold is missing.
    if (GameRewardedAdButton* rv = rvButtonUpgrade.Get()) ShowIfDiffers(&rv->GetGameObject(), hasNext && !affordable);
}

void UINpcPlayerUpgradeStat::WriteTexts(int level) {
    const GameManagerData* tuning = GameManager::Data();
    if (!tuning) return;
    const std::optional<float> current = tuning->GetStatValue(statType, level);
    const std::optional<float> next = tuning->GetStatValue(statType, level + 1);
    // Levels are stored from 0 and shown from 1, so a fresh stat reads as level 1.
    if (engine::Text* text = textCurrentLevel.Get()) text->SetText(FormatLevelText(m_levelFormat, level + 1));
    // The empty check also keeps the division below from dividing by zero. With 5 levels, stored
    // level 1 fills 2/5, or 0.4, and the last one, 4, fills the bar.
    if (engine::Image* progress = m_statProgressImage.Get(); progress && !tuning->m_playerStatsByLevel.empty()) {
        progress->SetFillAmount(static_cast<float>(level + 1) / static_cast<float>(tuning->m_playerStatsByLevel.size()));
    }
    if (engine::Text* text = textCurrentValue.Get(); text && current) {
        text->SetText(FormatStatValue(statFormatType, *current, m_visualStatMultiplier));
    }
    ShowIfDiffers(upgradeObj.Get(), next.has_value());
    if (engine::Text* text = textBonusValue.Get()) {
        text->SetText(current && next ? FormatStatBonus(statFormatType, *current, *next, m_visualStatMultiplier) : "MAX");
    }
    if (engine::Text* text = textUpgradeCost.Get()) {
        // Whether to show MAX depends on the next value and not on the cost, because a cost of 0
        // can also come from a short cost table.
        text->SetText(next ? std::to_string(UINpcPlayerUpgrade::GetUpgradeCost(statType)) : std::string("MAX"));
    }
}

std::string UINpcPlayerUpgradeStat::Problem() const {
    const int type = static_cast<int>(statType);
    if (type < 0 || type >= kStatTypeCount) return "statType: expected one of the five stats";
    if (m_visualStatMultiplier < 1) return "m_visualStatMultiplier: expected at least 1";
    // The level text and the progress image are not listed, since they are optional and tested
    // before each use.
    return UITemplateCheck::FirstUnset({{"textCurrentValue", UITemplateCheck::IsSet(textCurrentValue)},
                                        {"textBonusValue", UITemplateCheck::IsSet(textBonusValue)},
                                        {"upgradeObj", UITemplateCheck::IsSet(upgradeObj)},
                                        {"textUpgradeCost", UITemplateCheck::IsSet(textUpgradeCost)},
                                        {"buttonUpgrade", UITemplateCheck::IsSet(buttonUpgrade)},
                                        {"rvButtonUpgrade", UITemplateCheck::IsSet(rvButtonUpgrade)}});
}

}  // namespace game
