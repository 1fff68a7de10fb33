#pragma once
// The game's interface manager as a building sees it: it opens the one building window for a building. The
// manager lives above the economy and registers itself here while it exists.

namespace game {

class BuildingTrigger;
class UIElement;

class IBuildingWindowHost {
public:
    virtual ~IBuildingWindowHost() = default;
    // The unique building window, opened on the NPC-window layer and made to show the building; null when the
    // manager has no building window.
    virtual UIElement* OpenNpcBuildingWindow(BuildingTrigger& building) = 0;

    // The registered manager, or null.
    static IBuildingWindowHost* Instance();

protected:
    static void Register(IBuildingWindowHost& host);
    static void Unregister(IBuildingWindowHost& host);   // only if it is the registered one
};

}  // namespace game
