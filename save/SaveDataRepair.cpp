#include "save/SaveDataRepair.h"

#include "save/SaveDataFunctions.h"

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
