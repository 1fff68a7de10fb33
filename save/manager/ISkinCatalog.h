#pragma once
// What the save manager needs to know of the skin table: how many skins there are, their categories (0 Character,
// 1 Weapon) and their names. A skin is its index in the table.

#include <string_view>

namespace game {

class ISkinCatalog {
public:
    virtual ~ISkinCatalog() = default;
    virtual int SkinCount() const = 0;
    virtual int GetFirstSkinByCategory(int category) const = 0;   // -1 when the category has none
    virtual int GetSkinIndexByName(std::string_view name) const = 0;   // -1 for "" or no match
    virtual int CategoryOf(int skinIndex) const = 0;   // -1 for an index outside the table
};

// How a reward's skin is unlocked and equipped: the skin system implements it (with its events and saving).
class ISkinUnlocks {
public:
    virtual ~ISkinUnlocks() = default;
    virtual void UnlockSkin(int skinIndex, const std::string_view unlockSource) = 0;
    virtual void EquipSkin(int skinIndex) = 0;
};

}  // namespace game
