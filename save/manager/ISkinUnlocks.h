#pragma once
// How the save manager's rewards reach the skin system, which sits above it.

#include <string_view>

namespace game {

// How a reward's skin is unlocked and equipped: the skin system implements it (with its events and saving).
class ISkinUnlocks {
public:
    virtual ~ISkinUnlocks() = default;
    virtual void UnlockSkin(int skinIndex, const std::string_view unlockSource) = 0;
    virtual bool EquipSkin(int skinIndex) = 0;   // false for a locked skin or one outside the table
};

}  // namespace game
