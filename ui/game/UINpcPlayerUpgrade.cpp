/*
 * Holds the rules for raising a player stat and the window that applies them. The static rules
 * read the current level from the save and the costs and values from the tuning data, so they work
 * without an open window. A click on a row's buy button takes gold and a fully watched ad takes
 * none; both paths then store the new level in the save record, queue the upgrade event and
 * refresh the rows. The rows poll these same rules each frame, so a change made elsewhere also
 * shows up.
 */
#include "ui/game/UINpcPlayerUpgrade.h"

#include "ads/GameRewardedAdButton.h"
#include "core/EventManager.h"
#include "core/EventPool.h"
#include "core/Events.h"
#include "engine/content/EnumNames.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/InterstitialPlacements.h"
#include "game/flow/LevelManager.h"
#include "game/shared/ILootHolder.h"
#include "ui/framework/UIManager.h"

#include <cctype>

namespace game {

std::string UpgradeStatName(StatType statType) {
    std::string name(engine::EnumToName(statType));
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, and char may be signed.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void UINpcPlayerUpgrade::Describe(engine::Fields<UINpcPlayerUpgrade>& f) {
    DescribeWindow(f);
    f("m_stats", &UINpcPlayerUpgrade::m_stats)("m_buttonClose", &UINpcPlayerUpgrade::m_buttonClose);
}

// ---------------------------------------------------------------------------------------------- the rules

int UINpcPlayerUpgrade::GetStatLevel(StatType statType) {
    const GameManager* manager = GameManager::Instance();
    const int index = static_cast<int>(statType);
    // The range is checked before the save is asked, so an invalid stat reads as level 0.
    if (!manager || index < 0 || index >= kStatTypeCount) return 0;
    return manager->SaveManager().GetStatLevel(statType);
}

int UINpcPlayerUpgrade::GetUpgradeCost(StatType statType) {
    const GameManagerData* tuning = GameManager::Data();
    // The cost table is indexed by the level being reached: going from level 0 to 1 costs entry 1.
    // Past the end of the table the cost is 0, so a cost of 0 does not prove that there is no next
    // level; CanUpgradeIgnoreCost decides that.
    const int next = GetStatLevel(statType) + 1;
    if (!tuning || next < 0 || next >= static_cast<int>(tuning->m_playerUpgradeCostByLevel.size())) return 0;
    return tuning->m_playerUpgradeCostByLevel[next];
}

std::optional<float> UINpcPlayerUpgrade::GetNextStatValue(StatType statType) {
    const GameManagerData* tuning = GameManager::Data();
    return tuning ? tuning->GetStatValue(statType, GetStatLevel(statType) + 1) : std::nullopt;
}

bool UINpcPlayerUpgrade::CanUpgradeIgnoreCost(StatType statType) { return GetNextStatValue(statType).has_value(); }

// Both outputs are set before the first return, so they are defined even when the answer is false.
// Holding exactly the cost is enough: at a cost of 50, 50 gold passes and 49 does not.
bool UINpcPlayerUpgrade::CanUpgrade(StatType statType, int& cost, ILootHolder*& lootHolder) {
    const LevelManager* level = LevelManager::Instance();
    lootHolder = level ? level->PlayerLootHolder() : nullptr;
    cost = 0;
    if (!CanUpgradeIgnoreCost(statType)) return false;
    cost = GetUpgradeCost(statType);
    return lootHolder && lootHolder->GetLootCount(LootType::Gold) >= cost;
}

// ---------------------------------------------------------------------------------------------- the window

void UINpcPlayerUpgrade::Awake() {
    UIWindow::Awake();
    for (UINpcPlayerUpgradeStat& row : m_stats) {
        // Copied so the callbacks below can capture the stat by value; they run long after this
        // loop's row reference is gone.
        const StatType type = row.statType;
        if (GameRewardedAdButton* rv = row.rvButtonUpgrade.Get()) {
            rv->Create([] {}, [this, type](bool watched) {
                if (watched) UpgradeWithoutCost(type);
            });
        }
        if (engine::Button* button = row.buttonUpgrade.Get()) {
            m_upgradeClicked.push_back(button->OnClick.Subscribe([this, type] { TryUpgrade(type); }));
        }
    }
    if (engine::Button* close = m_buttonClose.Get()) {
        m_closeClicked = close->OnClick.Subscribe([this] { OnClickedClose(); });
    }
}

void UINpcPlayerUpgrade::OnEnable() {
    UIWindow::OnEnable();
    // Brings the rows up to date as the window is shown, without waiting for its first update.
    Refresh();
}

void UINpcPlayerUpgrade::Update() {
    UIWindow::Update();
    // Gold can change at any moment while the window is open, so the rows are asked every frame;
    // each skips the writes when nothing it shows has changed.
    Refresh();
}

void UINpcPlayerUpgrade::Refresh() {
    for (UINpcPlayerUpgradeStat& row : m_stats) row.Refresh();
}

bool UINpcPlayerUpgrade::TryUpgrade(StatType statType) {
    int cost = 0;
    ILootHolder* holder = nullptr;
    SaveData* record = GameManager::SaveRecord();
    // The record is checked before anything is paid, so gold is not taken when there is nowhere to
    // store the level. A true CanUpgrade also guarantees that holder is not null.
    if (!record || !CanUpgrade(statType, cost, holder)) return false;
    // The gold flies from the stack to the player itself.
    const LevelManager* level = LevelManager::Instance();
    engine::GameObject* player = level ? level->Player() : nullptr;
    holder->RemoveLoot(LootType::Gold, cost, engine::Vector3 {0.f, 0.f, 0.f}, player ? &player->GetTransform() : nullptr);
    // Read before the record is written. From level 2, entry 3 of the cost table was paid, the
    // record becomes 3 and the event carries 2 and 3.
    const int newLevel = GetStatLevel(statType) + 1;
    record->m_statLevels->Set(static_cast<int>(statType), newLevel);
    SendUpgradeEvent(statType, newLevel, false);
    Refresh();
    return true;
}

bool UINpcPlayerUpgrade::UpgradeWithoutCost(StatType statType) {
    SaveData* record = GameManager::SaveRecord();
    // Checked when the ad has ended, not when it was offered, so a stat that reached its last
    // level in between is not raised past it.
    if (!record || !CanUpgradeIgnoreCost(statType)) return false;
    const int newLevel = GetStatLevel(statType) + 1;
    record->m_statLevels->Set(static_cast<int>(statType), newLevel);
    SendUpgradeEvent(statType, newLevel, true);
    Refresh();
    return true;
}

void UINpcPlayerUpgrade::SendUpgradeEvent(StatType statType, int newStatLevel, bool free) {
    // The old level is derived from the new one, so callers must pass the level after a raise of
    // exactly one.
    EventManager::QueueEvent(MakeEvent<Event_PlayerUpgrade>(newStatLevel - 1, newStatLevel, UpgradeStatName(statType), free));
}

void UINpcPlayerUpgrade::OnClickedClose() {
    UIManager* manager = UIManager::InstanceBase();
    // A click while the window is already closing or disabled is ignored.
    if (manager && IsActiveAndEnabled() && !IsClosing()) manager->DeactivateUIElement(this);
}

void UINpcPlayerUpgrade::StartClose(FinalAction finalAction) {
    // Has to be read before the base call, which begins the closing. Repeated calls still reach
    // the base but ask for the interstitial only once.
    const bool first = !IsClosing();
    UIWindow::StartClose(finalAction);
    if (!first) return;
    if (IAdPacing* pacing = GameManager::AdPacing()) {
        pacing->ShowNowOrNever(InterstitialPlacements::kWindowClosedNpcPlayerUpgrade);
    }
}

std::string UINpcPlayerUpgrade::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    if (m_stats.empty()) return "m_stats: expected at least one stat row";
    for (size_t i = 0; i < m_stats.size(); ++i) {
        if (std::string problem = m_stats[i].Problem(); !problem.empty()) {
            return "m_stats/" + std::to_string(i) + "/" + problem;
        }
        // Each row is compared with those before it, so the later duplicate is reported: if rows 0
        // and 2 share a stat, the problem names m_stats/2 and points to m_stats/0.
        for (size_t j = 0; j < i; ++j) {
            if (m_stats[j].statType == m_stats[i].statType) {
                return "m_stats/" + std::to_string(i) + "/statType: " + std::string(engine::EnumToName(m_stats[i].statType)) +
                       " has a row already (m_stats/" + std::to_string(j) + ")";
            }
        }
    }
    return {};
}

}  // namespace game
