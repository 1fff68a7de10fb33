#pragma once
// A loot miner's window: what its level holds and makes (and, for a camp, its minions), what the next level adds
// and costs, upgrading with loot or through a rewarded ad ("rv_loot_miner_upgrade_" + the miner's analytics
// name), "MAX" everywhere at the last level. Texts are rewritten when the level or the miner changes; the buttons
// follow what the player carries each frame. Closing asks for its interstitial and the review prompt.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/shared/LootType.h"
#include "ui/framework/UIWindow.h"
#include "ui/game/INpcWindow.h"
#include "ui/game/UINpcLootMinerParam.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameRewardedAdButton;
class ILootHolder;
class LootMiner;

class UINpcLootMiner final : public UIWindow, public INpcWindow {
public:
    static void Describe(engine::Fields<UINpcLootMiner>& f);
    engine::Ref<engine::Text> m_textCapacity;
    engine::Ref<engine::Text> m_txtCapacityBonus;
    engine::Ref<engine::Text> m_textCountPerMinute;
    engine::Ref<engine::Text> m_txtCountPerMinBonus;
    std::vector<engine::Ref<engine::Text>> m_textsMinionCount;
    std::vector<engine::Ref<engine::Text>> m_textsMinionCountBonus;
    std::vector<engine::Ref<engine::Text>> m_textsLootValue;
    std::vector<engine::Ref<engine::Text>> m_textsLootValueBonus;
    engine::Ref<engine::Text> m_textCurrentUpgradeLevel;
    engine::Ref<engine::Text> m_textUpgradeCost;
    engine::Ref<engine::Text> m_buildingName;
    engine::Ref<engine::Image> m_imageFarmLootTypeIcon;
    engine::Ref<engine::Image> m_imageUpgradeCostLootTypeIcon;
    engine::Ref<engine::GameObject> m_enableIfMinionCamp;
    engine::Ref<engine::GameObject> m_disableIfMinionCamp;
    engine::Ref<engine::GameObject> m_upgradeObj;
    engine::Ref<engine::Button> m_buttonUpgrade;
    engine::Ref<GameRewardedAdButton> m_rvButtonUpgrade;
    engine::Ref<engine::Button> m_buttonClose;   // optional

    static constexpr const char* kRewardedPlacementFormat = "rv_loot_miner_upgrade_{0}";

    NpcWindowType GetNpcWindowType() const override { return NpcWindowType::LootMiner; }

    void Enable(const UINpcLootMinerParam& param);
    const UINpcLootMinerParam& Param() const { return m_param; }
    bool CanUpgrade(int& cost, LootType& lootType, ILootHolder*& lootHolder) const;
    bool CanUpgradeIgnoreCost() const;
    bool TryUpgrade();
    bool UpgradeWithoutCost();

    void Awake() override;
    void Update() override;
    void StartClose(FinalAction finalAction) override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void Refresh();
    void RefreshButtons();

    UINpcLootMinerParam m_param;
    int m_shownLevel = -1;
    engine::Subscription m_upgradeClicked;
    engine::Subscription m_closeClicked;
};

}  // namespace game
