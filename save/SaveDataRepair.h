#pragma once
// Load and repair: whatever the file held (or nothing), the record comes out in the shape the rest of the game
// relies on. The facts it needs from outside the record are passed in, so the save manager owns where they
// come from.

#include "save/SaveData.h"

#include <array>
#include <filesystem>

namespace game {

struct SaveRepairInputs {
    int startGoldCount = 10;                          // gold of a new install
    int skinCount = 0;                                // skins in the skin table
    std::array<int, 2> firstSkinByCategory {-1, -1};  // first skin index of Character and of Weapon (-1: none)
    int statsTableRowCount = 1;                       // rows of the player stats table
    int playerLevelCount = 1;                         // player levels of the tuning
};

struct LoadedSaveData {
    SaveData data;
    bool isNewInstall = false;   // the file was missing or unreadable
};

// Brings a read (or new) record into shape, in this order: level indices reset to 0; missing lists created
// (loot counts with the start gold); loot counts padded to 4 and buff slots to 4; the first skin of each missing
// category equipped and unlocked; one watch count per skin; 5 stat levels clamped to the stats table.
// Lists longer than these sizes are left alone.
//
// Then every value is brought into the range the game can work with, so no system meets a value that breaks it
// (an overflow, an index past a table, a NaN that never counts down):
//   - loot counts and player experience below 0 become 0;
//   - counters (completed levels, dungeon completions and index, game starts, watch counts, miners' produce)
//     lie in [0, kMaxSavedCounter], so a later increment cannot overflow;
//   - stacked and visible loot kinds that are not a loot kind are dropped;
//   - the player level lies in [0, playerLevelCount - 1]; upgrade levels and progress counts below 0 become 0
//     (the construction brings progress under its requirement, which only it knows);
//   - with a skin table: skins outside it are dropped from the unlocked list, and an equipped one is replaced
//     by the first skin of its category;
//   - a non-finite or negative play time becomes 0, a buff with a non-finite value or time is removed.
void RepairSaveData(SaveData& data, const SaveRepairInputs& inputs);

inline constexpr int kMaxSavedCounter = 1'000'000'000;

// Reads the file at `filePath` (a new record if it is missing or unreadable) and repairs it.
LoadedSaveData LoadAndRepairSaveData(const std::filesystem::path& filePath, const SaveRepairInputs& inputs);

}  // namespace game
