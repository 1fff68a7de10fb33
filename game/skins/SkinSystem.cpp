/*
 * Answers which skins are owned, worn, affordable or open to a random unlock, and carries out
 * purchases, unlocks and equips. Skin rows come from m_skinTable by index, while ownership, coins,
 * worn skins and watch counts live in the save data handed to Create, so Create has to run before
 * a change can take effect. Unlocking and equipping save what changed and then queue an event.
 * Skin components instead poll GetEquippedSkin through Instance. The preview stage is steered by
 * flags on its object and camera, which act on them in their own Update.
 */
#include "game/skins/SkinSystem.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "game/flow/GameConstants.h"
#include "game/shared/RegisteredInstance.h"
#include "game/skins/SkinPreviewCamera.h"
#include "game/skins/SkinPreviewObject.h"
#include "save/manager/ISkinSaveData.h"

#include <algorithm>
#include <memory>

namespace game {

void SkinUnlockRandomCosts::Describe(engine::Fields<SkinUnlockRandomCosts>& f) {
    f("m_unlockRandomCosts", &SkinUnlockRandomCosts::m_unlockRandomCosts)(
        "m_unlockRandomCostToAddBySubCategory", &SkinUnlockRandomCosts::m_unlockRandomCostToAddBySubCategory);
}

void SkinSystem::Describe(engine::Fields<SkinSystem>& f) {
    f("m_skinTable", &SkinSystem::m_skinTable)("m_skinPreviewObject", &SkinSystem::m_skinPreviewObject)(
        "m_skinPreviewCamera", &SkinSystem::m_skinPreviewCamera)("m_requiredLevelOffset",
                                                                  &SkinSystem::m_requiredLevelOffset)(
        "m_unlockRandomCostsPerCategory", &SkinSystem::m_unlockRandomCostsPerCategory);
}

SkinSystem* SkinSystem::Instance() { return RegisteredInstance<SkinSystem>::Get(); }

// Registration happens in Create, not here. A missing table is logged and does not stop the
// system: unlocks and equips then do nothing.
void SkinSystem::Awake() {
    if (!m_skinTable) engine::Log::Error("SkinSystem: no skin table (m_skinTable)");
}

void SkinSystem::OnDestroy() { RegisteredInstance<SkinSystem>::Unregister(*this); }

// --------------------------------------------------------------------------------------------- start-up

// The royal pair belongs to every player from the first start on; it is granted quietly (no unlock event, no
// save of its own) so that it is in the list before the skin window first opens.
void SkinSystem::Create(ISkinSaveData& saveData, ISettings& settings, IAdMediationManager* ads) {
    RegisteredInstance<SkinSystem>::Register(*this);
    // Stored before the loop below, since HasUnlockedSkin reads it.
    m_saveData = &saveData;
    m_settings = &settings;
    m_adMediationManager = ads;
    if (!m_skinTable) return;
    for (const char* name : {GameConstants::royalSkinName, GameConstants::royalWeaponSkinName}) {
        const int index = m_skinTable->GetSkinIndexByName(name);
        // A name the table lacks gives a negative index and is skipped; a skin already owned is
        // not added twice.
        if (index >= 0 && !HasUnlockedSkin(index)) m_saveData->AddUnlockedSkinIndex(index);
    }
}

// --------------------------------------------------------------------------------------------- queries

const engine::AssetRef<engine::Template>* SkinSystem::GetSkinPrefab(int skinIndex) const {
    if (!m_skinTable || !m_skinTable->IsValidIndex(skinIndex)) return nullptr;
    // Points into the table's own row, so the caller does not own it. A row whose m_object is
    // empty still gives a non-null pointer, which is why SpawnSkinObject tests the pointer and the
    // reference.
    return &m_skinTable->Get(skinIndex).m_object;
}

bool SkinSystem::HasUnlockedSkin(int skinIndex) const {
    // Before Create has supplied the save data, every skin counts as locked.
    return m_saveData && m_saveData->GetUnlockSkinIndices().Contains(skinIndex);
}

int SkinSystem::GetEquippedSkin(SkinCategory category) const {
    // The -1 given before Create is read by the skin components as nothing equipped.
    return m_saveData ? m_saveData->GetEquippedSkin(static_cast<int>(category)) : -1;
}

int64_t SkinSystem::GetCoins() const { return m_saveData ? m_saveData->GetCoins() : 0; }

int SkinSystem::GetNumLevelsCompleted() const { return m_saveData ? m_saveData->GetNumLevelsCompleted() : 0; }

int SkinSystem::GetRVWatchCount(int skinIndex) const { return m_saveData ? m_saveData->GetRVWatchCount(skinIndex) : 0; }

bool SkinSystem::CanBuySkinWithCoins(int skinIndex) const {
    // An owned skin is refused, so BuySkin cannot charge for it a second time.
    if (!m_skinTable || !m_skinTable->IsValidIndex(skinIndex) || HasUnlockedSkin(skinIndex)) return false;
    const SkinData& skin = m_skinTable->Get(skinIndex);
    return skin.HasFlag(SkinFlags::BuyWithCoins) && GetCoins() >= skin.m_costCoins;
}

namespace {

// Skin indices of the table that pass `keep`, ascending.
template <class Keep> std::vector<int> SkinIndicesWhere(const SkinTable* table, Keep keep) {
    std::vector<int> indices;
    // The table test sits in the loop condition, so a missing table gives an empty list.
    for (int i = 0; table && i < table->SkinCount(); ++i) {
        if (keep(table->Get(i), i)) indices.push_back(i);
    }
    return indices;
}

}  // namespace

// The vector-returning queries below share SkinIndicesWhere and differ in their filter, which can
// narrow by category and then by subcategory. Each call scans the whole table and builds a new
// vector.
std::vector<int> SkinSystem::GetLockedSkinIndices() const {
    return SkinIndicesWhere(m_skinTable.Get(), [&](const SkinData&, int i) { return !HasUnlockedSkin(i); });
}
std::vector<int> SkinSystem::GetLockedSkinIndices(SkinCategory category) const {
    return SkinIndicesWhere(m_skinTable.Get(),
                            [&](const SkinData& s, int i) { return s.m_category == category && !HasUnlockedSkin(i); });
}
std::vector<int> SkinSystem::GetLockedSkinIndices(SkinCategory category, int subCategory) const {
    return SkinIndicesWhere(m_skinTable.Get(), [&](const SkinData& s, int i) {
        return s.m_category == category && s.m_subCategory == subCategory && !HasUnlockedSkin(i);
    });
}
// Hands out the save data's own list by reference, so it is not filtered against the table and
// need not be ascending like the lists of the overloads below.
const List<int>& SkinSystem::GetUnlockedSkinIndices() const { return m_saveData->GetUnlockSkinIndices(); }
std::vector<int> SkinSystem::GetUnlockedSkinIndices(SkinCategory category) const {
    return SkinIndicesWhere(m_skinTable.Get(),
                            [&](const SkinData& s, int i) { return s.m_category == category && HasUnlockedSkin(i); });
}
std::vector<int> SkinSystem::GetUnlockedSkinIndices(SkinCategory category, int subCategory) const {
    return SkinIndicesWhere(m_skinTable.Get(), [&](const SkinData& s, int i) {
        return s.m_category == category && s.m_subCategory == subCategory && HasUnlockedSkin(i);
    });
}
std::vector<int> SkinSystem::GetTotalSkinIndices() const {
    return SkinIndicesWhere(m_skinTable.Get(), [](const SkinData&, int) { return true; });
}
std::vector<int> SkinSystem::GetTotalSkinIndices(SkinCategory category) const {
    return SkinIndicesWhere(m_skinTable.Get(), [&](const SkinData& s, int) { return s.m_category == category; });
}
std::vector<int> SkinSystem::GetTotalSkinIndices(SkinCategory category, int subCategory) const {
    return SkinIndicesWhere(m_skinTable.Get(), [&](const SkinData& s, int) {
        return s.m_category == category && s.m_subCategory == subCategory;
    });
}

// --------------------------------------------------------------------------------------------- unlock and equip

void SkinSystem::UnlockSkin(int skinIndex, std::string_view unlockSource) {
    // A skin already owned returns here, so it is neither stored twice nor announced again.
    if (!m_saveData || !m_skinTable || !m_skinTable->IsValidIndex(skinIndex) || HasUnlockedSkin(skinIndex)) return;
    m_saveData->AddUnlockedSkinIndex(skinIndex);
    m_saveData->Save();
    // The source is copied into the event, as the view may not outlive this call.
    EventManager::QueueEvent(std::make_shared<SkinUnlockedEvent>(skinIndex, std::string(unlockSource)));
}

bool SkinSystem::BuySkin(int skinIndex, std::string_view unlockSource) {
    if (!CanBuySkinWithCoins(skinIndex)) return false;
    // Taken before UnlockSkin, whose Save then writes the new balance together with the unlock.
    m_saveData->AddCoins(-m_skinTable->Get(skinIndex).m_costCoins);
    UnlockSkin(skinIndex, unlockSource);
    return true;
}

// Equipping the skin already worn saves nothing but is still announced: listeners use it to refresh.
bool SkinSystem::EquipSkin(int skinIndex) {
    if (!m_saveData || !m_skinTable || !m_skinTable->IsValidIndex(skinIndex) || !HasUnlockedSkin(skinIndex)) {
        return false;
    }
    // The comparison is within the skin's own category, so wearing a weapon skin does not affect
    // the character skin.
    if (m_saveData->GetEquippedSkin(m_skinTable->CategoryOf(skinIndex)) != skinIndex) {
        m_saveData->SetEquippedSkin(skinIndex);
        m_saveData->Save();
    }
    EventManager::QueueEvent(std::make_shared<SkinEquippedEvent>(skinIndex));
    return true;
}

// The counter only grows; a skin without WatchRV needs no watches, so the first call unlocks it.
void SkinSystem::AddRVWatchCount(int skinIndex, std::string_view unlockSource) {
    if (!m_saveData || !m_skinTable || !m_skinTable->IsValidIndex(skinIndex)) return;
    const int count = m_saveData->GetRVWatchCount(skinIndex) + 1;
    m_saveData->SetRVWatchCount(skinIndex, count);
    // With 3 watches required and 2 stored, this call makes the count 3 and passes.
    if (count >= m_skinTable->Get(skinIndex).GetRVWatchCount()) {
        // The unlock comes first because EquipSkin refuses a locked skin. For a skin already owned
        // UnlockSkin does nothing and EquipSkin still puts it on.
        UnlockSkin(skinIndex, unlockSource);
        EquipSkin(skinIndex);
    }
}

void SkinSystem::AddCoins(int64_t value, bool save) {
    if (!m_saveData) return;
    m_saveData->AddCoins(value);
    // With save false the new balance waits for a later Save, which lets a caller group several
    // changes into one write.
    if (save) m_saveData->Save();
}

// --------------------------------------------------------------------------------------------- random unlock

bool SkinSystem::IsRandomCandidate(int skinIndex, SkinCategory category, int subCategory) const {
    // One rule serves both the pool and HasSkinsToUnlockRandom, so the two cannot disagree. A skin
    // that requires 5 completed levels becomes a candidate once 5 are done.
    const SkinData& skin = m_skinTable->Get(skinIndex);
    return skin.m_category == category && skin.m_subCategory == subCategory && !HasUnlockedSkin(skinIndex) &&
           !skin.HasFlag(SkinFlags::WatchRV | kSkinFlagsSpecialPopups) &&
           skin.m_requiredCompletedLevelCount <= GetNumLevelsCompleted();
}

std::vector<int> SkinSystem::GetSkinsForRandomUnlock(SkinCategory category, int subCategory) const {
    std::vector<int> pool;
    GetSkinsForRandomUnlock(category, subCategory, pool);
    return pool;
}

void SkinSystem::GetSkinsForRandomUnlock(SkinCategory category, int subCategory, std::vector<int>& pool) const {
    // Drops what an earlier call left in the caller's vector, so the same one can be passed again
    // and again.
    pool.clear();
    for (int i = 0; i < SkinCount(); ++i) {
        if (IsRandomCandidate(i, category, subCategory)) pool.push_back(i);
    }
}

// Stops at the first candidate and builds no list, which makes it cheaper than asking for the pool
// and testing it for empty.
bool SkinSystem::HasSkinsToUnlockRandom(SkinCategory category, int subCategory) const {
    for (int i = 0; i < SkinCount(); ++i) {
        if (IsRandomCandidate(i, category, subCategory)) return true;
    }
    return false;
}

bool SkinSystem::IsAbleToUnlockRandom(SkinCategory category, int subCategory) const {
    // Enough coins alone do not suffice: a group with nothing left to draw is refused. A balance
    // equal to the price is accepted.
    return HasSkinsToUnlockRandom(category, subCategory) &&
           GetCoins() >= GetCurrentUnlockRandomCost(category, subCategory);
}

// Every unlock in the group, by any route, moves the price one step up the list; past its end the last step holds.
int SkinSystem::GetCurrentUnlockRandomCost(SkinCategory category, int subCategory) const {
    const size_t c = static_cast<size_t>(category);
    // A category without a cost entry is priced at 0, so the coin test in IsAbleToUnlockRandom
    // then passes for any balance that is not negative.
    if (c >= m_unlockRandomCostsPerCategory.size()) return 0;
    const SkinUnlockRandomCosts& costs = m_unlockRandomCostsPerCategory[c];
    // Counted from the save on each call instead of kept in a field, so the price cannot drift
    // from what the player owns.
    int unlocked = 0;
    for (int i = 0; i < SkinCount(); ++i) {
        const SkinData& skin = m_skinTable->Get(i);
        if (skin.m_category == category && skin.m_subCategory == subCategory && HasUnlockedSkin(i)) ++unlocked;
    }
    int price = 0;
    if (!costs.m_unlockRandomCosts.empty()) {
        // With steps 100, 200, 300 and 4 skins owned, min(4, 2) picks the last step, 300; with
        // none owned it picks 100. The empty test above is needed because size() - 1 would wrap
        // around on an empty list.
        price = costs.m_unlockRandomCosts[std::min(static_cast<size_t>(unlocked), costs.m_unlockRandomCosts.size() - 1)];
    }
    const auto& extra = costs.m_unlockRandomCostToAddBySubCategory;
    // The surcharge is optional per subcategory: with extras 0 and 50, subcategory 1 raises a step
    // of 300 to 350, while an index outside the list adds nothing.
    if (subCategory >= 0 && static_cast<size_t>(subCategory) < extra.size()) price += extra[subCategory];
    return price;
}

// --------------------------------------------------------------------------------------------- preview stage

void SkinSystem::SetSkinPreviewToCustom(int skinIndex) {
    SkinPreviewObject* preview = m_skinPreviewObject.Get();
    SkinPreviewCamera* camera = m_skinPreviewCamera.Get();
    // Both parts are needed, so nothing is changed when one is missing; otherwise the skin could
    // be placed with no camera to show it, or the reverse.
    if (!preview || !camera) return;
    // Cleared before Show, or the preview's next Update would replace the custom skin with the one
    // it follows.
    preview->m_useSelectedSkin = false;
    camera->m_enableOnlyIfSkinUnlockUIIsActive = false;
    preview->Show(skinIndex);
}

void SkinSystem::SetSkinPreviewToSelectedInUnlockUI() {
    // Undoes SetSkinPreviewToCustom by restoring the two flags. The object is not respawned here:
    // the preview's next Update shows the followed skin, and the camera goes back to depending on
    // m_isSkinUIActive.
    if (SkinPreviewObject* preview = m_skinPreviewObject.Get()) preview->m_useSelectedSkin = true;
    if (SkinPreviewCamera* camera = m_skinPreviewCamera.Get()) camera->m_enableOnlyIfSkinUnlockUIIsActive = true;
}

}  // namespace game
