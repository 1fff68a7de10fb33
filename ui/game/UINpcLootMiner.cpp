/*
 * Shows a loot miner's current level beside the gains of the next one, and upgrades it for loot or
 * for a watched ad. Enable has to supply the miner; until then Refresh returns early and no
 * upgrade is possible. Update calls Refresh each frame, which updates the buttons each time but
 * rebuilds the texts only when the miner's level differs from m_shownLevel. TryUpgrade pays and
 * UpgradeWithoutCost does not, and both end in Refresh so the new level shows at once.
 */
#include "ui/game/UINpcLootMiner.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/LootMiner.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/InterstitialPlacements.h"
#include "game/flow/LevelManager.h"
#include "game/shared/ILootHolder.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplateCheck.h"

namespace game {

namespace {

void SetMinerText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}
// For values that the window shows in more than one place; an empty list does nothing.
void SetMinerTexts(const std::vector<engine::Ref<engine::Text>>& texts, const std::string& value) {
    for (const auto& text : texts) SetMinerText(text, value);
}
std::string Bonus(int difference) { return "+" + std::to_string(difference); }
// Blank when the next level adds nothing: going from 3 to 5 gives "+2", from 3 to 3 an empty text,
// where Bonus would give "+0".
std::string BonusIfAny(int difference) { return difference > 0 ? Bonus(difference) : std::string(); }

void SetMinerIcon(const engine::Ref<engine::Image>& image, LootType type) {
    engine::Image* icon = image.Get();
    const GameManagerData* tuning = GameManager::Data();
    const auto index = static_cast<size_t>(type);
    if (!icon) return;
    // Without a matching icon the sprite is cleared rather than left, so the icon of a previous
    // miner or price does not linger.
    icon->SetSprite(tuning && type != LootType::Invalid && index < tuning->m_lootIconsByType.size()
                        ? tuning->m_lootIconsByType[index]
                        : engine::AssetRef<engine::Sprite>());
}

void ShowMinerObject(const engine::Ref<engine::GameObject>& object, bool shown) {
    // Compares first, so SetActive is called only when the state really changes.
    if (engine::GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace

// The strings are the keys that window templates use for these fields, so a renamed key has to be
// changed in the templates as well.
void UINpcLootMiner::Describe(engine::Fields<UINpcLootMiner>& f) {
    DescribeWindow(f);
    f("m_textCapacity", &UINpcLootMiner::m_textCapacity)("m_txtCapacityBonus", &UINpcLootMiner::m_txtCapacityBonus)(
        "m_textCountPerMinute", &UINpcLootMiner::m_textCountPerMinute)(
        "m_txtCountPerMinBonus", &UINpcLootMiner::m_txtCountPerMinBonus)(
        "m_textsMinionCount", &UINpcLootMiner::m_textsMinionCount)(
        "m_textsMinionCountBonus", &UINpcLootMiner::m_textsMinionCountBonus)(
        "m_textsLootValue", &UINpcLootMiner::m_textsLootValue)(
        "m_textsLootValueBonus", &UINpcLootMiner::m_textsLootValueBonus)(
        "m_textCurrentUpgradeLevel", &UINpcLootMiner::m_textCurrentUpgradeLevel)(
        "m_textUpgradeCost", &UINpcLootMiner::m_textUpgradeCost)("m_buildingName", &UINpcLootMiner::m_buildingName)(
        "m_imageFarmLootTypeIcon", &UINpcLootMiner::m_imageFarmLootTypeIcon)(
        "m_imageUpgradeCostLootTypeIcon", &UINpcLootMiner::m_imageUpgradeCostLootTypeIcon)(
        "m_enableIfMinionCamp", &UINpcLootMiner::m_enableIfMinionCamp)(
        "m_disableIfMinionCamp", &UINpcLootMiner::m_disableIfMinionCamp)("m_upgradeObj", &UINpcLootMiner::m_upgradeObj)(
        "m_buttonUpgrade", &UINpcLootMiner::m_buttonUpgrade)("m_rvButtonUpgrade", &UINpcLootMiner::m_rvButtonUpgrade)(
        "m_buttonClose", &UINpcLootMiner::m_buttonClose);
}

void UINpcLootMiner::Awake() {
    UIWindow::Awake();
    // Bound once to the window rather than to a miner: TryUpgrade reads m_param at the click, so
    // the same subscription serves whichever miner Enable set last.
    if (engine::Button* upgrade = m_buttonUpgrade.Get()) m_upgradeClicked = upgrade->OnClick.Subscribe([this] { TryUpgrade(); });
    if (engine::Button* close = m_buttonClose.Get()) {
        m_closeClicked = close->OnClick.Subscribe([this] {
            if (UIManager* manager = UIManager::InstanceBase()) manager->CloseUIElement(this);
        });
    }
}

void UINpcLootMiner::Enable(const UINpcLootMinerParam& param) {
    m_param = param;
    if (GameRewardedAdButton* rv = m_rvButtonUpgrade.Get()) {
        // Set up here and not in Awake, because StartClose destroys the rewarded button's setup
        // and the placement below depends on the miner, so each opening has to do it again.
        rv->Create([] {}, [this](bool watched) {
            if (watched) UpgradeWithoutCost();
        });
        const LootMiner* miner = m_param.lootMiner.Get();
        std::string placement = kRewardedPlacementFormat;
        // The format must contain "{0}", since replace throws when find returns npos. Without a
        // miner the name inserted is empty.
        placement.replace(placement.find("{0}"), 3, miner ? miner->m_uniqueNameForAnalytics : std::string());
        rv->placement = placement;
    }
    // Makes Refresh rebuild the texts even when the new miner is at the same level as the one
    // shown before.
    m_shownLevel = -1;
    Refresh();
}

// NextLevel is null at the last level, so this holds while a level remains, whatever the player
// carries.
bool UINpcLootMiner::CanUpgradeIgnoreCost() const {
    const LootMiner* miner = m_param.lootMiner.Get();
    return miner && miner->NextLevel();
}

// Fills the price even when it returns false because the player carries too little. Without a next
// level the cost is 0 and the kind Invalid; lootHolder is set in both cases and may be null.
bool UINpcLootMiner::CanUpgrade(int& cost, LootType& lootType, ILootHolder*& lootHolder) const {
    LevelManager* level = LevelManager::Instance();
    lootHolder = level ? level->PlayerLootHolder() : nullptr;
    const LootMiner* miner = m_param.lootMiner.Get();
    const LootMinerLevel* next = miner ? miner->NextLevel() : nullptr;
    if (!next) {
        cost = 0;
        lootType = LootType::Invalid;
        return false;
    }
    lootType = next->m_upgradeLootType;
    cost = next->m_upgradeCost;
    // Carrying exactly the price is enough: with a cost of 9, 9 passes and 8 does not.
    return lootHolder && lootHolder->GetLootCount(lootType) >= cost;
}

bool UINpcLootMiner::TryUpgrade() {
    int cost = 0;
    LootType type = LootType::Invalid;
    ILootHolder* holder = nullptr;
    // Success means that both the miner and the holder exist, so they are used below without
    // checks. The price is held in locals, as after Upgrade the miner's next level is a different
    // one.
    if (!CanUpgrade(cost, type, holder)) return false;
    LootMiner* miner = m_param.lootMiner.Get();
    // Without a target of its own in the parameters, the payment goes to the miner's object.
    engine::GameObject* target = m_param.m_lootTargetTrans ? m_param.m_lootTargetTrans.Get() : &miner->GetGameObject();
    holder->RemoveLoot(type, cost, m_param.m_lootTargetLocalOffset, &target->GetTransform());
    miner->Upgrade(false);
    // Asked for after a paid upgrade only; UpgradeWithoutCost, which follows a watched ad, makes
    // no such request.
    if (IAdPacing* pacing = GameManager::AdPacing()) pacing->ShowNowOrNever(InterstitialPlacements::kLootMinerUpgraded);
    Refresh();
    return true;
}

bool UINpcLootMiner::UpgradeWithoutCost() {
    // Checked again when the ad ends, since the miner may have reached its last level after the
    // button was pressed.
    if (!CanUpgradeIgnoreCost()) return false;
    m_param.lootMiner.Get()->Upgrade(true);
    Refresh();
    return true;
}

void UINpcLootMiner::Update() {
    UIWindow::Update();
    Refresh();
}

void UINpcLootMiner::Refresh() {
    const LootMiner* miner = m_param.lootMiner.Get();
    if (!miner) return;
    // Comes before the level check because the carried loot can change while the level stays the
    // same, and the upgrade button depends on it.
    RefreshButtons();
    if (miner->LevelIndex() == m_shownLevel) return;
    m_shownLevel = miner->LevelIndex();
    const LootMinerLevel& current = miner->CurrentLevel();
    SetMinerIcon(m_imageFarmLootTypeIcon, miner->m_farmLootType);
    SetMinerText(m_textCapacity, std::to_string(current.m_capacity));
    SetMinerText(m_textCountPerMinute, std::to_string(current.m_countPerMinute));
    SetMinerTexts(m_textsLootValue, std::to_string(current.m_minionLootValueAdd));
    SetMinerTexts(m_textsMinionCount, std::to_string(current.m_minionCount));
    SetMinerText(m_buildingName, miner->m_buildingName);
    // The two objects are shown in turn, so a template can hold one layout for minion camps and
    // another for the rest.
    ShowMinerObject(m_enableIfMinionCamp, miner->IsMinionCamp());
    ShowMinerObject(m_disableIfMinionCamp, !miner->IsMinionCamp());
    if (const LootMinerLevel* next = miner->NextLevel()) {
        SetMinerText(m_textUpgradeCost, std::to_string(next->m_upgradeCost));
        SetMinerIcon(m_imageUpgradeCostLootTypeIcon, next->m_upgradeLootType);
        // Bonuses are the next level's value less the current one: a capacity going from 10 to 15
        // shows "+5".
        SetMinerText(m_txtCapacityBonus, Bonus(next->m_capacity - current.m_capacity));
        SetMinerText(m_txtCountPerMinBonus, Bonus(next->m_countPerMinute - current.m_countPerMinute));
        SetMinerTexts(m_textsMinionCountBonus, BonusIfAny(next->m_minionCount - current.m_minionCount));
        SetMinerTexts(m_textsLootValueBonus, BonusIfAny(next->m_minionLootValueAdd - current.m_minionLootValueAdd));
        ShowMinerObject(m_upgradeObj, true);
    } else {
        // At the last level there is nothing to subtract from, so the price and all bonuses read
        // "MAX" and the upgrade group is hidden.
        for (const auto* text : {&m_textUpgradeCost, &m_txtCapacityBonus, &m_txtCountPerMinBonus}) SetMinerText(*text, "MAX");
        SetMinerTexts(m_textsMinionCountBonus, "MAX");
        SetMinerTexts(m_textsLootValueBonus, "MAX");
        SetMinerIcon(m_imageUpgradeCostLootTypeIcon, LootType::Invalid);
        ShowMinerObject(m_upgradeObj, false);
    }
    // The level index starts at 0 and the text at 1, so index 0 reads "LVL 1".
    SetMinerText(m_textCurrentUpgradeLevel, "LVL " + std::to_string(m_shownLevel + 1));
}

void UINpcLootMiner::RefreshButtons() {
    int cost = 0;
    LootType type = LootType::Invalid;
    ILootHolder* holder = nullptr;
    const bool canUpgrade = CanUpgrade(cost, type, holder);
    if (engine::Button* upgrade = m_buttonUpgrade.Get()) upgrade->SetInteractable(canUpgrade);
    // The rewarded button ignores the price and stays usable for a player who carries too little.
    if (GameRewardedAdButton* rv = m_rvButtonUpgrade.Get()) rv->SetInteractable(CanUpgradeIgnoreCost());
}

void UINpcLootMiner::StartClose(FinalAction finalAction) {
    if (!IsClosing()) {
        // Undoes the Create made in Enable. The IsClosing check keeps this and the requests below
        // to the first call, as the base call that starts the closing comes last.
        if (GameRewardedAdButton* rv = m_rvButtonUpgrade.Get()) rv->Destroy();
        if (IAdPacing* pacing = GameManager::AdPacing()) {
            pacing->ShowNowOrNever(InterstitialPlacements::kWindowClosedNpcLootMiner);
            pacing->ShowReviewPromptIfAllowed();
        }
    }
    UIWindow::StartClose(finalAction);
}

std::string UINpcLootMiner::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    // Both upgrade buttons are required here, the rewarded one included; the other references are
    // checked for null where they are used.
    return UITemplateCheck::FirstUnset({{"m_buttonUpgrade", UITemplateCheck::IsSet(m_buttonUpgrade)},
                                        {"m_rvButtonUpgrade", UITemplateCheck::IsSet(m_rvButtonUpgrade)}});
}

}  // namespace game
