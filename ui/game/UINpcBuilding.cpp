/*
 * Lets the player pay loot to upgrade one building, with the camera turned to that building while
 * the window is open. Create binds the building and resets the shown values; Refresh then runs
 * every frame and rewrites only what differs from them. An upgrade takes the cost from the
 * player's loot holder before raising the building. StartClose gives the camera back to the
 * player.
 */
#include "ui/game/UINpcBuilding.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/CameraMovement.h"
#include "game/characters/CameraScreenShake.h"   // completes the type CameraMovement.h returns inline
#include "game/economy/BuildingTrigger.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "game/shared/ILootHolder.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplateCheck.h"

#include <string>

namespace game {
namespace {

ILootHolder* BuildingPlayerHolder() {
    const LevelManager* level = LevelManager::Instance();
    return level ? level->PlayerLootHolder() : nullptr;
}

// The camera is searched for among the level object's children; without a level there is none, and
// callers must handle null.
CameraMovement* BuildingLevelCamera() {
    LevelManager* level = LevelManager::Instance();
    return level ? level->GetGameObject().GetComponentInChildren<CameraMovement>() : nullptr;
}

// Replaces only the first {0}: "LEVEL {0}" with 3 gives "LEVEL 3". A format without {0} comes back
// unchanged.
std::string WithFirstArgument(const std::string& format, int value) {
    std::string text = format;
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(value));
    return text;
}

}  // namespace

void UINpcBuilding::Describe(engine::Fields<UINpcBuilding>& f) {
    DescribeWindow(f);
    f("m_imageCostLootType", &UINpcBuilding::m_imageCostLootType)("m_textCost", &UINpcBuilding::m_textCost)
     ("m_textCurrentUpgradeLevel", &UINpcBuilding::m_textCurrentUpgradeLevel)
     ("m_buildingName", &UINpcBuilding::m_buildingName)("m_buttonUpgrade", &UINpcBuilding::m_buttonUpgrade)
     ("m_buttonClose", &UINpcBuilding::m_buttonClose)("m_upgradeObj", &UINpcBuilding::m_upgradeObj)
     ("m_levelFormat", &UINpcBuilding::m_levelFormat);
}

void UINpcBuilding::Awake() {
    UIWindow::Awake();
    if (engine::Button* upgrade = m_buttonUpgrade.Get()) {
        m_upgradeClicked = upgrade->OnClick.Subscribe([this] { OnClickedUpgrade(); });
    }
    if (engine::Button* close = m_buttonClose.Get()) m_closeClicked = close->OnClick.Subscribe([this] { OnClickedClose(); });
}

void UINpcBuilding::Create(BuildingTrigger& building) {
    m_building = &building;
    // Forces the next Refresh to write everything for the new building. The -1 differs from levels
    // and costs of 0 and up, and also from the -2 that stands for no further upgrade, so a fully
    // upgraded building is drawn too.
    m_shownLevel = m_shownCost = m_shownIcon = -1;
    Refresh();
    // Kept so that StartClose returns the same camera that was moved here.
    m_cameraMovement = BuildingLevelCamera();
    CameraMovement* camera = m_cameraMovement.Get();
    if (engine::GameObject* target = building.m_cameraTargetPoint.Get(); target && camera) {
        camera->SetTarget(*target, building.m_cameraSmoothTime);
    }
}

bool UINpcBuilding::CanUpgrade() const {
    const BuildingTrigger* building = m_building.Get();
    const BuildingState* next = building ? building->NextBuildingState() : nullptr;
    const ILootHolder* holder = BuildingPlayerHolder();
    // Having exactly the cost is enough: 50 loot pays for an upgrade of 50. No next state, no
    // building or no holder means no upgrade.
    return next && holder && holder->GetLootCount(building->m_costLootType) >= next->cost;
}

