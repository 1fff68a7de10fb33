#pragma once
// The upgrade window of the player's stats, opened at its NPC or from the HUD: one row per stat it lists. A stat
// is raised one level for the gold of the next entry of the cost table, or for free by watching a rewarded ad,
// which the row offers while the gold is missing. Each upgrade goes out as Event_PlayerUpgrade; the new level
// counts at once, as the player's stats are read from the record's stat levels. A tap outside or the close button
// closes it; closing asks for the window-closed interstitial.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/StatType.h"
#include "ui/framework/UIWindow.h"
#include "ui/game/INpcWindow.h"
#include "ui/game/UINpcPlayerUpgradeStat.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
}

namespace game {

class ILootHolder;

class UINpcPlayerUpgrade final : public UIWindow, public INpcWindow {
public:
    static void Describe(engine::Fields<UINpcPlayerUpgrade>& f);
    std::vector<UINpcPlayerUpgradeStat> m_stats;
    engine::Ref<engine::Button> m_buttonClose;

    // --- the rules, for any caller (the HUD's badge asks them too)
    // The stat's upgrade level in the save record; 0 without a running game.
    static int GetStatLevel(StatType statType);
    // Gold to reach the stat's next level; 0 at the last level.
    static int GetUpgradeCost(StatType statType);
    static std::optional<float> GetNextStatValue(StatType statType);
    static bool CanUpgradeIgnoreCost(StatType statType);
    // True when the stat has a next level and the level's player holds its cost in gold; cost is 0 without a
    // next level, and lootHolder the level's player holder (or null).
    static bool CanUpgrade(StatType statType, int& cost, ILootHolder*& lootHolder);

    // --- the window
    bool TryUpgrade(StatType statType);
    bool UpgradeWithoutCost(StatType statType);
    void SendUpgradeEvent(StatType statType, int newStatLevel, bool free);
    void OnClickedClose();

    NpcWindowType GetNpcWindowType() const override { return NpcWindowType::PlayerUpgrade; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void StartClose(FinalAction finalAction) override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void Refresh();

    std::vector<engine::Subscription> m_upgradeClicked;
    engine::Subscription m_closeClicked;
};

// The stat's name as the upgrade event carries it: "movementspeed", "lootvalue", ...
std::string UpgradeStatName(StatType statType);

}  // namespace game
