#include "save/SaveDataRepair.h"

#include "save/SaveDataFunctions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {
namespace {

constexpr int kLootTypeCount = 4;      // Wood, Stone, Gold, GoldBar
constexpr int kGoldLootType = 2;
constexpr int kBuffTypeCount = 4;      // MovementSpeed, LootValue, InstantKill, Spin
constexpr int kSkinCategoryCount = 2;  // Character, Weapon
constexpr int kStatTypeCount = 5;      // MovementSpeed, LootValue, MaxHealth, Strength, LootCapacity

template <class T> List<T>& Ensure(std::optional<List<T>>& list) {
    if (!list) list.emplace();
    return *list;
}

template <class T> void PadTo(List<T>& list, int count, const T& value) {
    while (list.Count() < count) list.Add(value);
}

int Clamped(int value, int low, int high) { return value < low ? low : value > high ? high : value; }
int Counter(int value) { return Clamped(value, 0, kMaxSavedCounter); }

// Rebuilt only when something goes, so a record that was in range keeps its list exactly (capacity, version).
template <class T, class Keep> void DropUnless(List<T>& list, Keep keep) {
    std::vector<T> kept;
    for (const T& value : list) {
        if (keep(value)) kept.push_back(value);
    }
    if (int(kept.size()) != list.Count()) list = List<T>::FromStored(std::move(kept), list.Capacity(), list.Version());
}

template <class F> void EachInt(List<int>& list, F f) {
    for (int i = 0; i < list.Count(); ++i) {
        const int value = f(list[i]);
        if (value != list[i]) list.Set(i, value);
    }
}

template <class T, class F> void EachEntry(List<std::optional<T>>& list, F f) {
    for (int i = 0; i < list.Count(); ++i) {
        if (list[i]) f(*list.Edit(i));
    }
}

bool IsLootKind(int kind) { return kind >= 0 && kind < kLootTypeCount; }

void BringIntoRange(SaveData& d, const SaveRepairInputs& inputs) {
    EachInt(*d.m_lootTypeCounts, [](int count) { return std::max(count, 0); });
    DropUnless(*d.m_lootTypeStack, IsLootKind);
    DropUnless(*d.m_lootTypesVisible, IsLootKind);
    d.m_playerExp = std::max(d.m_playerExp, 0);
    d.m_playerLevel = Clamped(d.m_playerLevel, 0, std::max(inputs.playerLevelCount - 1, 0));

    d.m_numCompletedLevels = Counter(d.m_numCompletedLevels);
    d.m_dungeonLevelCount = Counter(d.m_dungeonLevelCount);
    d.m_dungeonLevelIndex = Counter(d.m_dungeonLevelIndex);
    d.m_gameplayStartCount = Counter(d.m_gameplayStartCount);
    EachInt(*d.m_rvWatchCounts, Counter);

    EachEntry(*d.m_constructions, [](ConstructionSaveData& c) {
        c.upgradeLevel = std::max(c.upgradeLevel, 0);
        if (c.progressCounts) EachInt(*c.progressCounts, [](int count) { return std::max(count, 0); });
    });
    EachEntry(*d.m_lootMiners, [](LootMinerSaveData& m) {
        m.upgradeLevel = std::max(m.upgradeLevel, 0);
        m.farmCount = Counter(m.farmCount);
    });
    EachEntry(*d.m_buildings, [](BuildingSaveData& b) { b.upgradeLevel = std::max(b.upgradeLevel, 0); });

    if (inputs.skinCount > 0) {
        const auto isSkin = [&](int skin) { return skin >= 0 && skin < inputs.skinCount; };
        DropUnless(*d.m_unlockSkinIndices, isSkin);
        for (int category = 0; category < kSkinCategoryCount; ++category) {
            const int first = inputs.firstSkinByCategory[category];
            if (!isSkin((*d.m_equippedSkins)[category]) && isSkin(first)) d.m_equippedSkins->Set(category, first);
        }
    }

    if (!std::isfinite(d.m_totalPlayTime) || d.m_totalPlayTime < 0) d.m_totalPlayTime = 0;
    for (int i = 0; i < d.m_buffs->Count(); ++i) {
        const std::optional<BuffData>& buff = (*d.m_buffs)[i];
        if (buff && !(std::isfinite(buff->value) && std::isfinite(buff->timeLeft))) d.m_buffs->Set(i, std::nullopt);
    }
}

}  // namespace

void RepairSaveData(SaveData& d, const SaveRepairInputs& inputs) {
    // Every run starts in main-world level 0.
    d.m_levelIndex = 0;
    d.m_lastPeacefulLevelIndex = 0;

    // Only a record without any loot counts is given the start gold; a short list is padded with zeros.
    if (!d.m_lootTypeCounts) {
        d.m_lootTypeCounts = List<int> {0, 0, 0, 0};
        d.m_lootTypeCounts->Set(kGoldLootType, inputs.startGoldCount);
    }
    PadTo(*d.m_lootTypeCounts, kLootTypeCount, 0);

    Ensure(d.m_lootTypeStack);
    Ensure(d.m_constructions);
    Ensure(d.m_lootMiners);
    Ensure(d.m_buildings);
    Ensure(d.m_pets);
    PadTo(Ensure(d.m_buffs), kBuffTypeCount, std::optional<BuffData>());

    Ensure(d.m_skinPopupsSeen);
    Ensure(d.m_lootTypesVisible);
    List<int>& unlocked = Ensure(d.m_unlockSkinIndices);
    List<int>& equipped = Ensure(d.m_equippedSkins);
    // The next missing category is the number of entries so far. Its first skin is unlocked again even if the
    // list has it already: the unlocked list allows repeats.
    while (equipped.Count() < kSkinCategoryCount) {
        const int skin = inputs.firstSkinByCategory[equipped.Count()];
        equipped.Add(skin);
        unlocked.Add(skin);
    }

    PadTo(Ensure(d.m_rvWatchCounts), inputs.skinCount, 0);

    List<int>& stats = Ensure(d.m_statLevels);
    PadTo(stats, kStatTypeCount, 0);
    // A level below the range is raised before one above it is lowered, so with an empty stats table (a content
    // error) each level ends at 0 or -1 rather than at an undefined clamp.
    const int maxLevel = inputs.statsTableRowCount - 1;
    for (int i = 0; i < stats.Count(); ++i) {
        const int level = stats[i];
        stats.Set(i, level < 0 ? 0 : level > maxLevel ? maxLevel : level);
    }
    BringIntoRange(d, inputs);
}

LoadedSaveData LoadAndRepairSaveData(const std::filesystem::path& filePath, const SaveRepairInputs& inputs) {
    std::optional<SaveData> loaded = SaveDataFunctions::Load(filePath);
    LoadedSaveData result;
    result.isNewInstall = !loaded;
    if (loaded) result.data = std::move(*loaded);
    RepairSaveData(result.data, inputs);
    return result;
}

}  // namespace game
