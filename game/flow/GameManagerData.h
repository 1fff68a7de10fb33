#pragma once
// The game-wide tuning data asset ("GameManagerData"): feature switches, delays, ranges, the player's experience
// and stat tables, the world-unlock table, chest rooms, pets, buffs, loot templates and icons, farm tools.
// Nothing changes it at run time. Link checks the tables against each other and against the enumerations when
// content loads, so a broken asset stops the game before it starts.
//
// Sections: nested records · the asset · lookups.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/ui/Sprite.h"
#include "game/shared/CameraScreenShakeParams.h"
#include "game/shared/FarmParam.h"
#include "game/shared/FarmToolType.h"
#include "game/shared/Reward.h"
#include "game/shared/StatType.h"
#include "game/shared/Stats.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct DecodeContext;
}

namespace game {

// ------------------------------------------------------------------------------------------------ nested records

// One world of the main map. Entry i > 0 is opened by entry i − 1's main building (or by player level).
struct MainLevelData {
    static void Describe(engine::Fields<MainLevelData>& f);
    std::string mainBuildingUUID;              // the UUID of this world's main building
    int unlockConditionMinMainBuildingLevel = 0;   // upgrade level the previous world's main building needs
    int unlockConditionMinPlayerLevel = 0;          // 1-based, when worlds unlock by player level
};

struct ChestRoomData {
    static void Describe(engine::Fields<ChestRoomData>& f);
    int playerLevel = 0;                 // 1-based player level at whose level-up the room opens
    std::vector<Reward> chestRewards;    // one per chest

    // Exactly three rewards, none of them unset (a reward of type None).
    bool IsValid() const;
};

struct FarmToolParam {
    static void Describe(engine::Fields<FarmToolParam>& f);
    std::string name;
    FarmToolType toolType = FarmToolType::None;
    engine::AssetRef<engine::Sprite> toolIcon;
    FarmParam param;
};

struct SkinPopupTimeData {
    static void Describe(engine::Fields<SkinPopupTimeData>& f);
    std::string skinName;
    float playTime = 0;   // total play time (seconds) after which the pop-up may be offered
};

// ------------------------------------------------------------------------------------------------ the asset

struct GameManagerData {
    static void Describe(engine::Fields<GameManagerData>& f);
    bool m_lootCapacityEnabled = false;
    bool m_playerExpEnabled = false;
    bool m_playerExpToUnlockNewWorldEnabled = false;   // worlds open by player level instead of main buildings
    float m_winScreenDelay = 0;                        // seconds
    float m_damageTextEventDelay = 0.5f;               // seconds of game time before a non-lethal hit's number
    float m_reviveKillRadius = 5;                      // metres
    float m_reviveInvulnerableDuration = 3;            // seconds
    int m_goldOnWinRVMultiplier = 2;
    float m_minLoadingTime = 1;                        // seconds of real time a level switch lasts at least
    float m_rigidbodyDisableRange = 20;                // metres from the player
    float m_minionDestroyDisabledResourcesRange = 2;   // metres
    float m_minionDestroyDisabledResourcesDelay = 1;   // seconds
    float m_minionCollectDisabledLootRange = 3;        // metres
    engine::Color m_lootCollectedTextColor = engine::Color::White();
    float m_lootCollectedTextRandomOffset = 1;         // metres
    engine::Color m_expAddedTextColor {1, 0, 1, 1};
    engine::Vector3 m_expAddedTextOffset {0, 0.5f, 0};
    float m_expAddedTextRandomOffset = 0;              // metres
    float m_autoSaveTimeInterval = 60;                 // seconds of unscaled time
    float m_constructionDelayPayAfterUpgrade = 1;      // seconds
    float m_constructionDelayCameraReset = 3;          // seconds
    std::vector<SkinPopupTimeData> m_skinPopupTimes;
    int m_playerLevelCount = 10;                       // levels 0 .. count − 1
    std::vector<int> m_playerNeededExpPerLevel;        // entry k: experience from level k to k + 1
    std::vector<ChestRoomData> m_chestRooms;
    CameraScreenShakeParams m_screenShakePlayerTakeDamage;
    std::vector<engine::AssetRef<engine::Template>> m_petPrefabs;   // each root carries its pet id (m_id)
    float m_petMinRangeToTeleport = 5;                 // metres
    int m_vibrationLootConsumed = 0;                   // haptic kind 0..9
    int m_vibrationHit = 0;                            // haptic kind 0..9
    std::vector<engine::AssetRef<engine::Template>> m_buffTriggerPrefabs;   // by BuffType
    std::vector<engine::AssetRef<engine::Sprite>> m_buffIcons;              // by BuffType
    std::vector<float> m_buffChances;                  // by BuffType, 0..1 per resource destroyed
    std::vector<std::string> m_buffNames;              // by BuffType
    float m_rvGetBuffTimeIntervalMin = 5;              // seconds
    float m_rvGetBuffTimeIntervalMax = 5;              // seconds
    float m_rvGetBuffWindowDuration = 10;              // seconds
    float m_rvGetBuffWindowOffsetWorldSpace = 0;       // metres
    std::vector<Stats> m_playerStatsByLevel;           // row k: every stat at upgrade level k
    std::vector<int> m_playerUpgradeCostByLevel;       // entry k: gold to raise a stat to level k
    std::vector<MainLevelData> m_mainLevelDataArray;
    std::vector<engine::AssetRef<engine::Template>> m_lootPrefabsByType;   // by LootType
    std::vector<engine::AssetRef<engine::Sprite>> m_lootIconsByType;       // by LootType
    std::vector<FarmToolParam> m_farmToolParams;

    void Link(engine::DecodeContext& context);
    void LinkPetPrefabs(engine::DecodeContext& context) const;

    // --- lookups
    // The first tool of the type; none (with an error line) if there is none.
    const FarmToolParam* GetFarmToolByType(FarmToolType toolType) const;
    const FarmParam* GetFarmParamByToolType(FarmToolType toolType) const;
    // The stat's value at the upgrade level; none outside the table or for a type that is not a stat.
    std::optional<float> GetStatValue(StatType type, int level) const;
    bool IsLevelInRange(int level) const;
    bool IsLevelUpgradable(int level) const;
    // The first pet template whose root has a component with the string designer value m_id equal to id.
    const engine::Template* GetPetPrefab(std::string_view id) const;
    // The pet id of a pet template: the string m_id of the first component on its root that has one.
    static std::optional<std::string> PetIdOf(const engine::Template& prefab);
};

}  // namespace game
