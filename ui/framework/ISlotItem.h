#pragma once
// An item a slot machine's reels show; the window that derives from UISlotMachine owns its items.

#include "engine/content/AssetRef.h"
#include "engine/ui/Sprite.h"

namespace game {

class ISlotItem {
public:
    virtual ~ISlotItem() = default;
    virtual engine::AssetRef<engine::Sprite> GetIcon() const = 0;
};

}  // namespace game
