#pragma once
// A building the player levels up with one loot kind: a town hall, a quarry hall. Walking into its trigger volume
// opens the building window (level, price, upgrade); leaving closes it. Every level shows and hides scene objects
// of the building, later levels over earlier ones, so a higher level looks bigger. The level is saved by the save
// manager under the object's UUID; a world's main building opens the next world (SaveDataManager::
// IsMainLevelUnlocked reads it live).
//
// Sections: designer values · queries · levels · hooks · run-time state.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/economy/BuildingState.h"
#include "game/shared/LootType.h"
#include "save/manager/LevelObjectSaveState.h"

#include <string>
#include <vector>

namespace engine {
struct DecodeContext;
}

namespace game {

class UIElement;

class BuildingTrigger final : public engine::Component, public IBuildingSaveState {
public:
    static void Describe(engine::Fields<BuildingTrigger>& f);
    LootType m_costLootType = LootType::Wood;          // every level is paid in this kind
    engine::Ref<engine::GameObject> m_lootTargetTrans;  // where paid loot flies; empty: the building itself
    engine::Vector3 m_lootTargetLocalOffset {0.f};      // metres (world) added to the loot target's position
    engine::Ref<engine::GameObject> m_cameraTargetPoint;   // what the camera looks at while the window is open
    float m_cameraSmoothTime = 0.5f;                    // seconds
    std::vector<BuildingState> m_states;                // entry 0 is the starting level, its cost never charged
    std::string m_buildingName;                         // shown in the window
    std::string m_uniqueNameForAnalytics = "building_name_not_set";
    engine::Ref<engine::TextRenderer> m_levelText;      // optional world text " LVL n"
    int m_upgradeLevel = 0;                             // the level a new game starts at; index into m_states

    // No levels, a level outside them, a negative price or an unreal cost kind is refused.
    void Link(engine::DecodeContext& context);

    // --- queries
    int UpgradeLevel() const override { return m_upgradeLevel; }
    int LevelCount() const { return static_cast<int>(m_states.size()); }
    bool CanUpgrade() const { return m_upgradeLevel < LevelCount() - 1; }
    const BuildingState* CurrentBuildingState() const;   // m_buildingState
    const BuildingState* NextBuildingState() const;      // m_nextBuildingState: null at the last level
    // Where paid loot flies: the loot target's position plus the offset.
    engine::Transform& LootTarget() const;

    // --- levels
    // One level up: shows its objects and raises Event_BuildingUpgrade. Does nothing at the last level.
    void Upgrade();
    // Hides every level's objects to show, then applies levels 0 … m_upgradeLevel in order.
    void ApplyStates();
    static void SetBuildingStateActive(const BuildingState& state);

    // --- hooks
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void RestoreSavedLevel();

    engine::Ref<UIElement> m_window;   // the building window while this building opened it
};

}  // namespace game
