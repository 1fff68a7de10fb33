#pragma once
// Everything the game remembers between runs: the save record and the records nested in it, member for member
// as they are written to the file, in declaration order (which is their order in the file).
//
// References of the file map to std::optional: an absent list, a null string or a null entry of a list of
// records is nullopt. A new SaveData has every number 0, every flag false, every list absent and new Settings.

#include "save/List.h"
#include "save/PetSaveState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

static_assert(sizeof(int) == 4, "the record's ints are 32-bit");

struct Settings {
    bool sfxOn = true;
    bool musicOn = true;
    bool vibration = true;
    int graphicsQuality = 0;   // the engine's quality level

    bool operator==(const Settings&) const = default;
};

// The saved state of one construction, keyed by the UUID of its object in the level.
struct ConstructionSaveData {
    std::optional<std::string> id;
    std::optional<List<int>> progressCounts;   // paid into each loot requirement, in requirement order
    int upgradeLevel = 0;

    bool operator==(const ConstructionSaveData&) const = default;
};

struct LootMinerSaveData {
    std::optional<std::string> id;
    int upgradeLevel = 0;   // the miner's current level index
    int farmCount = 0;      // its produce counter

    bool operator==(const LootMinerSaveData&) const = default;
};

struct BuildingSaveData {
    std::optional<std::string> id;
    int upgradeLevel = 0;

    bool operator==(const BuildingSaveData&) const = default;
};

// One active buff: its strength and the seconds left.
struct BuffData {
    float value = 0;
    float timeLeft = 0;

    bool operator==(const BuffData&) const = default;
};

struct PetSaveData {
    std::optional<std::string> id;
    PetSaveState state = PetSaveState::Locked;

    bool operator==(const PetSaveData&) const = default;
};

struct SaveData {
    int m_levelIndex = 0;                                        // level last switched to; reset at every load
    int m_numCompletedLevels = 0;
    Settings m_settings;
    bool m_hasSeenPrivacyPolicy = false;
    bool m_hasConsentAnalytics = false;
    bool m_hasConsentAdvertising = false;
    std::optional<List<int>> m_lootTypeCounts;                   // by LootType: Wood, Stone, Gold, GoldBar
    std::optional<List<int>> m_lootTypeStack;                    // LootType of each stacked object, bottom first
    std::optional<List<std::optional<ConstructionSaveData>>> m_constructions;
    std::optional<List<std::optional<LootMinerSaveData>>> m_lootMiners;
    std::optional<List<std::optional<BuildingSaveData>>> m_buildings;
    std::int64_t m_timeLastSave = 0;                             // UTC binary date (ticks, bit 62 set); 0 = never
    float m_totalPlayTime = 0;                                   // seconds of unscaled time
    bool m_hasSeenReviewPrompt = false;
    std::optional<List<std::optional<BuffData>>> m_buffs;        // by BuffType; an empty slot is nullopt
    std::optional<List<int>> m_unlockSkinIndices;
    std::optional<List<int>> m_equippedSkins;                    // by skin category: Character, Weapon
    std::optional<List<int>> m_rvWatchCounts;                    // by skin index
    int m_playerLevel = 0;                                       // 0-based
    std::optional<List<int>> m_statLevels;                       // by StatType
    int m_lastPeacefulLevelIndex = 0;                            // reset at every load
    int m_dungeonLevelIndex = 0;
    int m_dungeonLevelCount = 0;
    std::optional<List<std::optional<PetSaveData>>> m_pets;
    int m_playerExp = 0;
    int m_gameplayStartCount = 0;
    std::optional<List<int>> m_lootTypesVisible;                 // LootTypes shown in the HUD, in order first shown
    std::optional<List<std::optional<std::string>>> m_skinPopupsSeen;   // skin names

    bool operator==(const SaveData&) const = default;
};

}  // namespace game
