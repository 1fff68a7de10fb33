#pragma once
// The skin system: which skins are unlocked and which is equipped per category (kept in the save record through
// ISkinSaveData), and the ways to change that: unlock, buy with coins, unlock by repeated rewarded watches, the
// pool and price of the random unlock, equip. Unlocks and equips are queued on the event bus. One instance, on the
// game manager's object, created by the game manager's start-up right after the save record is loaded.
//
// Sections: designer values · start-up · queries · unlock and equip · random unlock · preview stage.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/flow/GameServices.h"
#include "game/shared/SkinTable.h"
#include "save/List.h"
#include "save/manager/ISkinUnlocks.h"

#include <string_view>
#include <vector>

namespace game {

class ISkinSaveData;
class ISettings;
class SkinPreviewCamera;
class SkinPreviewObject;

// The price of a random unlock in one category, by how many skins of the (category, sub-category) group are
// already unlocked, plus an amount per sub-category.
struct SkinUnlockRandomCosts {
    static void Describe(engine::Fields<SkinUnlockRandomCosts>& f);
    std::vector<int> m_unlockRandomCosts;                     // coins, by unlocked count of the group
    std::vector<int> m_unlockRandomCostToAddBySubCategory;    // coins, by sub-category; may be empty
};

class SkinSystem final : public engine::Component, public ISkinSystem, public ISkinUnlocks {
public:
    static void Describe(engine::Fields<SkinSystem>& f);
    engine::AssetRef<SkinTable> m_skinTable;
    engine::Ref<SkinPreviewObject> m_skinPreviewObject;   // optional
    engine::Ref<SkinPreviewCamera> m_skinPreviewCamera;   // optional
    int m_requiredLevelOffset = 0;                        // added wherever a required level is shown
    std::vector<SkinUnlockRandomCosts> m_unlockRandomCostsPerCategory;   // by SkinCategory

    static SkinSystem* Instance();

    // --- start-up
    void Create(ISkinSaveData& saveData, ISettings& settings, IAdMediationManager* ads) override;
    bool IsCreated() const { return m_saveData != nullptr; }
    ISettings* Settings() const { return m_settings; }
    IAdMediationManager* AdMediationManager() const { return m_adMediationManager; }

    // --- queries
    const SkinTable& Table() const { return *m_skinTable; }
    int SkinCount() const { return m_skinTable ? m_skinTable->SkinCount() : 0; }
    const SkinData& GetSkinData(int skinIndex) const { return m_skinTable->Get(skinIndex); }
    const engine::AssetRef<engine::Template>* GetSkinPrefab(int skinIndex) const;   // null outside the table
    bool HasUnlockedSkin(int skinIndex) const;
    int GetEquippedSkin(SkinCategory category) const;
    int64_t GetCoins() const;
    int GetNumLevelsCompleted() const;
    int GetRVWatchCount(int skinIndex) const;
    bool CanBuySkinWithCoins(int skinIndex) const;

    // Ascending skin indices; the arguments narrow them to a category and then a sub-category.
    std::vector<int> GetLockedSkinIndices() const;
    std::vector<int> GetLockedSkinIndices(SkinCategory category) const;
    std::vector<int> GetLockedSkinIndices(SkinCategory category, int subCategory) const;
    const List<int>& GetUnlockedSkinIndices() const;   // the saved list, in unlock order
    std::vector<int> GetUnlockedSkinIndices(SkinCategory category) const;
    std::vector<int> GetUnlockedSkinIndices(SkinCategory category, int subCategory) const;
    std::vector<int> GetTotalSkinIndices() const;
    std::vector<int> GetTotalSkinIndices(SkinCategory category) const;
    std::vector<int> GetTotalSkinIndices(SkinCategory category, int subCategory) const;

    // --- unlock and equip
    // Nothing for an index outside the table or a skin already unlocked; else saved and announced.
    void UnlockSkin(int skinIndex, std::string_view unlockSource) override;
    bool BuySkin(int skinIndex, std::string_view unlockSource);
    bool EquipSkin(int skinIndex) override;
    void AddRVWatchCount(int skinIndex, std::string_view unlockSource);
    // Coins paid for a random unlock (negative) or earned by a rewarded ad (positive, then saved).
    void AddCoins(int64_t value, bool save);

    // --- random unlock
    std::vector<int> GetSkinsForRandomUnlock(SkinCategory category, int subCategory) const;
    // The same into a list the caller keeps, so a window asking every frame allocates nothing.
    void GetSkinsForRandomUnlock(SkinCategory category, int subCategory, std::vector<int>& pool) const;
    bool HasSkinsToUnlockRandom(SkinCategory category, int subCategory) const;
    bool IsAbleToUnlockRandom(SkinCategory category, int subCategory) const;
    int GetCurrentUnlockRandomCost(SkinCategory category, int subCategory) const;

    // --- preview stage
    void SetSkinPreviewToCustom(int skinIndex);
    void SetSkinPreviewToSelectedInUnlockUI();

    bool m_isSkinUIActive = false;   // while the skin window is open
    int m_selectedSkinIndex = -1;    // the skin highlighted in the skin window

    void Awake() override;
    void OnDestroy() override;

private:
    bool IsRandomCandidate(int skinIndex, SkinCategory category, int subCategory) const;

    ISkinSaveData* m_saveData = nullptr;
    ISettings* m_settings = nullptr;
    IAdMediationManager* m_adMediationManager = nullptr;
};

}  // namespace game
