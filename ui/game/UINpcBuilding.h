#pragma once
// The building window: the building's name, its level, the price of the next level with the cost kind's icon and
// the upgrade button, which is interactable only while the player carries the price. At the last level the price
// group is hidden and the price reads "MAX". While the window is open the camera looks at the building; closing
// it points the camera back at the player and asks for the window-closed interstitial. An upgrade pays the price
// toward the building, levels it up and asks for the upgrade interstitial and the review prompt.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/economy/BuildingTrigger.h"
#include "ui/framework/UIWindow.h"

#include <string>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class CameraMovement;

class UINpcBuilding final : public UIWindow {
public:
    static constexpr const char* kUpgradedPlacement = "inter_building_upgraded";
    static constexpr const char* kClosedPlacement = "inter_window_closed_npc_building";

    static void Describe(engine::Fields<UINpcBuilding>& f);
    engine::Ref<engine::Image> m_imageCostLootType;
    engine::Ref<engine::Text> m_textCost;
    engine::Ref<engine::Text> m_textCurrentUpgradeLevel;
    engine::Ref<engine::Text> m_buildingName;
    engine::Ref<engine::Button> m_buttonUpgrade;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::GameObject> m_upgradeObj;   // the price and the upgrade button
    std::string m_levelFormat = "LEVEL {0}";

    // Shows the building and points the camera at its camera target.
    void Create(BuildingTrigger& building);
    BuildingTrigger* Building() const { return m_building.Get(); }
    // The building can level up and the player carries the next level's price.
    bool CanUpgrade() const;
    void OnClickedUpgrade();
    void OnClickedClose();

    void Awake() override;
    void Update() override;
    void StartClose(FinalAction finalAction) override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void Refresh();

    engine::Ref<BuildingTrigger> m_building;
    engine::Ref<CameraMovement> m_cameraMovement;
    engine::Subscription m_upgradeClicked;
    engine::Subscription m_closeClicked;
    // What the texts show, so they are rebuilt only when it changes.
    int m_shownLevel = -1;
    int m_shownCost = -1;
    int m_shownIcon = -1;
};

}  // namespace game
