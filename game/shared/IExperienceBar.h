#pragma once
// The experience bar of the HUD as the world-unlock rule and the player-level gates read it: the 0-based player
// level it currently shows (which lags the save record while its level-up animation runs). The bar registers
// itself while it is enabled.

#include "engine/scene/Ref.h"

namespace game {

class IExperienceBar {
public:
    virtual ~IExperienceBar() = default;
    virtual int CurrentLevelIndex() const = 0;

    // The registered bar, or null when none exists.
    static IExperienceBar* Current();

protected:
    static void Register(IExperienceBar& bar);
    static void Unregister(IExperienceBar& bar);   // only if it is the registered one
};

}  // namespace game
