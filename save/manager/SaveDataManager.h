#pragma once
// The owner of the run's save record: creates or loads it at start-up, writes it on request, and offers the
// operations the rest of the game uses on it. It is also the skin system's store, the settings store and the
// window manager's consent store.
//
// While a level with a ready player loot holder exists, the player's loot lives in that holder and the record's
// counts are refreshed only by Save; before that, loot operations act on the record itself.
//
// A save file that cannot be read is never overwritten: it is moved aside first, and if it cannot be moved this
// run does not save at all. What the player must know about (that, or a save that failed) is the notice.
//
// Sections: designer values · lifecycle · notice · loot · experience · skins · pets and level objects · worlds,
// rewards, time · consent and settings.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/time/Event.h"
#include "game/shared/LootType.h"
#include "game/shared/Reward.h"
#include "game/shared/SkinTable.h"
#include "game/shared/StatType.h"
#include "save/SaveData.h"
#include "save/SaveDataCodec.h"
#include "save/manager/IPrivacyPolicySaveData.h"
#include "save/manager/ISaveDataEnvironment.h"
#include "save/manager/ISettings.h"
#include "save/manager/ISkinSaveData.h"
#include "save/manager/ISkinUnlocks.h"
#include "save/manager/SaveDataTuning.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SaveDataManager final : public ISkinSaveData, public ISettings, public IPrivacyPolicySaveData {
public:
    static constexpr const char* kSaveFileName = "Tallowmere";
    static constexpr int kKeptUnreadableCopies = 3;   // "Tallowmere.dat.bad1" (newest) to ".bad3"

    static void Describe(engine::Fields<SaveDataManager>& f);
    engine::AssetRef<SkinTable> m_skinTable;
    int m_startGoldCount = 10;                  // gold of a new install

    // --- lifecycle
    // Not owned; set by the game manager before Load. Without one every Save is refused.
    void SetEnvironment(ISaveDataEnvironment* environment) { m_environment = environment; }
    void SetTuning(SaveDataTuning tuning) { m_tuning = std::move(tuning); }
    void SetSkinUnlocks(ISkinUnlocks* unlocks) { m_skinUnlocks = unlocks; }
    // Tests: the UTC clock, in ticks (BinaryDate).
    void SetUtcClock(std::function<int64_t()> clock) { m_utcNow = std::move(clock); }

    // The save file is "Tallowmere.dat" in the given folder (the persistent data folder); the record is new.
    void Create(const std::filesystem::path& persistentDataFolder);
    // Reads and repairs the record. A missing or unreadable file gives a new record (isNewInstall); an
    // unreadable one (damaged, no read access, a folder, a link, a FIFO...) is first renamed to a kept copy
    // beside it; if that fails, saving is refused for the run.
    void Load(bool& isNewInstall);
    void ResetSaveData();
    // Writes the record once the game is initialised and the player's loot holder is ready (else does nothing):
    // the holder's counts and stack, the time, and the state of the level's constructions, loot miners and
    // buildings. True when the file was written. A failed write sets the notice; the next good one clears it.
    bool Save() override;
    bool IsSavingRefused() const { return m_savingRefused; }
    SaveData& Data() { return m_saveData; }
    const SaveData& Data() const { return m_saveData; }
    const std::filesystem::path& FilePath() const { return m_filePath; }
    bool IsPlayerLootHolderInitialized() const;

    // --- notice: what the player is told about the save, empty when all is well. A lasting notice stays until
    // a save succeeds (or for the whole run when saving is refused); the other kind is shown for a while.
    const std::string& NoticeText() const { return m_noticeText; }
    bool NoticeLasts() const { return m_noticeLasts; }
    engine::Event<>& OnNoticeChanged() { return m_onNoticeChanged; }

    // --- loot
    // Into the record before the player's holder is ready, through the holder afterwards (a negative value pays
    // out toward the holder's own position). ignoreLootLimit has no effect.
    void AddLoot(LootType lootType, int value, bool ignoreLootLimit);
    void AddCoins(int64_t value) override;
    int64_t GetCoins() const override;
    bool IsLootTypeVisible(LootType lootType) const;
    void AddLootTypeVisible(LootType lootType);

    // --- experience
    // Raises the player's level across as many levels as the experience pays for, and queues
    // Event_PlayerExpAdded; nothing (no event) with experience switched off or at the last level.
    void AddPlayerExp(int exp);
    float GetExpPercentage() const;
    int GetStatLevel(StatType statType) const;

    // --- skins
    const List<int>& GetUnlockSkinIndices() const override;
    void AddUnlockedSkinIndex(int skinIndex) override;
    void RemoveUnlockedSkinIndex(int skinIndex);
    int GetEquippedSkin(int category) const override;
    void SetEquippedSkin(int skinIndex) override;
    bool HasRoyalSkinEquipped() const;
    int GetRVWatchCount(int skinIndex) const override;
    void SetRVWatchCount(int skinIndex, int count) override;
    int GetNumLevelsCompleted() const override { return m_saveData.m_numCompletedLevels; }
    bool HasSeenSkinPopup(std::string_view skinName) const;
    void SetHasSeenSkinPopup(std::string_view skinName);

    // --- pets and level objects (first entry with the id, or null)
    PetSaveData* GetPetSaveData(std::string_view id);
    void SetPetSaveState(std::string_view id, PetSaveState state);
    const ConstructionSaveData* GetConstruction(std::string_view id) const;
    const LootMinerSaveData* GetLootMiner(std::string_view id) const;
    const BuildingSaveData* GetBuilding(std::string_view id) const;

    // --- worlds, rewards, time
    // World 0 always; another by the experience bar's level when worlds open by player level, else by the level of
    // the previous world's main building: its live level while it stands in the current level, else its saved one.
    bool IsMainLevelUnlocked(int mainLevelIndex) const;
    // Moves on whenever the record is replaced or takes the level objects' state (load, reset, save), so what
    // is derived from it need only be worked out again then.
    uint64_t RecordGeneration() const { return m_recordGeneration; }
    void GiveReward(const Reward& reward, std::string_view unlockSource);
    // 100-ns ticks since the last save (0 if never saved; negative if the clock went back).
    int64_t GetTimeSinceLastSave() const;
    // Adds unscaled seconds to the record's play time. The sum is kept in double precision (a float sum stops
    // growing by a frame's time after about 145 hours) and stored as the record's float.
    void AddPlayTime(double seconds);
    double PlayTime() const { return m_playTime; }   // seconds, all runs together

    // --- consent and settings
    bool HasSeenPrivacyPolicy() const override { return m_saveData.m_hasSeenPrivacyPolicy; }
    void SetHasSeenPrivacyPolicy(bool on) override { m_saveData.m_hasSeenPrivacyPolicy = on; }
    bool HasUserConsentAdvertising() const override { return m_saveData.m_hasConsentAdvertising; }
    void SetHasUserConsentAdvertising(bool on) override { m_saveData.m_hasConsentAdvertising = on; }
    bool HasUserConsentAnalytics() const override { return m_saveData.m_hasConsentAnalytics; }
    void SetHasUserConsentAnalytics(bool on) override { m_saveData.m_hasConsentAnalytics = on; }
    bool IsSfxOn() const override { return m_saveData.m_settings.sfxOn; }
    bool IsMusicOn() const override { return m_saveData.m_settings.musicOn; }
    bool IsVibrationOn() const override { return m_saveData.m_settings.vibration; }

private:
    ILootHolder* ReadyLootHolder() const;
    int NeededExp(int level) const;
    void SaveLevelObjects(engine::GameObject& level);
    void WarmUpSaving();
    void KeepUnreadableFile(const std::string& reason);
    void SetNotice(std::string text, bool lasts);

    ISaveDataEnvironment* m_environment = nullptr;
    uint64_t m_recordGeneration = 0;
    ISkinUnlocks* m_skinUnlocks = nullptr;
    SaveDataTuning m_tuning;
    std::function<int64_t()> m_utcNow;
    SaveData m_saveData;
    double m_playTime = 0;
    bool m_savingRefused = false;
    std::string m_noticeText;
    bool m_noticeLasts = false;
    engine::Event<> m_onNoticeChanged;
    std::filesystem::path m_folderPath;
    std::filesystem::path m_filePath;
    // Kept from one save to the next, so that saving in play takes nothing from the heap. The loot holder's
    // stack stays within its two limits, each at most 256.
    static constexpr int kMostStackedLoot = 512;
    SaveDataEncoder m_encoder;
    std::vector<LootType> m_stackScratch;
    std::vector<int> m_progressScratch;
};

}  // namespace game
