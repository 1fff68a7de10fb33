/*
 * Holds the run's save record in memory and moves state between it, the save file and the live
 * level. Load decodes the file or starts a fresh record, repairs it with the tuning and skin
 * table, and takes the play time from the result, so tuning and skin table must be set first. Save
 * goes the other way: it copies the loot holder, the clock and the level's tagged objects into the
 * record, then writes it. Loot calls pick holder or record through ReadyLootHolder on each call.
 * Level objects are matched to their entries by UUID, and the record generation tells callers when
 * derived values are out of date.
 */
#include "save/manager/SaveDataManager.h"

#include "core/EventManager.h"
#include "core/EventPool.h"
#include "core/Events.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ProcessState.h"
#include "game/shared/IExperienceBar.h"
#include "game/shared/ILootHolder.h"
#include "save/SaveDataFunctions.h"
#include "save/SaveDataRepair.h"
#include "save/manager/BinaryDate.h"
#include "save/manager/LevelObjectSaveState.h"
#include "save/manager/UUID.h"

#include <algorithm>
#include <climits>

namespace game {
namespace {

// The royal skin's index, looked up in the skin table once per run.
int& RoyalSkinIndex() {
    // The initialiser runs on the first call only, so the reset is registered once. The reset
    // reaches the value through this same function and so must run later: called during the
    // initialiser, it would re-enter the static's own initialisation.
    static int index = [] {
        engine::ProcessState::AddReset([] { RoyalSkinIndex() = -1; });
        return -1;
    }();
    return index;
}

// Walks the list in order and returns the first match. Empty entries and entries without an id are
// passed over, and an absent list gives null. The pointer leads into the list itself, so do not
// hold it across a later Add.
template <class Entry> Entry* FindById(std::optional<List<std::optional<Entry>>>& list, std::string_view id) {
    if (!list) return nullptr;
    for (int i = 0; i < list->Count(); ++i) {
        std::optional<Entry>& entry = list->Edit(i);
        if (entry && entry->id && *entry->id == id) return &*entry;
    }
    return nullptr;
}

// A new entry has only its id set; the caller fills in the rest. An absent list is created first,
// so callers need not check for one.
template <class Entry> Entry& FindOrAdd(std::optional<List<std::optional<Entry>>>& list, const std::string& id) {
    if (Entry* found = FindById(list, id)) return *found;
    if (!list) list.emplace();
    Entry entry;
    entry.id = id;
    list->Add(std::move(entry));
    // The local entry has been moved from, so the reference must come from the list. The last slot
    // is the one just added and holds a value.
    return *list->Edit(list->Count() - 1);
}

// Every object under `root`, inactive ones included, with the tag.
template <class F> void ForEachTagged(engine::GameObject& root, engine::Tag tag, bool activeOnly, F&& f) {
    // Stopping here drops the whole branch, which loses nothing: children of an inactive object
    // are not active in the hierarchy either.
    if (activeOnly && !root.ActiveInHierarchy()) return;
    // The root itself is tested too, and a match does not end the descent: a tagged object inside
    // another tagged one is visited after its parent.
    if (root.CompareTag(tag)) f(root);
    for (engine::Transform* child : root.GetTransform().Children()) {
        ForEachTagged(child->GetGameObject(), tag, activeOnly, f);
    }
}

// Null when the object has no UUID component. The result points at the component's own string, so
// it is good only while the component lives.
const std::string* UuidOf(const engine::GameObject& object) {
    const UUID* uuid = object.GetComponent<UUID>();
    return uuid ? &uuid->m_UUID : nullptr;
}

}  // namespace

void SaveDataManager::Describe(engine::Fields<SaveDataManager>& f) {
    f("m_skinTable", &SaveDataManager::m_skinTable)("m_startGoldCount", &SaveDataManager::m_startGoldCount);
}

// ---------------------------------------------------------------------------------------------- lifecycle

void SaveDataManager::Create(const std::filesystem::path& persistentDataFolder) {
    const SavePaths paths = SaveDataFunctions::MakePaths(persistentDataFolder, kSaveFileName);
    m_folderPath = paths.folderPath;
    m_filePath = paths.filePath;
    ResetSaveData();
}

// Changes memory only: the file stays as it is until the next Save. The repair step belongs to
// Load and is not run here.
void SaveDataManager::ResetSaveData() {
    m_saveData = SaveData();
    m_playTime = 0;
    ++m_recordGeneration;
}

void SaveDataManager::Load(bool& isNewInstall) {
    ++m_recordGeneration;
    bool missing = false;
    nrbf::Result<SaveData> read = SaveDataFunctions::Read(m_filePath, &missing);
    // True for a missing file and for an unreadable one alike; only the second case goes on to be
    // moved aside.
    isNewInstall = !read;
    m_saveData = read ? std::move(read.Value()) : SaveData();
    if (!read && !missing) KeepUnreadableFile(read.GetError().ToString());

    SaveRepairInputs inputs;
    inputs.startGoldCount = m_startGoldCount;
    inputs.statsTableRowCount = m_tuning.statsTableRowCount;
    inputs.playerLevelCount = m_tuning.playerLevelCount;
    // Without a skin table the skin inputs keep their defaults. With one, the two first skins are
    // those of categories 0 and 1, the positions used in m_equippedSkins.
    if (const SkinTable* skins = m_skinTable.Get()) {
        inputs.skinCount = skins->SkinCount();
        inputs.firstSkinByCategory = {skins->GetFirstSkinByCategory(0), skins->GetFirstSkinByCategory(1)};
    }
    // Runs on a fresh record as well as on one that was read, so both leave Load in the same
    // shape.
    RepairSaveData(m_saveData, inputs);
    // AddPlayTime overwrites the record's total with this sum. Without this line the first frame
    // after a load would replace the stored hours with a fraction of a second.
    m_playTime = m_saveData.m_totalPlayTime;
    WarmUpSaving();
}

// Saves come in the middle of play: what they need is sized now, while the game loads.
void SaveDataManager::WarmUpSaving() {
    // Save only clears this vector, which keeps its capacity, so up to 512 stacked items (two
    // limits of 256) fit without growing it. The encode at the end is run for its effect on the
    // encoder's storage; its result is dropped.
    m_stackScratch.reserve(kMostStackedLoot);
    if (m_saveData.m_lootTypeStack) m_saveData.m_lootTypeStack->ReserveStorage(kMostStackedLoot);
    (void)m_encoder.Encode(m_saveData);
}

// Renaming needs neither read access nor free space, so it works where copying the file would not.
void SaveDataManager::KeepUnreadableFile(const std::string& reason) {
    std::string error;
    // On success the path is free again and saving goes on as normal, which is why that notice
    // does not last.
    if (const auto kept = engine::KeepAside(m_filePath, kKeptUnreadableCopies, error)) {
        engine::Log::Warning("The save file {} could not be read ({}); kept as {}", m_filePath.string(), reason,
                             kept->string());
        SetNotice("The save could not be read: kept as " + kept->filename().string() + ", a new game starts", false);
        return;
    }
    // Nothing in this class sets this back to false, so a later Load does not lift the refusal.
    m_savingRefused = true;
    engine::Log::Error("The save file {} could not be read ({}) nor moved aside ({}); this run will not save",
                       m_filePath.string(), reason, error);
    SetNotice("The save could not be read or moved aside: this game will not be saved", true);
}

void SaveDataManager::SetNotice(std::string text, bool lasts) {
    // Both parts are compared, so a save that keeps failing for the same reason raises the event
    // once, not at every attempt.
    if (text == m_noticeText && lasts == m_noticeLasts) return;
    m_noticeText = std::move(text);
    m_noticeLasts = lasts;
    // Raised after both members are set, so a listener that reads the notice sees the new one.
    m_onNoticeChanged();
}

// No environment, no holder and a holder still restoring all give null, and callers treat the
// three alike.
ILootHolder* SaveDataManager::ReadyLootHolder() const {
    ILootHolder* holder = m_environment ? m_environment->PlayerLootHolder() : nullptr;
    return holder && holder->IsInitialized() ? holder : nullptr;
}

bool SaveDataManager::IsPlayerLootHolderInitialized() const { return ReadyLootHolder() != nullptr; }

bool SaveDataManager::Save() {
    // No file before the first level has restored the player's inventory: it would write stale counts.
    if (!m_environment || !m_environment->IsGameInitialized()) return false;
    ILootHolder* holder = ReadyLootHolder();
    if (!holder) return false;

    // The counts list must be present and already have a slot for each loot type: the loop
    // overwrites slots and adds none.
    List<int>& counts = *m_saveData.m_lootTypeCounts;
    for (int k = 0; k < kLootTypeCount; ++k) counts.Set(k, holder->GetLootCount(static_cast<LootType>(k)));
    m_stackScratch.clear();
    holder->GetStackLootTypes(m_stackScratch);
    List<int>& savedStack = *m_saveData.m_lootTypeStack;
    // Emptied before refilling, or each save would append the whole stack again. The order is the
    // holder's own: Wood, Wood, Stone is stored as 0, 0, 1.
    savedStack.Clear();
    for (LootType type : m_stackScratch) savedStack.Add(Index(type));

    m_saveData.m_timeLastSave = BinaryDate::FromUtcTicks(m_utcNow ? m_utcNow() : BinaryDate::UtcNowTicks());
    // With no current level the stored entries simply stay as they were.
    if (engine::GameObject* level = m_environment->CurrentLevelObject()) SaveLevelObjects(*level);
    // Checked this late on purpose of the record: it has been refreshed above and can be read as
    // after a normal save, while the file is left alone.
    if (m_savingRefused) return false;
    std::string error;
    if (!SaveDataFunctions::Save(m_saveData, m_folderPath, m_filePath, &error, &m_encoder)) {
        // The last part of the reason is the system's own words ("No space left on device").
        const size_t cause = error.rfind(": ");
        // Adding 2 skips the colon and the space. A reason ending in "rename: No space left on
        // device" is shown as "Progress not saved: No space left on device"; one without a
        // separator is shown whole.
        SetNotice("Progress not saved: " + (cause == std::string::npos ? error : error.substr(cause + 2)), true);
        return false;
    }
    // Only a lasting notice is cleared. The one about a kept copy stays, since a good save does
    // not make it untrue.
    if (m_noticeLasts) SetNotice("", false);
    return true;
}

// Each level refreshes only its own objects; entries of other levels stay as they are.
void SaveDataManager::SaveLevelObjects(engine::GameObject& level) {
    // Raised whether or not the file is written afterwards, because the record itself changes
    // here.
    ++m_recordGeneration;
    static const engine::Tag construction = engine::Tag::Of("Construction");
    static const engine::Tag lootMiner = engine::Tag::Of("LootMiner");
    static const engine::Tag building = engine::Tag::Of("Building");

    // The false includes inactive objects: parts of the level that are switched off at the moment
    // of saving must still have their state recorded.
    ForEachTagged(level, construction, false, [&](engine::GameObject& object) {
        const auto* state = object.GetComponent<IConstructionSaveState>();
        const std::string* id = UuidOf(object);
        // Skipping adds no entry, and it does not remove one that is already there.
        if (!state || !id || !state->SavesState()) return;
        // The reference points into m_constructions; nothing below adds to that list, so it holds
        // until the end of the lambda.
        ConstructionSaveData& entry = FindOrAdd(m_saveData.m_constructions, *id);
        m_progressScratch.clear();
        state->GetProgressCounts(m_progressScratch);
        // A new list each save, as the file has always had it, but in the storage of the one it replaces.
        List<int>& counts = entry.progressCounts ? entry.progressCounts->Renew() : entry.progressCounts.emplace();
        for (int count : m_progressScratch) counts.Add(count);
        entry.upgradeLevel = state->UpgradeLevel();
    });
    ForEachTagged(level, lootMiner, false, [&](engine::GameObject& object) {
        const auto* state = object.GetComponent<ILootMinerSaveState>();
        const std::string* id = UuidOf(object);
        if (!state || !id) return;
        LootMinerSaveData& entry = FindOrAdd(m_saveData.m_lootMiners, *id);
        // The miner's level index is stored under upgradeLevel, the field name the other two kinds
        // of entry use as well.
        entry.upgradeLevel = state->CurrentLevelIndex();
        entry.farmCount = state->FarmCount();
    });
    ForEachTagged(level, building, false, [&](engine::GameObject& object) {
        const auto* state = object.GetComponent<IBuildingSaveState>();
        const std::string* id = UuidOf(object);
        if (!state || !id) return;
        // An unbuilt building gets an entry too, with level -1.
        FindOrAdd(m_saveData.m_buildings, *id).upgradeLevel = state->UpgradeLevel();
    });
}

// ---------------------------------------------------------------------------------------------- loot

void SaveDataManager::AddLoot(LootType lootType, int value, bool /*ignoreLootLimit*/) {
    value = std::max(value, -INT_MAX);   // so that -value below exists
    ILootHolder* holder = ReadyLootHolder();
    if (!holder) {
        int& count = m_saveData.m_lootTypeCounts->Edit(Index(lootType));
        // Summed in 64 bits and then clamped, so it cannot wrap. There is no floor at zero: a
        // record holding 10 that takes -25 ends at -15.
        count = static_cast<int>(std::clamp<int64_t>(int64_t(count) + value, INT_MIN, INT_MAX));
        return;
    }
    if (value > 0) {
        holder->AddLoot(lootType, value, true, std::nullopt, std::nullopt, true, false);
    } else if (value < 0) {
        // The loot holder interface has no position, so the object is asked whether it is also a
        // component. One that is not pays out from the zero vector.
        const auto* component = dynamic_cast<const engine::Component*>(holder);
        const engine::Vector3 offset = component ? component->GetTransform().Position() : engine::Vector3(0.f);
        // The environment cannot be null here, since ReadyLootHolder found the holder through it.
        // The level can be, and then the loot gets no parent.
        engine::GameObject* level = m_environment->CurrentLevelObject();
        holder->RemoveLoot(lootType, -value, offset, level ? &level->GetTransform() : nullptr);
    }
}

void SaveDataManager::AddCoins(int64_t value) {
    // Amounts beyond the int range are cut to its ends, not wrapped: INT64_MIN becomes INT_MIN,
    // which AddLoot raises by one more.
    const int64_t clamped = std::clamp<int64_t>(value, INT_MIN, INT_MAX);
    AddLoot(LootType::Gold, static_cast<int>(clamped), false);
}

int64_t SaveDataManager::GetCoins() const {
    // The holder is asked first because the record's count falls behind it between saves.
    if (const ILootHolder* holder = ReadyLootHolder()) return holder->GetLootCount(LootType::Gold);
    return (*m_saveData.m_lootTypeCounts)[Index(LootType::Gold)];
}

bool SaveDataManager::IsLootTypeVisible(LootType lootType) const {
    return m_saveData.m_lootTypesVisible->Contains(Index(lootType));
}

void SaveDataManager::AddLootTypeVisible(LootType lootType) {
    if (!IsLootTypeVisible(lootType)) m_saveData.m_lootTypesVisible->Add(Index(lootType));
}

// ---------------------------------------------------------------------------------------------- experience

int SaveDataManager::NeededExp(int level) const {
    const auto& needs = m_tuning.playerNeededExpPerLevel;
    // INT_MAX stands for "no row for this level". GetExpPercentage tests for that value and
    // reports 0.
    return level >= 0 && level < static_cast<int>(needs.size()) ? needs[level] : INT_MAX;
}

void SaveDataManager::AddPlayerExp(int exp) {
    const int last = m_tuning.playerLevelCount - 1;
    int level = m_saveData.m_playerLevel;
    if (!m_tuning.playerExpEnabled || level >= last) return;
    // Widened before adding, so a large gain on top of a large stored value cannot overflow.
    int64_t total = int64_t(m_saveData.m_playerExp) + exp;
    int64_t need = NeededExp(level);
    // One gain may cross several levels; at the last level the experience stays 0.
    while (total >= need) {
        // For example, level 0 with 5 experience gains 30: 35 pays 10 for level 1, the remaining
        // 25 pays 20 for level 2, and 5 stays because level 2 needs 30. The lower bound lifts a
        // negative stored level to 0.
        level = std::max(level + 1, 0);
        total = std::max<int64_t>(total - need, 0);
        if (level == last) total = 0;
        if (level >= last) break;
        need = NeededExp(level);
    }
    m_saveData.m_playerLevel = level;
    m_saveData.m_playerExp = static_cast<int>(std::min<int64_t>(total, INT_MAX));
    // Carries the whole gain, including any part dropped at the last level. It is queued after the
    // record is updated, so listeners see the new level.
    EventManager::QueueEvent(MakeEvent<Event_PlayerExpAdded>(exp));
}

float SaveDataManager::GetExpPercentage() const {
    const int level = m_saveData.m_playerLevel;
    if (level < 0 || level >= m_tuning.playerLevelCount) return 0;
    const int need = NeededExp(level);
    if (need == INT_MAX) return 0;
    return static_cast<float>(m_saveData.m_playerExp) / static_cast<float>(need);
}

int SaveDataManager::GetStatLevel(StatType statType) const {
    return (*m_saveData.m_statLevels)[static_cast<int>(statType)];
}

// ---------------------------------------------------------------------------------------------- skins

const List<int>& SaveDataManager::GetUnlockSkinIndices() const { return *m_saveData.m_unlockSkinIndices; }

// No check for duplicates: unlocking the same skin twice stores it twice, and
// RemoveUnlockedSkinIndex takes out all copies.
void SaveDataManager::AddUnlockedSkinIndex(int skinIndex) { m_saveData.m_unlockSkinIndices->Add(skinIndex); }

void SaveDataManager::RemoveUnlockedSkinIndex(int skinIndex) {
    List<int>& unlocked = *m_saveData.m_unlockSkinIndices;
    // A skin that is not in the list changes nothing, not even when it is the equipped one.
    if (!unlocked.Contains(skinIndex)) return;
    std::vector<int> kept;
    for (int index : unlocked) {
        if (index != skinIndex) kept.push_back(index);
    }
    // One change, counted as the list counts its own (wrapping).
    unlocked = List<int>::FromStored(std::move(kept), unlocked.Capacity(),
                                     std::int32_t(std::uint32_t(unlocked.Version()) + 1u));

    const SkinTable* skins = m_skinTable.Get();
    const int category = skins ? skins->CategoryOf(skinIndex) : -1;
    // The category test must come first, as the category is used as a position in the equipped
    // list.
    if (category >= 0 && GetEquippedSkin(category) == skinIndex) {
        m_saveData.m_equippedSkins->Set(category, skins->GetFirstSkinByCategory(category));
    }
}

int SaveDataManager::GetEquippedSkin(int category) const { return (*m_saveData.m_equippedSkins)[category]; }

void SaveDataManager::SetEquippedSkin(int skinIndex) {
    const SkinTable* skins = m_skinTable.Get();
    const int category = skins ? skins->CategoryOf(skinIndex) : -1;
    // A missing skin table ends here too, as its category is also -1. Whether the skin is unlocked
    // is not checked.
    if (category < 0) {
        engine::Log::Error("SetEquippedSkin: no skin with index {}", skinIndex);
        return;
    }
    m_saveData.m_equippedSkins->Set(category, skinIndex);
}

bool SaveDataManager::HasRoyalSkinEquipped() const {
    int& royal = RoyalSkinIndex();
    // Looked up only while the cached index is negative, so a name that was not found is tried
    // again on the next call.
    if (royal < 0 && m_skinTable) royal = m_skinTable->GetSkinIndexByName(m_tuning.royalSkinName);
    return royal >= 0 && GetEquippedSkin(0) == royal;
}

int SaveDataManager::GetRVWatchCount(int skinIndex) const { return (*m_saveData.m_rvWatchCounts)[skinIndex]; }

void SaveDataManager::SetRVWatchCount(int skinIndex, int count) { m_saveData.m_rvWatchCounts->Set(skinIndex, count); }

bool SaveDataManager::HasSeenSkinPopup(std::string_view skinName) const {
    for (const std::optional<std::string>& name : *m_saveData.m_skinPopupsSeen) {
        if (name && *name == skinName) return true;
    }
    return false;
}

void SaveDataManager::SetHasSeenSkinPopup(std::string_view skinName) {
    if (!HasSeenSkinPopup(skinName)) m_saveData.m_skinPopupsSeen->Add(std::string(skinName));
}

// ---------------------------------------------------------------------------------------------- pets and level objects

PetSaveData* SaveDataManager::GetPetSaveData(std::string_view id) { return FindById(m_saveData.m_pets, id); }

void SaveDataManager::SetPetSaveState(std::string_view id, PetSaveState state) {
    if (PetSaveData* pet = GetPetSaveData(id)) {
        pet->state = state;
        return;
    }
    PetSaveData pet;
    pet.id = std::string(id);
    pet.state = state;
    m_saveData.m_pets->Add(std::move(pet));
}

const ConstructionSaveData* SaveDataManager::GetConstruction(std::string_view id) const {
    // FindById takes a list it may edit, hence the cast. The pointer is returned as const, so
    // callers cannot change the record through it.
    return FindById(const_cast<SaveData&>(m_saveData).m_constructions, id);
}

const LootMinerSaveData* SaveDataManager::GetLootMiner(std::string_view id) const {
    return FindById(const_cast<SaveData&>(m_saveData).m_lootMiners, id);
}

const BuildingSaveData* SaveDataManager::GetBuilding(std::string_view id) const {
    return FindById(const_cast<SaveData&>(m_saveData).m_buildings, id);
}

// ---------------------------------------------------------------------------------------------- worlds, rewards, time

bool SaveDataManager::IsMainLevelUnlocked(int mainLevelIndex) const {
    if (mainLevelIndex == 0) return true;
    if (mainLevelIndex < 0 || mainLevelIndex >= static_cast<int>(m_tuning.worlds.size())) return false;
    const WorldUnlock& world = m_tuning.worlds[mainLevelIndex];
    if (m_tuning.playerExpToUnlockNewWorldEnabled) {
        const IExperienceBar* bar = IExperienceBar::Current();
        // The bar counts from 0 and the condition from 1: a required level of 3 is met at index 2.
        return bar && bar->CurrentLevelIndex() >= world.unlockConditionMinPlayerLevel - 1;
    }
    // The previous world's main building opens this one. While it stands in the live level its own level is the
    // truth: the record holds only what the last save took from it, and an upgrade must open the world at once.
    const std::string& opener = m_tuning.worlds[mainLevelIndex - 1].mainBuildingUUID;
    // The opener comes from the previous world's row, the needed level from this one's. Index 0
    // has already returned, so the row before exists.
    const int needed = world.unlockConditionMinMainBuildingLevel;
    if (engine::GameObject* level = m_environment ? m_environment->CurrentLevelObject() : nullptr) {
        static const engine::Tag building = engine::Tag::Of("Building");
        std::optional<int> liveLevel;
        // Active objects only, unlike the save: a hidden building does not count as standing, and
        // the saved entry answers for it. The first match wins.
        ForEachTagged(*level, building, true, [&](engine::GameObject& object) {
            const std::string* id = UuidOf(object);
            const auto* state = object.GetComponent<IBuildingSaveState>();
            if (!liveLevel && id && state && *id == opener) liveLevel = state->UpgradeLevel();
        });
        // A live building settles the matter even when the saved level is higher. The -1 test
        // keeps an unbuilt one from passing, whatever the needed level.
        if (liveLevel) return *liveLevel != -1 && *liveLevel >= needed;
    }
    const BuildingSaveData* saved = GetBuilding(opener);
    return saved && saved->upgradeLevel >= needed;
}

void SaveDataManager::GiveReward(const Reward& reward, std::string_view unlockSource) {
    switch (reward.rewardType) {
    case RewardType::Skin: {
        // A missing skin table and an unknown name both end as a negative index and are logged
        // alike.
        const int skin = m_skinTable ? m_skinTable->GetSkinIndexByName(reward.skinName) : -1;
        if (skin < 0) {
            engine::Log::Error("Failed to find skin by name: '{0}'", reward.skinName);
            return;
        }
        if (m_skinUnlocks) {
            m_skinUnlocks->UnlockSkin(skin, unlockSource);
            m_skinUnlocks->EquipSkin(skin);
        } else {
            // Without a skin system the record is changed directly (no events).
            AddUnlockedSkinIndex(skin);
            SetEquippedSkin(skin);
        }
        return;
    }
    case RewardType::Loot:
        AddLoot(reward.lootType, reward.lootCount, false);
        return;
    default:
        return;
    }
}

void SaveDataManager::AddPlayTime(double seconds) {
    m_playTime += seconds;
    // The record receives a rounded copy and is never added to directly, so the rounding does not
    // build up from frame to frame.
    m_saveData.m_totalPlayTime = static_cast<float>(m_playTime);
}

int64_t SaveDataManager::GetTimeSinceLastSave() const {
    // 0 marks a record that was never saved; without this test the difference would be measured
    // from the start of the tick count.
    if (m_saveData.m_timeLastSave == 0) return 0;
    const int64_t now = m_utcNow ? m_utcNow() : BinaryDate::UtcNowTicks();
    return now - BinaryDate::TicksOf(m_saveData.m_timeLastSave);
}

}  // namespace game