void UINpcBuilding::OnClickedUpgrade() {
    BuildingTrigger* building = m_building.Get();
    ILootHolder* holder = BuildingPlayerHolder();
    // Checked again on the click, since the button's state dates from the last Refresh. CanUpgrade
    // also guarantees that NextBuildingState is not null, which the next line relies on.
    if (!CanUpgrade() || !building || !holder) return;
    // Read before Upgrade, because the next state is a different one once the level has gone up.
    const int cost = building->NextBuildingState()->cost;
    holder->RemoveLoot(building->m_costLootType, cost, building->m_lootTargetLocalOffset, &building->LootTarget());
    building->Upgrade();
    if (IAdPacing* pacing = GameManager::AdPacing()) {
        pacing->ShowNowOrNever(kUpgradedPlacement);
        pacing->ShowReviewPromptIfAllowed();
    }
    // Shows the new level and cost at once instead of on the next frame.
    Refresh();
}

void UINpcBuilding::OnClickedClose() {
    UIManager* manager = UIManager::InstanceBase();
    if (manager && IsActiveAndEnabled() && !IsClosing()) manager->DeactivateUIElement(this);
}

void UINpcBuilding::StartClose(FinalAction finalAction) {
    // Only an open window that is not closing yet: the camera and the interstitial follow one close, once.
    const bool closesNow = IsActiveAndEnabled() && !IsClosing();
    UIWindow::StartClose(finalAction);
    if (!closesNow) return;
    if (CameraMovement* camera = m_cameraMovement.Get()) camera->SetTargetToPlayer();
    if (IAdPacing* pacing = GameManager::AdPacing()) pacing->ShowNowOrNever(kClosedPlacement);
}

void UINpcBuilding::Update() {
    UIWindow::Update();
    // Loot can change while the window is open, so the button has to follow it every frame.
    Refresh();
}

void UINpcBuilding::Refresh() {
    const BuildingTrigger* building = m_building.Get();
    if (!building) return;
    const int level = building->UpgradeLevel();
    const BuildingState* next = building->NextBuildingState();
    // With no next state this value still differs from the -1 set by Create, so the cost block
    // below runs once and writes the text.
    const int cost = next ? next->cost : -2;   // -2: "MAX"
    const int icon = Index(building->m_costLootType);
    if (icon != m_shownIcon) {
        m_shownIcon = icon;
        const GameManagerData* data = GameManager::Data();
        engine::Image* image = m_imageCostLootType.Get();
        if (image && data && icon >= 0 && icon < static_cast<int>(data->m_lootIconsByType.size())) {
            image->SetSprite(data->m_lootIconsByType[icon]);
        }
        // The name is written only when the icon index changes. Two buildings with the same loot
        // type therefore depend on the reset in Create to get the right name.
        if (engine::Text* name = m_buildingName.Get()) name->SetText(building->m_buildingName);
    }
    if (level != m_shownLevel) {
        m_shownLevel = level;
        // Levels count from 0 but are shown from 1: level 0 reads as 1.
        if (engine::Text* text = m_textCurrentUpgradeLevel.Get()) text->SetText(WithFirstArgument(m_levelFormat, level + 1));
    }
    if (cost != m_shownCost) {
        m_shownCost = cost;
        // The upgrade group is visible only while there is a next state to buy.
        if (engine::GameObject* group = m_upgradeObj.Get()) group->SetActive(next != nullptr);
        if (engine::Text* text = m_textCost.Get()) text->SetText(next ? std::to_string(cost) : std::string("MAX"));
    }
    // Not tied to a remembered value like the parts above: the answer depends on the player's
    // loot, which can change while level and cost stay the same.
    if (engine::Button* upgrade = m_buttonUpgrade.Get()) upgrade->SetInteractable(CanUpgrade());
}

std::string UINpcBuilding::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    // Refresh skips a missing reference silently, so an unset one is reported here by name.
    return UITemplateCheck::FirstUnset({{"m_imageCostLootType", UITemplateCheck::IsSet(m_imageCostLootType)},
                                        {"m_textCost", UITemplateCheck::IsSet(m_textCost)},
                                        {"m_textCurrentUpgradeLevel", UITemplateCheck::IsSet(m_textCurrentUpgradeLevel)},
                                        {"m_buildingName", UITemplateCheck::IsSet(m_buildingName)},
                                        {"m_buttonUpgrade", UITemplateCheck::IsSet(m_buttonUpgrade)},
                                        {"m_buttonClose", UITemplateCheck::IsSet(m_buttonClose)},
                                        {"m_upgradeObj", UITemplateCheck::IsSet(m_upgradeObj)}});
}

}  // namespace game
