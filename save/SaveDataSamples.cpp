/*
 * Builds one big save record from fixed numbers and loop indices. Nothing depends on a clock or on
 * random values, so each call gives the same record. The level indices and the advertising consent
 * are not set and keep their defaults.
 */
#include "save/SaveDataSamples.h"

#include <string>

namespace game {

SaveData MakeLargeSaveData() {
    SaveData d;
    d.m_numCompletedLevels = 37;
    d.m_settings = {true, false, true, 2};
    d.m_hasSeenPrivacyPolicy = true;
    d.m_hasConsentAnalytics = true;
    d.m_lootTypeCounts = List<int> {123456, 98765, 4321000, 77};
    // The list members are optional, so each must be created before Add can be called through it.
    d.m_lootTypeStack.emplace();
    for (int i = 0; i < 40; ++i) d.m_lootTypeStack->Add(i % 4);
    d.m_constructions.emplace();
    for (int i = 0; i < 200; ++i) {
        ConstructionSaveData c;
        c.id = "construction-" + std::to_string(i) + "-2f9c1e7a-55d3-4b0e-9a61-" + std::to_string(100000 + i);
        // The last construction (i = 199) gets {1990, 996, 3, 250}.
        c.progressCounts = List<int> {i * 10, i * 5 + 1, i % 7, 250};
        c.upgradeLevel = i % 3;
        // Moving is fine because c is built anew on each pass.
        d.m_constructions->Add(std::move(c));
    }
    d.m_lootMiners.emplace();
    for (int i = 0; i < 100; ++i) {
        d.m_lootMiners->Add(LootMinerSaveData {"miner-" + std::to_string(i) + "-c41d7f20", i % 5, i * 13});
    }
    d.m_buildings.emplace();
    for (int i = 0; i < 100; ++i) d.m_buildings->Add(BuildingSaveData {"building-" + std::to_string(i) + "-8e02aa31", i % 6});
    d.m_timeLastSave = 0x48dcb2a4f1c21a30;   // a UTC binary date: bit 62 set
    d.m_totalPlayTime = 183245.75f;
    d.m_hasSeenReviewPrompt = true;
    d.m_buffs = List<std::optional<BuffData>> {BuffData {0.5f, 12.25f}, BuffData {1.f, 3.f}, BuffData {1.f, 0.5f},
                                               BuffData {2.f, 30.f}};
    d.m_unlockSkinIndices.emplace();
    for (int i = 0; i < 60; ++i) d.m_unlockSkinIndices->Add(i);
    // Both lie within the 60 unlocked skins, 0 to 59.
    d.m_equippedSkins = List<int> {12, 47};
    d.m_rvWatchCounts.emplace();
    // One count per skin, which makes this a table of 100 skins.
    for (int i = 0; i < 100; ++i) d.m_rvWatchCounts->Add(i % 4);
    d.m_playerLevel = 41;
    d.m_statLevels = List<int> {9, 8, 7, 9, 6};
    d.m_dungeonLevelIndex = 6;
    d.m_dungeonLevelCount = 19;
    d.m_pets.emplace();
    for (int i = 0; i < 50; ++i) {
        // Cycles through the state numbers 0, 1 and 2.
        d.m_pets->Add(PetSaveData {"pet-" + std::to_string(i), PetSaveState(i % 3)});
    }
    d.m_playerExp = 1730;
    d.m_gameplayStartCount = 412;
    d.m_lootTypesVisible = List<int> {0, 1, 2, 3};
    d.m_skinPopupsSeen.emplace();
    for (int i = 0; i < 40; ++i) d.m_skinPopupsSeen->Add("Skin_" + std::to_string(i));
    return d;
}

}  // namespace game
