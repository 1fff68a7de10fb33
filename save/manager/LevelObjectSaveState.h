#pragma once
// The state the save manager writes for the level objects it finds by tag: constructions ("Construction"), loot
// miners ("LootMiner") and buildings ("Building"). Their components implement these; the object's UUID
// component names the saved entry.

#include <vector>

namespace game {

class IConstructionSaveState {
public:
    virtual ~IConstructionSaveState() = default;
    virtual bool SavesState() const = 0;   // the construction's m_saveState
    // The amount paid into each loot requirement, in requirement order.
    virtual void GetProgressCounts(std::vector<int>& out) const = 0;
    virtual int UpgradeLevel() const = 0;
};

class ILootMinerSaveState {
public:
    virtual ~ILootMinerSaveState() = default;
    virtual int CurrentLevelIndex() const = 0;
    virtual int FarmCount() const = 0;
};

class IBuildingSaveState {
public:
    virtual ~IBuildingSaveState() = default;
    virtual int UpgradeLevel() const = 0;   // -1 while not built
};

}  // namespace game
