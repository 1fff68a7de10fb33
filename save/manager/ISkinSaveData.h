#pragma once
// The skin system's store: unlocked and equipped skins, coins and rewarded-ad watch counts in the save record.

#include "save/List.h"

#include <cstdint>

namespace game {

class ISkinSaveData {
public:
    virtual ~ISkinSaveData() = default;
    virtual bool Save() = 0;   // true when the file was written
    virtual const List<int>& GetUnlockSkinIndices() const = 0;
    virtual void AddUnlockedSkinIndex(int skinIndex) = 0;
    virtual int GetEquippedSkin(int category) const = 0;
    virtual void SetEquippedSkin(int skinIndex) = 0;
    virtual int64_t GetCoins() const = 0;
    virtual void AddCoins(int64_t value) = 0;
    virtual int GetNumLevelsCompleted() const = 0;
    virtual int GetRVWatchCount(int skinIndex) const = 0;
    virtual void SetRVWatchCount(int skinIndex, int count) = 0;
};

}  // namespace game
