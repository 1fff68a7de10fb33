#pragma once
// Marks a weapon skin's object: the weapon holder recognises the weapon in its hierarchy by it (the object is
// named like its skin). A weapon needs no preparation, so Create does nothing.

#include "engine/content/FieldsFwd.h"
#include "game/skins/SkinObjectBase.h"

namespace game {

class WeaponSkinObject final : public SkinObjectBase {
public:
    static void Describe(engine::Fields<WeaponSkinObject>&) {}
    void Create(int, bool) override {}
};

}  // namespace game
