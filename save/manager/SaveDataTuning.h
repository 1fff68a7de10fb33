#pragma once
// The tuning values the save manager works with, taken from the game's tuning data when the game manager is
// created.

#include <string>
#include <vector>

namespace game {

struct WorldUnlock {
    std::string mainBuildingUUID;          // this world's main building
    int unlockConditionMinMainBuildingLevel = 0;   // the previous world's main building must reach this level
    int unlockConditionMinPlayerLevel = 0;          // 1-based, when worlds unlock by player level
};

struct SaveDataTuning {
    bool playerExpEnabled = false;
    bool playerExpToUnlockNewWorldEnabled = false;
    int playerLevelCount = 10;
    std::vector<int> playerNeededExpPerLevel;   // entry k: from level k to k + 1
    int statsTableRowCount = 1;
    std::vector<WorldUnlock> worlds;            // the main-level table, world 0 first
    std::string royalSkinName = "King";
};

}  // namespace game
