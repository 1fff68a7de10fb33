#pragma once
// Save records for tests, benchmarks and the fuzz corpus.

#include "save/SaveData.h"

namespace game {

// A late-game record: 200 constructions with 4 requirements each, 100 loot miners, 100 buildings, 50 pets,
// 100 skins (all watch counts, 60 unlocked, 40 pop-ups seen), every buff slot active.
SaveData MakeLargeSaveData();

}  // namespace game
