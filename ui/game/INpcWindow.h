#pragma once
// A window that an NPC zone can open. The zone reads the kind from the window component of its template, so a
// template whose window is of no known kind (or has no window) opens nothing.

#include "game/shared/NpcWindowType.h"

namespace game {

class INpcWindow {
public:
    virtual ~INpcWindow() = default;
    virtual NpcWindowType GetNpcWindowType() const = 0;
};

}  // namespace game
